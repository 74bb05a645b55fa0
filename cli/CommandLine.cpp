#include "CommandLine.h"

#include "Geometry.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

constexpr int kMinCellSize = 1;
constexpr int kMaxCellSize = 64;

/// A whole decimal number of digits only (no sign, no blanks) up to max, else none.
std::optional<std::uint64_t> parseNumber(const QString& text, std::uint64_t max)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > max)
        return std::nullopt;
    return value;
}

QString quoted(const QString& text)
{
    return u"„"_s + text + u"“"_s;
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

} // namespace

Parsed parseCommandLine(const QStringList& arguments)
{
    Parsed parsed;
    Invocation& inv = parsed.invocation;

    bool version = false;
    for (const QString& argument : arguments) {
        if (argument == u"--")
            break;
        if (argument == u"--help" || argument == u"-h") {
            inv.command = Command::Help;
            return parsed;
        }
        version = version || argument == u"--version";
    }
    if (version) {
        inv.command = Command::Version;
        return parsed;
    }

    if (arguments.isEmpty()) {
        parsed.error = u"Kein Befehl angegeben: check, render oder generate."_s;
        return parsed;
    }
    const QString& name = arguments.front();
    if (name == u"check")
        inv.command = Command::Check;
    else if (name == u"render")
        inv.command = Command::Render;
    else if (name == u"generate")
        inv.command = Command::Generate;
    else if (name.startsWith(u'-')) {
        parsed.error = u"Vor der Option "_s + quoted(name) + u" fehlt der Befehl: check, render oder generate."_s;
        return parsed;
    } else {
        parsed.error = u"Unbekannter Befehl "_s + quoted(name) + u": erlaubt sind check, render und generate."_s;
        return parsed;
    }

    bool optionsEnded = false;
    bool cellSizeGiven = false;
    bool sizeGiven = false;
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
        // A switch takes no value: "--force=no" must not quietly mean --force.
        const auto setFlag = [&](bool& flag) {
            if (argument.contains(u'='))
                parsed.error = u"Die Option "_s + key + u" nimmt keinen Wert."_s;
            flag = true;
            return parsed.error.isEmpty();
        };
        if (inv.command == Command::Check && key == u"--json") {
            if (!setFlag(inv.json))
                return parsed;
        } else if (inv.command == Command::Render && key == u"--solution") {
            if (!setFlag(inv.solution))
                return parsed;
        } else if ((inv.command == Command::Generate || inv.command == Command::Render) && key == u"--force") {
            if (!setFlag(inv.force))
                return parsed;
        } else if (inv.command == Command::Render && key == u"--cell-size") {
            const std::optional<QString> value = optionValue(argument, key, arguments, i);
            const std::optional<std::uint64_t> size =
                value ? parseNumber(*value, kMaxCellSize) : std::nullopt;
            if (!size || *size < kMinCellSize) {
                parsed.error = value ? u"Ungültige Feldgröße "_s + quoted(*value) + u": "_s
                                     : u"Nach --cell-size fehlt die Feldgröße: "_s;
                parsed.error += u"erlaubt sind ganze Zahlen von %1 bis %2 (Pixel je Feld)."_s.arg(kMinCellSize).arg(
                    kMaxCellSize);
                return parsed;
            }
            inv.cellSize = static_cast<int>(*size);
            cellSizeGiven = true;
        } else if (inv.command == Command::Render && key == u"--size") {
            const std::optional<QString> value = optionValue(argument, key, arguments, i);
            const std::optional<std::uint64_t> width = value ? parseNumber(*value, UINT32_MAX) : std::nullopt;
            if (!width || *width < 1) {
                parsed.error = value ? u"Ungültige Bildgröße "_s + quoted(*value) + u": "_s
                                     : u"Nach --size fehlt die Bildgröße: "_s;
                parsed.error += u"erlaubt sind ganze Zahlen von 1 bis 4294967295 (Pixel Breite)."_s;
                return parsed;
            }
            // The largest cells whose picture is at most that wide, but at least one pixel.
            inv.cellSize = static_cast<int>(std::clamp<std::uint64_t>(*width / kColumns, kMinCellSize, kMaxCellSize));
            sizeGiven = true;
        } else if (inv.command == Command::Generate && key == u"--seed") {
            const std::optional<QString> value = optionValue(argument, key, arguments, i);
            const std::optional<std::uint64_t> seed = value ? parseNumber(*value, UINT32_MAX) : std::nullopt;
            if (!seed) {
                parsed.error = value ? u"Ungültiger Startwert "_s + quoted(*value) + u": "_s
                                     : u"Nach --seed fehlt der Startwert: "_s;
                parsed.error += u"erlaubt sind ganze Zahlen von 0 bis 4294967295."_s;
                return parsed;
            }
            inv.seed = static_cast<std::uint32_t>(*seed);
        } else {
            parsed.error = u"Unbekannte Option "_s + quoted(argument) + u" für "_s + commandName(inv.command) + u'.';
            return parsed;
        }
    }

    if (cellSizeGiven && sizeGiven) {
        parsed.error = u"--cell-size und --size schließen einander aus."_s;
        return parsed;
    }
    const qsizetype count = inv.files.size();
    switch (inv.command) {
    case Command::Check:
        if (count == 0)
            parsed.error = u"check braucht mindestens eine KARTE."_s;
        break;
    case Command::Render:
        if (count != 2)
            parsed.error = u"render braucht genau zwei Namen, KARTE und BILD.png, nicht %1."_s.arg(count);
        break;
    case Command::Generate:
        if (count != 1)
            parsed.error = u"generate braucht genau einen Namen, KARTE, nicht %1."_s.arg(count);
        break;
    case Command::Help:
    case Command::Version:
        break;
    }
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
