#include "CommandLine.h"

#include "Geometry.h"
#include "Maze.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <ranges>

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

/// A value that every number option takes: it stands in for a value still to come.
constexpr std::uint64_t kAnyValue = 1;
static_assert(std::ranges::all_of(kNumberOptions, [](const NumberOption& option) {
    return option.min <= kAnyValue && kAnyValue <= option.max;
}));

/// An option that takes no value.
struct SwitchOption {
    Command command;
    QStringView key;
    bool Invocation::*flag;
};

constexpr std::array kSwitches{
    SwitchOption{Command::Check, u"--json", &Invocation::json},
    SwitchOption{Command::Render, u"--solution", &Invocation::solution},
    SwitchOption{Command::Render, u"--force", &Invocation::force},
    SwitchOption{Command::Generate, u"--force", &Invocation::force},
};

/// The name QCommandLineParser knows an option by: its key without the two dashes.
QString parserName(QStringView key)
{
    return key.mid(2).toString();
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

/// Tells QCommandLineParser the sub-command's options. None has a short name, so that "-json"
/// is read as -j -s -o -n, four unknown options, and never as --json.
void addOptionsOf(Command command, QCommandLineParser& parser)
{
    for (const SwitchOption& option : kSwitches)
        if (option.command == command)
            parser.addOption(QCommandLineOption(parserName(option.key)));
    for (const NumberOption& option : kNumberOptions)
        if (option.command == command)
            parser.addOption(QCommandLineOption(parserName(option.key), QString(), u"N"_s));
}

/// The German message for a value the parser took that its number option does not take.
std::optional<QString> wrongNumber(const QCommandLineParser& parser, Command command)
{
    for (const NumberOption& option : kNumberOptions)
        if (option.command == command)
            for (const QString& value : parser.values(parserName(option.key)))
                if (!parseNumber(value, option.min, option.max))
                    return numberError(option, value);
    return std::nullopt;
}

/// Whether the first `count` arguments (the sub-command's name first) hold a wrong one. An option
/// at their end that still waits for its value is given one it takes.
bool refusesFirst(qsizetype count, const QStringList& arguments, Command command, QCommandLineParser& parser)
{
    return !parser.parse(arguments.first(count) << QString::number(kAnyValue)) || wrongNumber(parser, command);
}

/// The German message for arguments the parser refused, naming the first wrong one as it was
/// written. The parser says what is wrong but not where (and names an unknown option without its
/// dashes, in English); the first wrong argument ends the shortest start of the arguments that
/// it refuses. A refused start stays refused as it grows: the parser reads from left to right
/// and takes no error back, and the stand-in value is taken by every option and harmless as a
/// name. So a binary search finds it.
QString firstWrongArgument(const QStringList& arguments, Command command, QCommandLineParser& parser)
{
    // From the sub-command and one argument: the sub-command alone is never refused.
    const auto counts = std::views::iota(qsizetype(2), arguments.size() + 1);
    const auto found = std::ranges::partition_point(
        counts, [&](qsizetype count) { return !refusesFirst(count, arguments, command, parser); });
    if (found == counts.end()) {
        // Nothing is wrong but the end: the last argument is an option that waits for its value.
        const NumberOption* option = numberOptionOf(command, arguments.constLast());
        Q_ASSERT(option);
        return numberError(*option, std::nullopt);
    }
    // The search's last try need not have been this start: the parser reads it once more.
    refusesFirst(*found, arguments, command, parser);
    if (const std::optional<QString> number = wrongNumber(parser, command))
        return *number;
    const QString& wrong = arguments[*found - 1];
    if (!parser.unknownOptionNames().isEmpty())
        return u"Unbekannte Option "_s + quoted(wrong) + u" für "_s + commandName(command) + u'.';
    // A switch takes no value: "--force=no" must not quietly mean --force.
    return u"Die Option "_s + wrong.section(u'=', 0, 0) + u" nimmt keinen Wert."_s;
}

/// Reads the options and names after the sub-command with QCommandLineParser, or says in German
/// what is wrong with them.
QString readOptions(const QStringList& arguments, Invocation& inv, Numbers& numbers)
{
    QCommandLineParser parser;
    addOptionsOf(inv.command, parser);
    // The sub-command's name stands where the parser expects the program's, and is skipped.
    if (!parser.parse(arguments) || wrongNumber(parser, inv.command))
        return firstWrongArgument(arguments, inv.command, parser);
    for (const SwitchOption& option : kSwitches)
        if (option.command == inv.command)
            inv.*option.flag = parser.isSet(parserName(option.key));
    for (const NumberOption& option : kNumberOptions) {
        if (option.command != inv.command)
            continue;
        // Given more than once, the last one counts.
        const QStringList values = parser.values(parserName(option.key));
        if (!values.isEmpty())
            numbers.*option.number = parseNumber(values.constLast(), option.min, option.max);
    }
    // Whole arguments, as decodeArgument made them: bytes that are not UTF-8 are still there.
    inv.files = parser.positionalArguments();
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

/// The picture's side for --size N: the largest cells whose picture is at most N pixels wide, at
/// most 64 pixels each; below one pixel per cell, N pixels, each showing the cell under its centre.
int widthForSize(std::uint64_t size)
{
    if (size < std::uint64_t{kColumns})
        return static_cast<int>(size);
    return kColumns * static_cast<int>(std::min<std::uint64_t>(size / kColumns, kMaxCellSize));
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
    if (numbers.width)
        inv.width = widthForSize(*numbers.width);
    else if (numbers.cellSize)
        inv.width = kColumns * static_cast<int>(*numbers.cellSize);
    if (numbers.seed)
        inv.seed = static_cast<std::uint32_t>(*numbers.seed);
    return parsed;
}

QString helpText()
{
    return uR"(Aufruf:
  irrgarten-karte check [--json] KARTE...
  irrgarten-karte render [--cell-size N | --size N] [--solution] [--force] KARTE BILD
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
  render      Schreibt ein Bild der KARTE in den Farben des Editors: ein SVG-Bild,
              wenn BILD auf .svg endet, ein PDF-Dokument (eine Seite, ein Punkt je
              Pixel) bei .pdf, gleich in welcher Schreibung, sonst ein PNG-Bild.
              SVG und PDF zeichnen dasselbe Bild aus Rechtecken. Eine vorhandene
              Datei BILD ersetzt es nur, wenn sie leer oder von derselben Art ist.
    --cell-size N
              Pixel je Feld, 1 bis 64 (Vorgabe 10: 850 × 850 Pixel).
    --size N  Die größte Feldgröße, bei der das Bild höchstens N Pixel breit ist,
              höchstens 64 (für Vorschaubilder). Unter 85 ist das Bild genau N × N
              Pixel groß, jedes Pixel in der Farbe des Felds unter seiner Mitte;
              SVG und PDF zeigen dann genau diese Pixel als Quadrate.
    --solution
              Färbt die Felder einer kürzesten Route zwischen Start und Ziel gelb.
    --force   Ersetzt BILD, auch wenn es keine Datei dieser Art ist.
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
