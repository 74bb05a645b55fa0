#include "CommandLine.h"

#include "Geometry.h"
#include "Maze.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

constexpr int kMinCellSize = 1;
constexpr int kMaxCellSize = 64;
constexpr std::uint64_t kLargestNumber = UINT32_MAX;

/// The numbers given on the command line, checked against their ranges.
struct Numbers {
    std::optional<std::uint64_t> cellSize;
    std::optional<std::uint64_t> width;
    std::optional<std::uint64_t> seed;
};

/// An option that takes a whole number, and the German words of its messages.
struct NumberOption {
    Command command;
    QStringView key;
    std::uint64_t min;
    std::uint64_t max;
    std::optional<std::uint64_t> Numbers::*number;
    QStringView invalid; ///< "Ungültige Feldgröße" „VALUE“
    QStringView missing; ///< "Nach --cell-size fehlt" "die Feldgröße"
    QStringView unit;    ///< after the range, "" or " (Pixel je Feld)"
};

constexpr std::array kNumberOptions{
    NumberOption{Command::Render, u"--cell-size", kMinCellSize, kMaxCellSize, &Numbers::cellSize,
                 u"Ungültige Feldgröße", u"die Feldgröße", u" (Pixel je Feld)"},
    NumberOption{Command::Render, u"--size", 1, kLargestNumber, &Numbers::width, u"Ungültige Bildgröße",
                 u"die Bildgröße", u" (Pixel Breite)"},
    NumberOption{Command::Generate, u"--seed", 0, kLargestNumber, &Numbers::seed, u"Ungültiger Startwert",
                 u"der Startwert", u""},
};

/// The switch of the invocation's sub-command with that key, if there is one.
bool* switchOf(Invocation& inv, const QString& key)
{
    if (key == u"--json" && inv.command == Command::Check)
        return &inv.json;
    if (key == u"--solution" && inv.command == Command::Render)
        return &inv.solution;
    if (key == u"--force" && (inv.command == Command::Render || inv.command == Command::Generate))
        return &inv.force;
    return nullptr;
}

/// The number option of that sub-command with that key, if there is one.
const NumberOption* numberOptionOf(Command command, const QString& key)
{
    const auto found = std::find_if(kNumberOptions.begin(), kNumberOptions.end(), [&](const NumberOption& option) {
        return option.command == command && option.key == key;
    });
    return found == kNumberOptions.end() ? nullptr : &*found;
}

std::optional<std::uint64_t> parseNumber(const QString& text, std::uint64_t min, std::uint64_t max)
{
    return parseWholeNumber(text.toStdString(), min, max);
}

QString quoted(const QString& text)
{
    return u"„"_s + text + u"“"_s;
}

/// Why a number option's value (none: it is missing) was refused, in German.
QString numberError(const NumberOption& option, const std::optional<QString>& value)
{
    // One pass of arg() each: a "%1" in the value stays as it is.
    const QString what = value ? u"%1 %2"_s.arg(option.invalid, quoted(*value))
                               : u"Nach %1 fehlt %2"_s.arg(option.key, option.missing);
    return u"%1: erlaubt sind ganze Zahlen von %2 bis %3%4."_s.arg(what, QString::number(option.min),
                                                                    QString::number(option.max), option.unit);
}

QString commandName(Command command)
{
    switch (command) {
    case Command::Check: return u"check"_s;
    case Command::Render: return u"render"_s;
    case Command::Generate: return u"generate"_s;
    case Command::Help:
    case Command::Version: break;
    }
    return {};
}

/// Takes the value of an option given as `--name=VALUE` or as `--name VALUE`.
std::optional<QString> optionValue(const QString& argument, const QString& name, const QStringList& arguments,
                                   qsizetype& i)
{
    if (argument.size() > name.size())
        return argument.mid(name.size() + 1);
    if (i + 1 >= arguments.size())
        return std::nullopt;
    return arguments[++i];
}

/// Whether the arguments ask for help (wins) or the version anywhere before "--".
std::optional<Command> helpOrVersion(const QStringList& arguments)
{
    bool version = false;
    for (const QString& argument : arguments) {
        if (argument == u"--")
            break;
        if (argument == u"--help" || argument == u"-h")
            return Command::Help;
        version = version || argument == u"--version";
    }
    return version ? std::optional(Command::Version) : std::nullopt;
}

/// The sub-command of that name, if there is one.
std::optional<Command> commandNamed(const QString& name)
{
    for (const Command command : {Command::Check, Command::Render, Command::Generate})
        if (name == commandName(command))
            return command;
    return std::nullopt;
}

/// Why the arguments do not start with a sub-command, in German.
QString commandError(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return u"Kein Befehl angegeben: check, render oder generate."_s;
    const QString& name = arguments.front();
    if (name.startsWith(u'-'))
        return u"Vor der Option "_s + quoted(name) + u" fehlt der Befehl: check, render oder generate."_s;
    return u"Unbekannter Befehl "_s + quoted(name) + u": erlaubt sind check, render und generate."_s;
}

/// Reads the options and names after the sub-command, the first wrong one ending it with its
/// German message. By hand, not with QCommandLineParser: it would take "-json" for --json (or
/// "-xh" for -x -h), and it cannot say which argument was the first wrong one as it was
/// written, so the messages would need a second pass over the same arguments.
QString readOptions(const QStringList& arguments, Invocation& inv, Numbers& numbers)
{
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            inv.files.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        const QString key = argument.section(u'=', 0, 0);
        if (bool* flag = switchOf(inv, key)) {
            // A switch takes no value: "--force=no" must not quietly mean --force.
            if (argument.contains(u'='))
                return u"Die Option "_s + key + u" nimmt keinen Wert."_s;
            *flag = true;
        } else if (const NumberOption* option = numberOptionOf(inv.command, key)) {
            const std::optional<QString> value = optionValue(argument, key, arguments, i);
            numbers.*option->number = value ? parseNumber(*value, option->min, option->max) : std::nullopt;
            if (!(numbers.*option->number))
                return numberError(*option, value);
        } else {
            return u"Unbekannte Option "_s + quoted(argument) + u" für "_s + commandName(inv.command) + u'.';
        }
    }
    return {};
}

/// Whether the sub-command got as many names as it needs, else the German message.
QString checkNameCount(const Invocation& inv)
{
    const qsizetype count = inv.files.size();
    switch (inv.command) {
    case Command::Check:
        if (count == 0)
            return u"check braucht mindestens eine KARTE."_s;
        break;
    case Command::Render:
        if (count != 2)
            return u"render braucht genau zwei Namen, KARTE und BILD.png, nicht %1."_s.arg(count);
        break;
    case Command::Generate:
        if (count != 1)
            return u"generate braucht genau einen Namen, KARTE, nicht %1."_s.arg(count);
        break;
    case Command::Help:
    case Command::Version:
        break;
    }
    return {};
}

} // namespace

Parsed parseCommandLine(const QStringList& arguments)
{
    Parsed parsed;
    Invocation& inv = parsed.invocation;
    if (const std::optional<Command> asked = helpOrVersion(arguments)) {
        inv.command = *asked;
        return parsed;
    }
    const std::optional<Command> command = arguments.isEmpty() ? std::nullopt : commandNamed(arguments.front());
    if (!command) {
        parsed.error = commandError(arguments);
        return parsed;
    }
    inv.command = *command;
    Numbers numbers;
    parsed.error = readOptions(arguments, inv, numbers);
    if (parsed.error.isEmpty() && numbers.cellSize && numbers.width)
        parsed.error = u"--cell-size und --size schließen einander aus."_s;
    if (parsed.error.isEmpty())
        parsed.error = checkNameCount(inv);
    // --size: the largest cells whose picture is at most that wide, but at least one pixel.
    if (numbers.width)
        inv.cellSize =
            static_cast<int>(std::clamp<std::uint64_t>(*numbers.width / kColumns, kMinCellSize, kMaxCellSize));
    else if (numbers.cellSize)
        inv.cellSize = static_cast<int>(*numbers.cellSize);
    if (numbers.seed)
        inv.seed = static_cast<std::uint32_t>(*numbers.seed);
    return parsed;
}

QString helpText()
{
    return uR"(Aufruf:
  irrgarten-karte check [--json] KARTE...
  irrgarten-karte render [--cell-size N | --size N] [--solution] [--force] KARTE BILD.png
  irrgarten-karte generate [--seed N] [--force] KARTE
  irrgarten-karte --help | --version

Prüft, zeichnet und erzeugt Karten des Irrgarten-Editors: 85 × 85 Felder, je Zeile
eine Ziffer (0 Weg, 1 Mauer, 2 Start, 3 Ziel). Karten werden gelesen wie beim
„Öffnen“ im Editor, nur aus gewöhnlichen Dateien; Start und Ziel sind die letzten
Zeilen „2“ und „3“.

Befehle:
  check       Sagt für jede KARTE, ob das Ziel vom Start aus erreichbar ist und mit
              wie vielen Schritten mindestens (ein Schritt geht zu einem der vier
              Nachbarfelder, nie auf eine Mauer), und ob die Datei genau so ist, wie
              der Editor sie speichert.
    --json    Statt eines Satzes eine JSON-Zeile je Karte.
  render      Schreibt ein PNG-Bild der KARTE in den Farben des Editors. Eine
              vorhandene Datei BILD.png ersetzt es nur, wenn sie leer oder ein
              PNG-Bild ist.
    --cell-size N
              Pixel je Feld, 1 bis 64 (Vorgabe 10: 850 × 850 Pixel).
    --size N  Die größte Feldgröße, bei der das Bild höchstens N Pixel breit ist,
              mindestens 1, höchstens 64 (für Vorschaubilder).
    --solution
              Färbt die Felder einer kürzesten Route zwischen Start und Ziel gelb.
    --force   Ersetzt BILD.png, auch wenn es kein PNG-Bild ist.
  generate    Schreibt einen Irrgarten ohne Schleifen: von jedem Raum zu jedem
              anderen genau ein Weg, Start links oben, Ziel rechts unten.
    --seed N  Startwert des Zufalls, 0 bis 4294967295; derselbe Startwert ergibt
              immer dieselbe Karte. Ohne --seed kommt er von Uhr und Prozess, bei
              jedem Aufruf ein anderer; die Ausgabe nennt ihn.
    --force   Ersetzt eine vorhandene KARTE.

Optionen dürfen vor und nach den Namen stehen; nach -- ist alles ein Name, auch
--help. „-“ ist eine Datei dieses Namens, nicht die Standardeingabe.

Namen zeigt die Ausgabe mit \\ für einen Rückstrich und \xHH für jedes Byte eines
Steuerzeichens und jedes Byte, das kein UTF-8 ist. Namen, die kein gültiges UTF-8
sind, liest und schreibt irrgarten-karte nicht; check meldet sie als nicht lesbar
und prüft die übrigen Karten.

Dateien werden atomar ersetzt: schlägt das Schreiben fehl, bleibt die alte Datei ganz.
Schlägt nur das Sichern des Ordners danach fehl, steht der neue Inhalt schon in der
Datei, und die Meldung sagt das.

Rückgabewert:
  0  alle Karten gelesen und lösbar, alles geschrieben
  1  eine Karte ist nicht lösbar (bei check, und bei render --solution)
  2  eine Karte ist nicht lesbar, eine Datei kann nicht geschrieben werden,
     oder der Aufruf ist falsch
)"_s;
}

QString helpHint()
{
    return u"Mehr mit: irrgarten-karte --help"_s;
}

} // namespace irrgarten::karte
