/*
 * Makes a PDF of numbered mazes: runSheet vets the title and the target name, gathers the mazes
 * from seeds or from maps, has sheetPdf encode them in memory and replaces the target file last. A
 * refusal or a bad map therefore ends the run before the target is touched. The last entry of
 * files is the output and those before it are input maps, which is why the loops over files stop
 * at i + 1 < size().
 */
#include "SheetCommand.h"

#include "FileCommands.h"
#include "Generate.h"
#include "Maze.h"
#include "PictureFile.h"
#include "Sheet.h"

#include <QFile>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

/// A line for the sheet: control characters (a line break in a title, say) become blanks, and
/// the line may be cut at the end of any grapheme, so that "…" never splits a letter from its
/// accent or an emoji in two.
SheetText sheetText(QString text)
{
    // Done before the boundaries are sought, so that breaks and utf8 describe the same text.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    SheetText line;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // The finder counts UTF-16 units but breaks holds byte offsets into utf8, so each prefix is
    // encoded to measure it: "äb" has boundaries 1 and 2, stored as 2 and 3. The finder returns -1
    // past the end, which stops the loop.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        line.breaks.push_back(static_cast<std::size_t>(text.left(at).toUtf8().size()));
    line.utf8 = text.toStdString();
    return line;
}

/// Why the sheet must not be written to its name, if it must not: as render keeps what is not
/// a picture of its kind, and never writes over a map it reads.
std::optional<QString> refusalToWrite(const Invocation& invocation, const QString& sheetName)
{
    const std::string path = QFile::encodeName(sheetName).toStdString();
    if (pictureKindOf(path) != PictureKind::Pdf)
        return u"Blatt "_s + sheetName + u": sheet schreibt ein PDF-Dokument, der Name muss auf .pdf enden."_s;
    // Checked ahead of --force, which therefore lifts neither this rule nor the .pdf ending.
    for (qsizetype i = 0; i + 1 < invocation.files.size(); ++i)
        if (sameFile(invocation.files[i], sheetName))
            return u"Datei "_s + sheetName + u" ist die Karte selbst; das Blatt braucht einen anderen Namen."_s;
    if (invocation.force)
        return std::nullopt;
    const PictureSlot slot = pictureSlot(path, PictureKind::Pdf);
    // Whether the existing file is a PDF cannot be told here, so the message carries the cause
    // instead of calling it a foreign file.
    if (slot.state == PictureSlot::Unreadable)
        return SaveFailure{cannotCreate(sheetName),
                           QString::fromUtf8(unreadableSlotText(PictureKind::Pdf)) + u": "_s + causeText(slot.error)
                               + u"; sheet ersetzt sie nur mit --force"_s}
            .line();
    if (slot.state == PictureSlot::Taken)
        return u"Datei "_s + sheetName + u" ist kein PDF-Dokument; sheet ersetzt sie nur mit --force."_s;
    return std::nullopt;
}

SheetMaze numbered(Grid grid, CellBox box, int number, const QString& what)
{
    // The text is appended after arg() has run, so a map name containing "%1" is not taken for a
    // placeholder. Both captions share this beginning, which lets a reader match an answer to its
    // maze.
    const QString caption = u"Nr. %1 · "_s.arg(number) + what;
    return {std::move(grid), box, sheetText(caption), sheetText(caption + u" · Lösung"_s)};
}

std::vector<SheetMaze> generatedMazes(const Invocation& invocation, std::uint32_t first)
{
    const MazeBox box{0, 0, invocation.mazeWidth, invocation.mazeHeight};
    const MazeOptions options{invocation.algorithm, invocation.braid, false};
    std::vector<SheetMaze> mazes;
    mazes.reserve(static_cast<std::size_t>(invocation.count));
    for (int i = 0; i < invocation.count; ++i) {
        // Unsigned, so a seed past 4294967295 goes on at 0. With first 7 and count 3 the captions
        // run from "Nr. 1 · Startwert 7" to "Nr. 3 · Startwert 9".
        const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
        // A fresh state for each maze, so none depends on how many were made before it and its
        // printed seed is enough to start it again.
        RandomState random{seed};
        mazes.push_back(numbered(makeMaze(random, options, box), CellBox::sized(0, 0, box.width, box.height), i + 1,
                                 u"Startwert %1"_s.arg(seed)));
    }
    return mazes;
}

/// The given maps, each cropped to its open cells; the first that cannot be laid out ends it
/// with its message.
std::optional<QString> givenMazes(const Invocation& invocation, std::vector<SheetMaze>& mazes)
{
    for (qsizetype i = 0; i + 1 < invocation.files.size(); ++i) {
        const QString& name = invocation.files[i];
        LoadedMap map;
        if (const std::optional<ReadFailure> failure = loadMap(name, map))
            return failure->line();
        if (!map.notMap.isEmpty())
            return name + u": "_s + map.notMap;
        // Empty for a map of nothing but walls, which has no box to crop to.
        const std::optional<CellBox> box = openCellsBox(map.grid);
        if (!box)
            return name + u": nur Mauern, nichts zu zeichnen."_s;
        // Since a failure ends the loop, no number is skipped: Nr. 2 is the second map named. Maps
        // appended before a failure stay in mazes, and the caller discards them.
        mazes.push_back(numbered(map.grid, *box, static_cast<int>(i) + 1, name));
    }
    return std::nullopt;
}

} // namespace

int runSheet(const Invocation& invocation, Console& console)
{
    // Needs at least one name in files, as back() is undefined on an empty list.
    const QString& sheetName = invocation.files.back();
    // main checks only the file names for this, so the title has its own check.
    if (!isUtf8Name(invocation.title)) {
        console.err(u"Der Titel ist kein gültiges UTF-8."_s);
        return kExitFailed;
    }
    if (const std::optional<QString> refused = refusalToWrite(invocation, sheetName)) {
        console.err(*refused);
        return kExitFailed;
    }
    const bool given = invocation.files.size() > 1;
    // Given maps need no seed, so none is drawn for them.
    const std::uint32_t first = given ? 0 : firstSeed(invocation);
    std::vector<SheetMaze> mazes;
    if (!given)
        mazes = generatedMazes(invocation, first);
    else if (const std::optional<QString> error = givenMazes(invocation, mazes)) {
        console.err(*error);
        return kExitFailed;
    }
    const SheetLayout layout{invocation.perPage, sheetText(invocation.title),
                             invocation.colours ? SheetLook::Editor : SheetLook::BlackAndWhite, invocation.palette};
    const std::string pdf = sheetPdf(mazes, layout);
    releaseSheetFonts();
    // An empty string is how sheetPdf reports failure; the fonts are released before this test, so
    // on both outcomes.
    if (pdf.empty()) {
        console.err(u"Blatt "_s + sheetName + u" kann nicht als PDF kodiert werden."_s);
        return kExitFailed;
    }
    if (const std::optional<SaveFailure> failure = replaceFileAtomically(sheetName, pdf)) {
        console.err(failure->line());
        return kExitFailed;
    }
    const int pages = sheetPages(static_cast<int>(mazes.size()), invocation.perPage);
    // Each arg() fills the lowest marker left, so the order is count, seed, suffix. A seed given
    // by the user still passes an empty string, or "%3" would stay in the message; a drawn one
    // gives "4 Irrgärten mit den Startwerten ab 7 (zufällig)".
    QString what = given ? u"%1 %2"_s.arg(mazes.size()).arg(mazes.size() == 1 ? u"Karte"_s : u"Karten"_s)
                         : (mazes.size() == 1 ? u"%1 Irrgarten mit dem Startwert %2%3"_s
                                              : u"%1 Irrgärten mit den Startwerten ab %2%3"_s)
                               .arg(mazes.size())
                               .arg(first)
                               .arg(invocation.seed ? QString() : u" (zufällig)"_s);
    console.out(u"Blatt "_s + sheetName + u" geschrieben: "_s + what
                + u" auf %1 %2, danach ebenso viele mit den Lösungen."_s.arg(pages).arg(pages == 1 ? u"Seite"_s : u"Seiten"_s));
    return kExitOk;
}

} // namespace irrgarten::karte
