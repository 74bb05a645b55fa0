#include "CommandLine.h"

#include "Geometry.h"
#include "HelpOrVersion.h"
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
    std::optional<std::uint64_t> mazeWidth;
    std::optional<std::uint64_t> mazeHeight;
    std::optional<std::uint64_t> tries;
    std::optional<std::uint64_t> count;
    std::optional<std::uint64_t> perPage;
};

/// The most mazes a sheet is made of.
constexpr std::uint64_t kMaxSheetMazes = 1000;

/// The most seeds --tries makes mazes of.
constexpr std::uint64_t kMaxTries = 1000;

/// What an option takes after it.
enum class Takes { Nothing, Number, Algorithm, Palette, SheetText };

/// A whole number's range and the German words of its messages.
struct NumberRange {
    std::uint64_t min = 0;
    std::uint64_t max = 0;
    std::optional<std::uint64_t> Numbers::*number = nullptr;
    QStringView invalid; ///< "Ungültige Feldgröße" „VALUE“
    QStringView missing; ///< "Nach --cell-size fehlt" "die Feldgröße"
    QStringView unit;    ///< after the range, "" or " (Pixel je Feld)"
    bool odd = false;    ///< only the odd numbers of the range
};

/// An option of a sub-command: how it is read and how the help shows it.
struct Option {
    Command command;
    QStringView key;
    QStringView value; ///< the value's name in the help, "" for a switch
    /// Its lines in the help, "\n" between them; "" shows it in one heading with the next
    /// row, whose lines tell of both.
    QStringView help;
    Takes takes = Takes::Nothing;
    bool Invocation::*flag = nullptr; ///< a switch's
    NumberRange range{};              ///< a number's
};

constexpr Option flagOption(Command command, QStringView key, QStringView help, bool Invocation::*flag)
{
    return {command, key, {}, help, Takes::Nothing, flag};
}

constexpr Option numberOption(Command command, QStringView key, QStringView value, QStringView help, NumberRange range)
{
    return {command, key, value, help, Takes::Number, nullptr, range};
}

constexpr Option valueOption(Command command, QStringView key, QStringView value, QStringView help, Takes takes)
{
    return {command, key, value, help, takes};
}

constexpr NumberRange kSeedRange{0, kLargestNumber, &Numbers::seed, u"Ungültiger Startwert", u"der Startwert", u""};
constexpr NumberRange kBraidRange{
    0, kMaxBraid, &Numbers::braid, u"Ungültiger Anteil", u"der Anteil", u" (Prozent der Sackgassen)"};
constexpr NumberRange kWidthRange{kMinMazeSide, kMaxMazeSide, &Numbers::mazeWidth, u"Ungültige Breite", u"die Breite",
                                  u" (Felder)", true};
constexpr NumberRange kHeightRange{kMinMazeSide, kMaxMazeSide, &Numbers::mazeHeight, u"Ungültige Höhe", u"die Höhe",
                                   u" (Felder)", true};

/// generate's and sheet's option that takes a name, of an algorithm.
constexpr QStringView kAlgorithmKey = u"--algorithm";
/// render's option that takes a palette's name; sheet's options that take a layout, a
/// palette's name and a text.
constexpr QStringView kPaletteKey = u"--palette";
constexpr QStringView kPerPageKey = u"--per-page";
constexpr QStringView kTitleKey = u"--title";

/// Every option, each sub-command's in the order of the help.
constexpr std::array kOptions{
    flagOption(Command::Check, u"--json",
               u"Statt eines Satzes eine JSON-Zeile je Karte; \"map\" ist true, false\n"
               u"(keine Karte) oder null (nicht lesbar), die Kennzahlen stehen in\n"
               u"\"analysis\".",
               &Invocation::json),
    numberOption(Command::Render, u"--cell-size", u"N",
                 u"Pixel je Feld, {range --cell-size} (Vorgabe 10: 850 × 850 Pixel).",
                 {kMinCellSize, kMaxCellSize, &Numbers::cellSize, u"Ungültige Feldgröße", u"die Feldgröße",
                  u" (Pixel je Feld)"}),
    flagOption(Command::Render, u"--crop",
               u"Zeichnet nur das kleinste Rechteck, in dem alle Felder liegen, die\n"
               u"keine Mauern sind, in der Farbgebung von --palette (nicht mit\n"
               u"--size).",
               &Invocation::crop),
    numberOption(Command::Render, u"--size", u"N",
                 u"Die größte Feldgröße, bei der das Bild höchstens N Pixel breit ist,\n"
                 u"höchstens {max --cell-size} (für Vorschaubilder). Unter 85 ist das Bild genau N × N\n"
                 u"Pixel groß, jedes Pixel in der Farbe des Felds unter seiner Mitte;\n"
                 u"SVG und PDF zeigen dann genau diese Pixel als Quadrate.",
                 {1, kLargestNumber, &Numbers::width, u"Ungültige Bildgröße", u"die Bildgröße", u" (Pixel Breite)"}),
    flagOption(Command::Render, u"--solution", u"Färbt die Felder einer kürzesten Route zwischen Start und Ziel gelb.",
               &Invocation::solution),
    flagOption(Command::Render, u"--distances",
               u"Färbt jedes Wegfeld, das der Start erreicht, grau nach seiner\n"
               u"Entfernung vom Start: je weiter, desto dunkler (wie „Entfernungen\n"
               u"anzeigen“ im Editor); eine Route mit --solution liegt darüber.",
               &Invocation::distances),
    valueOption(Command::Render, kPaletteKey, u"NAME",
                u"Die Farbgebung: standard (Vorgabe; die Farben des Editors),\n"
                u"farbfehlsichtig oder kontrast (wie unter „Ansicht“ → „Farben“ im\n"
                u"Editor), oder schwarzweiss für den Druck: Mauern schwarz, Wege\n"
                u"weiß, der Start ein Ring, das Ziel ein Kreuz, die Route Punkte,\n"
                u"keine Entfernungen.",
                Takes::Palette),
    flagOption(Command::Render, u"--force",
               u"Ersetzt BILD, auch wenn es keine Datei dieser Art ist, nie aber die\n"
               u"KARTE selbst; eine Datei, die keine Karte ist, zeichnet es auch so\n"
               u"nicht.",
               &Invocation::force),
    numberOption(Command::Generate, u"--width", u"B", {}, kWidthRange),
    numberOption(Command::Generate, u"--height", u"H",
                 u"Der Irrgarten liegt in einem Rechteck von B × H Feldern links oben\n"
                 u"auf dem Brett, {range --width} Felder, nur ungerade Zahlen (Vorgabe\n"
                 u"85: das ganze Brett); alle Felder außerhalb sind Mauern. Start in\n"
                 u"Zeile 1, Spalte 1, Ziel in Zeile H, Spalte B.",
                 kHeightRange),
    numberOption(Command::Generate, u"--tries", u"K",
                 u"Erzeugt die Irrgärten von K aufeinanderfolgenden Startwerten ab dem\n"
                 u"gegebenen ({range --tries}, Vorgabe 1) und schreibt den mit dem\n"
                 u"längsten Zufallsweg, bei gleichen den ersten; die Ausgabe nennt\n"
                 u"seinen Startwert.",
                 {1, kMaxTries, &Numbers::tries, u"Ungültige Anzahl der Versuche", u"die Anzahl der Versuche",
                  u" (Startwerte)"}),
    numberOption(Command::Generate, u"--seed", u"N",
                 u"Startwert des Zufalls, {range --seed}; derselbe Startwert ergibt\n"
                 u"mit denselben Optionen immer dieselbe Karte. Ohne --seed kommt er\n"
                 u"aus der Zufallsquelle des Systems, bei jedem Aufruf ein anderer;\n"
                 u"die Ausgabe nennt ihn.",
                 kSeedRange),
    valueOption(Command::Generate, kAlgorithmKey, u"NAME",
                u"Das Verfahren: wilson (Vorgabe; jeder Irrgarten gleich\n"
                u"wahrscheinlich), backtracker (lange gewundene Gänge, wenige\n"
                u"Sackgassen), prim, kruskal (beide viele kurze Äste), division\n"
                u"(lange gerade Mauern) oder binarytree (obere Zeile und linke\n"
                u"Spalte je ein gerader Gang).",
                Takes::Algorithm),
    numberOption(Command::Generate, u"--braid", u"P",
                 u"Öffnet danach P Prozent der Sackgassen, {range --braid} (Vorgabe 0),\n"
                 u"jede zu einem Nachbarraum hin: der Irrgarten bekommt Schleifen,\n"
                 u"bleibt zusammenhängend und lösbar.",
                 kBraidRange),
    flagOption(Command::Generate, u"--farthest-goal",
               u"Setzt das Ziel auf das offene Feld, das vom Start aus am weitesten\n"
               u"entfernt ist (bei gleich weiten das erste), statt rechts unten.",
               &Invocation::farthestGoal),
    flagOption(Command::Generate, u"--force", u"Ersetzt eine vorhandene KARTE.", &Invocation::force),
    numberOption(Command::Sheet, u"--count", u"N", u"Wie viele Irrgärten, {range --count} (Vorgabe 4).",
                 {1, kMaxSheetMazes, &Numbers::count, u"Ungültige Anzahl", u"die Anzahl", u" (Irrgärten)"}),
    valueOption(Command::Sheet, kPerPageKey, u"1|2|4|6",
                u"Wie viele auf einer Seite (Vorgabe 4; 1 ist ein Irrgarten je Blatt).", Takes::SheetText),
    numberOption(Command::Sheet, u"--width", u"B", {}, kWidthRange),
    numberOption(Command::Sheet, u"--height", u"H", {}, kHeightRange),
    numberOption(Command::Sheet, u"--seed", u"N", {}, kSeedRange),
    valueOption(Command::Sheet, kAlgorithmKey, u"NAME", {}, Takes::Algorithm),
    numberOption(Command::Sheet, u"--braid", u"P", u"Wie bei generate; ohne --seed zufällig.", kBraidRange),
    valueOption(Command::Sheet, kPaletteKey, u"P",
                u"schwarzweiss (Vorgabe: Mauern schwarz, Wege weiß, Start ein Ring,\n"
                u"Ziel ein Kreuz, der Weg Punkte, wie im Druck), standard (die\n"
                u"Farben des Editors), farbfehlsichtig oder kontrast (wie unter\n"
                u"„Ansicht“ → „Farben“ im Editor).",
                Takes::SheetText),
    valueOption(Command::Sheet, kTitleKey, u"TEXT",
                u"Der Titel jeder Seite (Vorgabe „Irrgärten“), gekürzt mit „…“, wenn\n"
                u"er nicht in die Zeile passt.",
                Takes::SheetText),
    flagOption(Command::Sheet, u"--force",
               u"Ersetzt BLATT, auch wenn es kein PDF-Dokument ist, nie aber eine der\n"
               u"KARTEN.",
               &Invocation::force),
};

/// sheet --per-page: the layouts there are.
constexpr std::array<int, 4> kPerPage{1, 2, 4, 6};

/// The option of that sub-command with that key, if there is one.
const Option* optionOf(Command command, QStringView key)
{
    const auto found = std::ranges::find_if(
        kOptions, [&](const Option& option) { return option.command == command && option.key == key; });
    return found == kOptions.end() ? nullptr : &*found;
}

/// A number option's range, "MIN bis MAX", as its messages and the help give it.
QString rangeText(const NumberRange& range)
{
    return u"%1 bis %2"_s.arg(range.min).arg(range.max);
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
QString numberError(const Option& option, const std::optional<QString>& value)
{
    const NumberRange& range = option.range;
    // One pass of arg() each: a "%1" in the value stays as it is.
    const QString what = value ? u"%1 %2"_s.arg(range.invalid, quoted(*value))
                               : u"Nach %1 fehlt %2"_s.arg(option.key, range.missing);
    const QString numbers = range.odd ? u"ungerade Zahlen"_s : u"ganze Zahlen"_s;
    return u"%1: erlaubt sind %2 von %3%4."_s.arg(what, numbers, rangeText(range), range.unit);
}

QString commandName(Command command)
{
    switch (command) {
    case Command::Check: return u"check"_s;
    case Command::Render: return u"render"_s;
    case Command::Generate: return u"generate"_s;
    case Command::Sheet: return u"sheet"_s;
    case Command::Help:
    case Command::Version: break;
    }
    return {};
}

/// The sub-command of that name, if there is one.
std::optional<Command> commandNamed(const QString& name)
{
    for (const Command command : {Command::Check, Command::Render, Command::Generate, Command::Sheet})
        if (name == commandName(command))
            return command;
    return std::nullopt;
}

/// Why the arguments do not start with a sub-command, in German.
QString commandError(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return u"Kein Befehl angegeben: check, render, generate oder sheet."_s;
    const QString& name = arguments.front();
    if (name.startsWith(u'-'))
        return u"Vor der Option "_s + quoted(name) + u" fehlt der Befehl: check, render, generate oder sheet."_s;
    return u"Unbekannter Befehl "_s + quoted(name) + u": erlaubt sind check, render, generate und sheet."_s;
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
QString readNumber(const Option& option, const QStringList& arguments, qsizetype& at, Numbers& numbers)
{
    const NumberRange& range = option.range;
    const std::optional<QString> value = optionValue(arguments, at);
    if (value)
        numbers.*range.number = parseWholeNumber(value->toStdString(), range.min, range.max);
    if (range.odd && numbers.*range.number && *(numbers.*range.number) % 2 == 0)
        numbers.*range.number = std::nullopt;
    return value && numbers.*range.number ? QString() : numberError(option, value);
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

/// Reads sheet's --per-page, --palette or --title (`key`) into the invocation, else says in
/// German why not.
QString readSheetOption(QStringView key, const QStringList& arguments, qsizetype& at, Invocation& inv)
{
    const std::optional<QString> value = optionValue(arguments, at);
    if (key == kTitleKey) {
        if (!value)
            return u"Nach --title fehlt der Titel."_s;
        inv.title = *value;
        return {};
    }
    if (key == kPerPageKey) {
        const std::optional<std::uint64_t> n = value ? parseWholeNumber(value->toStdString(), 1, 6) : std::nullopt;
        if (n && std::ranges::find(kPerPage, int(*n)) != kPerPage.end()) {
            inv.perPage = int(*n);
            return {};
        }
        const QString what = value ? u"Ungültige Anzahl je Seite "_s + quoted(*value) : u"Nach --per-page fehlt die Anzahl je Seite"_s;
        return what + u": erlaubt sind 1, 2, 4 und 6."_s;
    }
    // Black and white is the sheet's own drawing for paper, its default; the others are the
    // editor's palettes.
    if (const std::optional<PaletteName> name = value ? paletteNamed(value->toStdString()) : std::nullopt) {
        inv.colours = *name != PaletteName::BlackWhite;
        inv.palette = *name;
        return {};
    }
    const QString what = value ? u"Unbekannte Farbwahl "_s + quoted(*value) : u"Nach --palette fehlt die Farbwahl"_s;
    return what + u": erlaubt sind schwarzweiss, standard, farbfehlsichtig und kontrast."_s;
}

/// Reads the option at arguments[at] (and its value), else says in German what is wrong with
/// it. An option is known by its exact key, so "-json" is no --json and "-xh" no -h.
QString readOption(const QStringList& arguments, qsizetype& at, Invocation& inv, Numbers& numbers)
{
    const QString& argument = arguments[at];
    const QString key = argument.section(u'=', 0, 0);
    const Option* option = optionOf(inv.command, key);
    if (!option)
        return u"Unbekannte Option "_s + quoted(argument) + u" für "_s + commandName(inv.command) + u'.';
    // What makes the mazes of a sheet has no place beside maps given to it.
    if (inv.command == Command::Sheet && option->takes != Takes::Nothing && option->takes != Takes::SheetText)
        inv.makes = true;
    switch (option->takes) {
    case Takes::Nothing:
        // A switch takes no value: "--force=no" must not quietly mean --force.
        if (argument.contains(u'='))
            return u"Die Option "_s + key + u" nimmt keinen Wert."_s;
        inv.*option->flag = true;
        return {};
    case Takes::Number: return readNumber(*option, arguments, at, numbers);
    case Takes::Algorithm: return readAlgorithm(arguments, at, inv);
    case Takes::Palette: return readPalette(arguments, at, inv);
    case Takes::SheetText: return readSheetOption(key, arguments, at, inv);
    }
    return {};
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
    case Command::Sheet:
        if (count == 0)
            return u"sheet braucht den Namen des Blatts, BLATT.pdf."_s;
        if (count > 1 && inv.makes)
            return u"--count, --seed, --algorithm, --braid, --width und --height gelten nur, wenn sheet die Irrgärten "
                   u"erzeugt, nicht mit KARTEN."_s;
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
    if (const AskedFor asked = helpOrVersion(arguments); asked != AskedFor::Nothing) {
        inv.command = asked == AskedFor::Help ? Command::Help : Command::Version;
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
    if (parsed.error.isEmpty() && inv.crop && numbers.width)
        parsed.error = u"--crop und --size schließen einander aus."_s;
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
    if (numbers.mazeWidth)
        inv.mazeWidth = static_cast<int>(*numbers.mazeWidth);
    if (numbers.mazeHeight)
        inv.mazeHeight = static_cast<int>(*numbers.mazeHeight);
    if (numbers.tries)
        inv.tries = static_cast<int>(*numbers.tries);
    if (numbers.count)
        inv.count = static_cast<int>(*numbers.count);
    return parsed;
}

namespace {

/// The help with "{options COMMAND}", "{range KEY}" and "{max KEY}" still to be filled in from
/// the options.
QString helpTemplate()
{
    return uR"(Aufruf:
  irrgarten-karte check [--json] KARTE...
  irrgarten-karte render [--cell-size N | --size N] [--crop] [--solution] [--distances]
                         [--palette NAME] [--force] KARTE BILD
  irrgarten-karte generate [--seed N] [--algorithm NAME] [--braid P] [--width B]
                           [--height H] [--tries K] [--farthest-goal] [--force] KARTE
  irrgarten-karte sheet [--count N] [--per-page 1|2|4|6] [--width B --height H]
                        [--seed N] [--algorithm NAME] [--braid P] [--palette P]
                        [--title TEXT] [--force] BLATT.pdf
  irrgarten-karte sheet [--per-page 1|2|4|6] [--palette P] [--title TEXT] [--force]
                        KARTE... BLATT.pdf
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
              Sackgassen, Abzweigungen, Kreuzungen, Schleifen, auf dem Weg die
              Richtungswechsel und Entscheidungen, und wie schwer der Weg ist:
              „Zufallsweg“, wie viele Schritte im Mittel braucht, wer auf jedem
              Feld zufällig eines der offenen Nachbarfelder nimmt, bis er am Ziel
              ist (genau gerechnet, gerundet), und „Umwege“, wie viele Schritte
              braucht, wer immer zuerst das dem Ziel nächste neue Nachbarfeld
              nimmt (bei gleich nahen oben, links, rechts, unten) und aus jeder
              Sackgasse zurückgeht, jeden Schritt zurück gezählt.
              Was sich nicht lesen lässt, steht mit dem Grund da: „fehlt.map:
              nicht lesbar: Die Datei fehlt (ENOENT).“
{options check}
  render      Schreibt ein Bild der KARTE in den Farben des Editors: ein SVG-Bild,
              wenn BILD auf .svg endet, ein PDF-Dokument (eine Seite, ein Punkt je
              Pixel) bei .pdf, gleich in welcher Schreibung, sonst ein PNG-Bild.
              SVG und PDF zeichnen dasselbe Bild aus Rechtecken. Eine vorhandene
              Datei BILD ersetzt es nur, wenn sie von derselben Art oder leer ist
              (eine gewöhnliche Datei, aus der Lesen kein Byte ergibt).
{options render}
  generate    Schreibt einen Irrgarten ohne Schleifen: von jedem Raum zu jedem
              anderen genau ein Weg, Start links oben, Ziel rechts unten.
{options generate}
  sheet       Schreibt ein Blatt zum Ausdrucken, ein PDF-Dokument auf A4 hochkant:
              N Irrgärten (die Startwerte von --seed an) oder die KARTEN, in
              Lesereihenfolge, jeder nur über seinem Rechteck mit der Mauer darum,
              mit quadratischen Feldern so groß, wie sein Platz erlaubt, darunter
              seine Nummer und sein Startwert (oder Name); oben auf jeder Seite
              der Titel und „Name: ____“. Danach dieselben Seiten noch einmal mit
              den Wegen als Lösungen. Eine KARTE wird auf das kleinste Rechteck
              ihrer offenen Felder zugeschnitten. BLATT muss auf .pdf enden und
              wird ersetzt wie bei render ein Bild.
{options sheet}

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

/// The help's lines of a sub-command's options, each heading indented by four, its lines by
/// fourteen; a heading of up to nine characters has the first line beside it.
QString optionsHelp(Command command)
{
    QString text;
    QString heading;
    for (const Option& option : kOptions) {
        if (option.command != command)
            continue;
        if (!heading.isEmpty())
            heading += u", "_s;
        heading += option.key;
        if (!option.value.isEmpty()) {
            heading += u' ';
            heading += option.value;
        }
        if (option.help.isEmpty())
            continue;
        const QString indent(14, u' ');
        text += u"    "_s + (heading.size() <= 9 ? heading.leftJustified(10) : heading + u'\n' + indent);
        text += option.help.toString().replace(u'\n', u'\n' + indent) + u'\n';
        heading.clear();
    }
    return text;
}

} // namespace

// The options and their ranges come from the table they are read by, so the help cannot name
// others.
QString helpText()
{
    QString text = helpTemplate();
    for (const Command command : {Command::Check, Command::Render, Command::Generate, Command::Sheet})
        text.replace(u"{options %1}\n"_s.arg(commandName(command)), optionsHelp(command));
    for (const Option& option : kOptions) {
        if (option.takes != Takes::Number)
            continue;
        text.replace(u"{range %1}"_s.arg(option.key), rangeText(option.range));
        text.replace(u"{max %1}"_s.arg(option.key), QString::number(option.range.max));
    }
    return text;
}

QString helpHint()
{
    return u"Mehr mit: irrgarten-karte --help"_s;
}

} // namespace irrgarten::karte
