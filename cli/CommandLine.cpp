#include "CommandLine.h"

#include "Geometry.h"
#include "Maze.h"
#include "WholeNumber.h"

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
    std::optional<std::uint64_t> braid;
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
    NumberOption{Command::Generate, u"--braid", 0, kMaxBraid, &Numbers::braid, u"Ungültiger Anteil", u"der Anteil",
                 u" (Prozent der Sackgassen)"},
};

/// An option that takes no value.
struct SwitchOption {
    Command command;
    QStringView key;
    bool Invocation::*flag;
};

constexpr std::array kSwitches{
    SwitchOption{Command::Check, u"--json", &Invocation::json},
    SwitchOption{Command::Render, u"--solution", &Invocation::solution},
    SwitchOption{Command::Render, u"--distances", &Invocation::distances},
    SwitchOption{Command::Render, u"--force", &Invocation::force},
    SwitchOption{Command::Generate, u"--force", &Invocation::force},
    SwitchOption{Command::Generate, u"--farthest-goal", &Invocation::farthestGoal},
};

/// generate's one option that takes a name, of an algorithm.
constexpr QStringView kAlgorithmKey = u"--algorithm";
/// render's one option that takes a name, of a palette.
constexpr QStringView kPaletteKey = u"--palette";

/// The option of that sub-command with that key in one of the tables, if there is one.
template <typename Option, std::size_t Size>
const Option* optionOf(const std::array<Option, Size>& table, Command command, QStringView key)
{
    const auto found = std::ranges::find_if(
        table, [&](const Option& option) { return option.command == command && option.key == key; });
    return found == table.end() ? nullptr : &*found;
}

/// A number option's range, "MIN bis MAX", as its messages and the help give it.
QString rangeText(const NumberOption& option)
{
    return u"%1 bis %2"_s.arg(option.min).arg(option.max);
}

QString quoted(const QString& text)
{
    return u"„"_s + text + u"“"_s;
}

/// Why the algorithm's name (none: it is missing) was refused, in German, with every name allowed.
QString algorithmError(const std::optional<QString>& value)
{
    QStringList names;
    for (const MazeAlgorithm algorithm : kMazeAlgorithms)
        names << QString::fromStdString(std::string(mazeAlgorithmName(algorithm)));
    const QString last = names.takeLast();
    const QString what = value ? u"Unbekanntes Verfahren "_s + quoted(*value)
                               : u"Nach %1 fehlt das Verfahren"_s.arg(kAlgorithmKey);
    return what + u": erlaubt sind "_s + names.join(u", "_s) + u" und "_s + last + u'.';
}

/// Why the palette's name (none: it is missing) was refused, in German, with the four names.
QString paletteError(const std::optional<QString>& value)
{
    QStringList names;
    for (const PaletteName name : kPaletteNames)
        names << QString::fromUtf8(paletteKey(name));
    const QString last = names.takeLast();
    const QString what = value ? u"Unbekannte Farbgebung "_s + quoted(*value)
                               : u"Nach %1 fehlt die Farbgebung"_s.arg(kPaletteKey);
    return what + u": erlaubt sind "_s + names.join(u", "_s) + u" und "_s + last + u'.';
}

/// Why a number option's value (none: it is missing) was refused, in German.
QString numberError(const NumberOption& option, const std::optional<QString>& value)
{
    // One pass of arg() each: a "%1" in the value stays as it is.
    const QString what = value ? u"%1 %2"_s.arg(option.invalid, quoted(*value))
                               : u"Nach %1 fehlt %2"_s.arg(option.key, option.missing);
    return u"%1: erlaubt sind ganze Zahlen von %2%3."_s.arg(what, rangeText(option), option.unit);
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

/// The value of the option at arguments[at]: after its "=", else the next argument whatever it
/// looks like (then `at` moves on to it); none at the end.
std::optional<QString> optionValue(const QStringList& arguments, qsizetype& at)
{
    const qsizetype assign = arguments[at].indexOf(u'=');
    if (assign >= 0)
        return arguments[at].mid(assign + 1);
    if (at + 1 == arguments.size())
        return std::nullopt;
    return arguments[++at];
}

/// Reads a number option's value into `numbers`, else says in German why not.
QString readNumber(const NumberOption& option, const QStringList& arguments, qsizetype& at, Numbers& numbers)
{
    const std::optional<QString> value = optionValue(arguments, at);
    if (value)
        numbers.*option.number = parseWholeNumber(value->toStdString(), option.min, option.max);
    return value && numbers.*option.number ? QString() : numberError(option, value);
}

/// Reads --algorithm's value into the invocation, else says in German why not.
QString readAlgorithm(const QStringList& arguments, qsizetype& at, Invocation& inv)
{
    const std::optional<QString> value = optionValue(arguments, at);
    const std::optional<MazeAlgorithm> algorithm = value ? mazeAlgorithmNamed(value->toStdString()) : std::nullopt;
    if (!algorithm)
        return algorithmError(value);
    inv.algorithm = *algorithm;
    return {};
}

/// Reads --palette's value into the invocation, else says in German why not.
QString readPalette(const QStringList& arguments, qsizetype& at, Invocation& inv)
{
    const std::optional<QString> value = optionValue(arguments, at);
    const std::optional<PaletteName> name = value ? paletteNamed(value->toStdString()) : std::nullopt;
    if (!name)
        return paletteError(value);
    inv.palette = *name;
    return {};
}

/// Reads the option at arguments[at] (and its value), else says in German what is wrong with
/// it. An option is known by its exact key, so "-json" is no --json and "-xh" no -h.
QString readOption(const QStringList& arguments, qsizetype& at, Invocation& inv, Numbers& numbers)
{
    const QString& argument = arguments[at];
    const QString key = argument.section(u'=', 0, 0);
    if (const SwitchOption* option = optionOf(kSwitches, inv.command, key)) {
        // A switch takes no value: "--force=no" must not quietly mean --force.
        if (argument.contains(u'='))
            return u"Die Option "_s + key + u" nimmt keinen Wert."_s;
        inv.*option->flag = true;
        return {};
    }
    if (const NumberOption* option = optionOf(kNumberOptions, inv.command, key))
        return readNumber(*option, arguments, at, numbers);
    if (inv.command == Command::Generate && key == kAlgorithmKey)
        return readAlgorithm(arguments, at, inv);
    if (inv.command == Command::Render && key == kPaletteKey)
        return readPalette(arguments, at, inv);
    return u"Unbekannte Option "_s + quoted(argument) + u" für "_s + commandName(inv.command) + u'.';
}

/// Reads the options and names after the sub-command from left to right; the first wrong
/// argument ends it with its German message. Given more than once, an option's last value
/// counts. By hand, not with QCommandLineParser: that would say what is wrong but not where,
/// and would name an unknown option without its dashes, in English.
QString readOptions(const QStringList& arguments, Invocation& inv, Numbers& numbers)
{
    bool optionsEnded = false;
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        // Whole arguments, as decodeArgument made them: bytes that are not UTF-8 are still there.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-")
            inv.files.append(argument);
        else if (argument == u"--")
            optionsEnded = true;
        else if (QString error = readOption(arguments, at, inv, numbers); !error.isEmpty())
            return error;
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
    if (numbers.braid)
        inv.braid = static_cast<int>(*numbers.braid);
    return parsed;
}

namespace {

/// The help with "{range KEY}" and "{max KEY}" still to be filled in from the number options.
QString helpTemplate()
{
    return uR"(Aufruf:
  irrgarten-karte check [--json] KARTE...
  irrgarten-karte render [--cell-size N | --size N] [--solution] [--distances]
                         [--palette NAME] [--force] KARTE BILD
  irrgarten-karte generate [--seed N] [--algorithm NAME] [--braid P]
                           [--farthest-goal] [--force] KARTE
  irrgarten-karte --help | --version

Prüft, zeichnet und erzeugt Karten des Irrgarten-Editors: 85 × 85 Felder, je Zeile
eine Ziffer (0 Weg, 1 Mauer, 2 Start, 3 Ziel). Karten werden gelesen wie beim
„Öffnen“ im Editor, nur aus gewöhnlichen Dateien; Start und Ziel sind die letzten
Zeilen „2“ und „3“. Eine Datei gilt als Karte, wenn ihre erste Zeile genau eine
dieser Ziffern ist (Zeilenenden wie im Editor: CR LF, LF oder CR). Andere Dateien,
auch leere, prüft und zeichnet irrgarten-karte nicht: „keine Irrgarten-Karte:
Zeile 1 ist …“, Rückgabewert 2.

Befehle:
  check       Sagt für jede KARTE, ob das Ziel vom Start aus erreichbar ist und mit
              wie vielen Schritten mindestens (ein Schritt geht zu einem der vier
              Nachbarfelder, nie auf eine Mauer), und ob die Datei genau so ist, wie
              der Editor sie speichert; dazu die Kennzahlen des Irrgartens: offene
              Felder und ihre Gebiete, was der Start erreicht und wie weit,
              Sackgassen, Abzweigungen, Kreuzungen, Schleifen und auf dem Weg die
              Richtungswechsel und Entscheidungen.
    --json    Statt eines Satzes eine JSON-Zeile je Karte; "map" ist true, false
              (keine Karte) oder null (nicht lesbar), die Kennzahlen stehen in
              "analysis".
  render      Schreibt ein Bild der KARTE in den Farben des Editors: ein SVG-Bild,
              wenn BILD auf .svg endet, ein PDF-Dokument (eine Seite, ein Punkt je
              Pixel) bei .pdf, gleich in welcher Schreibung, sonst ein PNG-Bild.
              SVG und PDF zeichnen dasselbe Bild aus Rechtecken. Eine vorhandene
              Datei BILD ersetzt es nur, wenn sie von derselben Art oder leer ist
              (eine gewöhnliche Datei, aus der Lesen kein Byte ergibt).
    --cell-size N
              Pixel je Feld, {range --cell-size} (Vorgabe 10: 850 × 850 Pixel).
    --size N  Die größte Feldgröße, bei der das Bild höchstens N Pixel breit ist,
              höchstens {max --cell-size} (für Vorschaubilder). Unter 85 ist das Bild genau N × N
              Pixel groß, jedes Pixel in der Farbe des Felds unter seiner Mitte;
              SVG und PDF zeigen dann genau diese Pixel als Quadrate.
    --solution
              Färbt die Felder einer kürzesten Route zwischen Start und Ziel gelb.
    --distances
              Färbt jedes Wegfeld, das der Start erreicht, grau nach seiner
              Entfernung vom Start: je weiter, desto dunkler (wie „Entfernungen
              anzeigen“ im Editor); eine Route mit --solution liegt darüber.
    --palette NAME
              Die Farbgebung: standard (Vorgabe; die Farben des Editors),
              farbfehlsichtig oder kontrast (wie unter „Ansicht“ → „Farben“ im
              Editor), oder schwarzweiss für den Druck: Mauern schwarz, Wege
              weiß, der Start ein Ring, das Ziel ein Kreuz, die Route Punkte,
              keine Entfernungen.
    --force   Ersetzt BILD, auch wenn es keine Datei dieser Art ist, nie aber die
              KARTE selbst; eine Datei, die keine Karte ist, zeichnet es auch so
              nicht.
  generate    Schreibt einen Irrgarten ohne Schleifen: von jedem Raum zu jedem
              anderen genau ein Weg, Start links oben, Ziel rechts unten.
    --seed N  Startwert des Zufalls, {range --seed}; derselbe Startwert ergibt
              mit denselben Optionen immer dieselbe Karte. Ohne --seed kommt er
              von Uhr und Prozess, bei jedem Aufruf ein anderer; die Ausgabe
              nennt ihn.
    --algorithm NAME
              Das Verfahren: wilson (Vorgabe; jeder Irrgarten gleich
              wahrscheinlich), backtracker (lange gewundene Gänge, wenige
              Sackgassen), prim, kruskal (beide viele kurze Äste), division
              (lange gerade Mauern) oder binarytree (obere Zeile und linke
              Spalte je ein gerader Gang).
    --braid P Öffnet danach P Prozent der Sackgassen, {range --braid} (Vorgabe 0),
              jede zu einem Nachbarraum hin: der Irrgarten bekommt Schleifen,
              bleibt zusammenhängend und lösbar.
    --farthest-goal
              Setzt das Ziel auf das offene Feld, das vom Start aus am weitesten
              entfernt ist (bei gleich weiten das erste), statt rechts unten.
    --force   Ersetzt eine vorhandene KARTE.

Optionen dürfen vor und nach den Namen stehen; nach -- ist alles ein Name, auch
--help. „-“ ist eine Datei dieses Namens, nicht die Standardeingabe.

Namen zeigt die Ausgabe mit \\ für einen Rückstrich und \xHH für jedes Byte eines
Steuerzeichens und jedes Byte, das kein UTF-8 ist. Namen, die kein gültiges UTF-8
sind, liest und schreibt irrgarten-karte nicht; check meldet sie als nicht lesbar
und prüft die übrigen Karten.

Dateien werden atomar ersetzt: schlägt das Schreiben fehl, bleibt die alte Datei ganz.
Schlägt nur das Sichern des Ordners danach fehl, steht der neue Inhalt schon in der
Datei, und die Meldung sagt das. Die Datei eines anderen Benutzers wird nie
ersetzt: die neue gehörte sonst einem selbst.

Rückgabewert:
  0  alle Karten gelesen und lösbar, alles geschrieben
  1  eine Karte ist nicht lösbar (bei check, und bei render --solution)
  2  eine Datei ist nicht lesbar oder keine Karte, eine Datei kann nicht
     geschrieben werden, oder der Aufruf ist falsch
)"_s;
}

} // namespace

// The ranges come from the table the options are read by, so the help cannot give others.
QString helpText()
{
    QString text = helpTemplate();
    for (const NumberOption& option : kNumberOptions) {
        text.replace(u"{range %1}"_s.arg(option.key), rangeText(option));
        text.replace(u"{max %1}"_s.arg(option.key), QString::number(option.max));
    }
    return text;
}

QString helpHint()
{
    return u"Mehr mit: irrgarten-karte --help"_s;
}

} // namespace irrgarten::karte
