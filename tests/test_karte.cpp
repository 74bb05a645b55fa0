// irrgarten-karte as a user runs it: the built program in a process of its own.
#include "Figures.h"
#include "MapText.h"
#include "Maze.h"
#include "Palette.h"
#include "Route.h"
#include "EditorColours.h"
#include "Processes.h"
#include "Rasterised.h"
#include "TestBoards.h"
#include "TestFiles.h"
#include "TestMazes.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <array>
#include <functional>
#include <set>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace irrgarten;
using namespace irrgarten::testing;
using namespace Qt::StringLiterals;

// Runs the built command-line program in child processes and judges it by its exit status, both
// output streams and the files it leaves. karte() and karteBytes() start it, snapshot() shows that
// refused or read-only runs changed nothing, and the picture and PDF helpers read results back for
// comparison with boards the tests compute themselves. initTestCase() fills one shared folder of
// input maps and sets the distance that later table rows quote, so it has to run before them.
// Tests that write use temporary folders of their own.
Q_DECLARE_METATYPE(irrgarten::MazeOptions)
Q_DECLARE_METATYPE(irrgarten::Grid)
Q_DECLARE_METATYPE(irrgarten::CellBox)

namespace {

// Status -1 stands for a run that gave no exit code, so it can never be mistaken for the program's
// own 0, 1 or 2. Both streams are decoded as UTF-8, because the messages hold umlauts and
// typographic quotes.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

/// Runs the program in `folder`; a process that does not end within a minute fails the test.
Run karte(const QStringList& arguments, const QString& folder, std::function<void()> childSetup = {})
{
    // childSetup is handed on to runProcess and stays empty for most callers.
    // failedWriteKeepsTheOldFile uses it to set a file size limit that must hold for the program
    // and not for the test itself.
    const ProcessRun run = runProcess(QStringLiteral(IRRGARTEN_KARTE), arguments, folder, std::move(childSetup));
    return {run.status, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}




/// Runs the program with arguments given as bytes, which need not be UTF-8 (QProcess would
/// convert them): a shell hands each one over, written as octal escapes for its printf.
Run karteBytes(const QList<QByteArray>& arguments, const QString& folder)
{
    // "$0" is the program's path, passed as the argument after the command string. exec replaces
    // the shell with the program, so the exit code read below is the program's own and no shell
    // message gets between.
    QString command = u"exec \"$0\""_s;
    for (const QByteArray& argument : arguments) {
        QString octal;
        // The cast to unsigned char comes before the widening: where char is signed, byte 0xE4
        // would otherwise become a huge number. Three padded digits end each escape clearly, so
        // 'k' (107) becomes \153 and a digit that follows it is not swallowed.
        for (const char c : argument)
            octal += u"\\%1"_s.arg(uint(static_cast<unsigned char>(c)), 3, 8, QChar(u'0'));
        // The double quotes keep blanks and empty arguments as one argument each. Command
        // substitution drops line feeds at the end of its output, so an argument passed here must
        // not end in one; a line feed in the middle, as in "zwei\nzeilen.map", survives.
        command += u" \"$(printf '"_s + octal + u"')\""_s;
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(u"sh"_s, {u"-c"_s, command, QStringLiteral(IRRGARTEN_KARTE)});
    Run run;
    // A process that is still running after a minute, or that never started, leaves run at status
    // -1, and the caller's status comparison then fails.
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/// Everything in a folder, hidden files included: name, kind, size, time and, for regular
/// files up to 1 MiB, the content's hash. Equal snapshots mean nothing was written there.
QStringList snapshot(const QString& folder)
{
    // Each entry is one line of text, so two snapshots can be compared with QCOMPARE and a
    // difference is printed with the path in it.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        // lstat looks at the link itself and not at its target. The input folder holds links into
        // /proc, whose targets may change by themselves and would make equal folders look
        // different.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        // The time is taken down to the nanosecond, so a file rewritten with the same bytes is
        // still noticed, which size and hash alone would miss.
        QString entry = u"%1 %2 %3 %4.%5"_s.arg(path).arg(info.st_mode).arg(info.st_size).arg(info.st_mtim.tv_sec).arg(
            info.st_mtim.tv_nsec);
        // Just regular files are opened: reading the named pipe in the input folder would block,
        // as nobody writes to it. Beyond 1 MiB, as with the two 16 MiB maps, size and time have to
        // do, which keeps a snapshot quick.
        if (S_ISREG(info.st_mode) && info.st_size <= 1024 * 1024)
            entry += u' '
                     + QString::fromLatin1(QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex());
        entries.append(entry);
    }
    // QDirIterator promises no order, so without sorting two snapshots of an unchanged folder
    // could differ.
    entries.sort();
    return entries;
}

// The colour render gives the route in the standard palette. qRgb sets the alpha byte to 255, so
// code that compares it with masked colours has to mask this value as well.
constexpr QRgb kYellow = qRgb(255, 255, 0);

/// The colour of every cell of a picture, provided each cell is one solid square of cellSize
/// pixels; fails the test otherwise.
std::vector<QRgb> cellColours(const QImage& picture, int cellSize)
{
    std::vector<QRgb> colours;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // The checks sit in a lambda because QCOMPARE and QFAIL leave by a plain return, which a
    // function returning a vector cannot have. After a failure the vector is short or empty, so
    // callers must test QTest::currentTestFailed() before they index it.
    [&] {
        QCOMPARE(image.width(), 85 * cellSize);
        QCOMPARE(image.height(), 85 * cellSize);
        for (int i = 0; i < kCellCount; ++i) {
            const int left = columnOf(i) * cellSize;
            const int top = rowOf(i) * cellSize;
            // The top left pixel sets the colour that the rest of the square has to match. At 10
            // pixels per cell, cell 86 is checked from (10, 10) to (19, 19).
            const QRgb colour = image.pixel(left, top);
            for (int y = top; y < top + cellSize; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = left; x < left + cellSize; ++x)
                    if (line[x] != colour)
                        QFAIL(qPrintable(u"cell %1 is not solid at (%2, %3)"_s.arg(i).arg(x).arg(y)));
            }
            // The alpha byte is dropped, so the results compare with plain 0xRRGGBB numbers such
            // as those in renderDistances_data.
            colours.push_back(colour & 0xFFFFFFu);
        }
    }();
    return colours;
}

/// A fresh board with a few cells set: start 0 and goal 7224 unless told otherwise.
QByteArray boardText(const std::vector<std::pair<int, CellKind>>& cells, bool withStart = true, bool withGoal = true)
{
    // A new grid is all path cells, as the open-board rows rely on: with start and goal set, 7223
    // of its 7225 cells are left as paths.
    Grid grid;
    if (withStart)
        grid.setKind(0, CellKind::Start);
    if (withGoal)
        grid.setKind(kCellCount - 1, CellKind::Goal);
    // The given cells are set last and in order, so they win over the default start and goal. When
    // several starts or goals are set, the last line of each kind in the written text is the one
    // that is remembered.
    for (const auto& [index, kind] : cells)
        grid.setKind(index, kind);
    return mapBytes(grid);
}

/// The start of a JavaScript source map and of a GNU ld map, as their programs write them.
const QByteArray kSourceMap = R"({"version":3,"file":"app.js","sources":["../src/app.js"],"names":[],"mappings":"AAAA"})"
                              "\n";
// The first line is longer than the 40 characters a message quotes, so this text also exercises
// the cut after "refer".
const QByteArray kLinkerMap = "Archive member included to satisfy reference by file (symbol)\n\n"
                              "/usr/lib/x86_64-linux-gnu/libc_nonshared.a(atexit.oS)\n";

/// The page content of a PDF written by cairo, its first stream, inflated.
QByteArray pdfContent(const QByteArray& pdf)
{
    // The 7 is the length of "stream\n", so start points at the first compressed byte. The search
    // finds the opening keyword first, because the word "endstream" comes only after the data it
    // closes.
    const qsizetype start = pdf.indexOf("stream\n") + 7;
    const qsizetype end = pdf.indexOf("endstream", start);
    // qUncompress wants the size first; it grows its buffer when the guess is short.
    return qUncompress(QByteArray("\0\x10\0\0", 4) + pdf.mid(start, end - start));
}

/// What a poppler tool says of a file.
QString popplerSays(const QString& tool, const QString& file)
{
    // pdfimages extracts pictures unless it is told to list them, so it alone gets -list. Just the
    // standard output is returned; a tool that fails shows up as missing text in the caller's
    // check.
    const QStringList arguments = tool == u"pdfimages"_s ? QStringList{u"-list"_s, file} : QStringList{file};
    return QString::fromUtf8(runProcess(tool, arguments).out);
}

/// The centre of the first cell of that kind off the shortest route, in a picture at 10 pixels
/// per cell.
QPoint cellCentre(const Grid& grid, CellKind kind)
{
    // Route cells are left out because the pictures are drawn with --solution, where they carry
    // the route's colour and not that of their kind. Without a route the list is empty and the
    // first cell of the kind is taken.
    const std::vector<int> route = routeBetween(grid, grid.StartIndex(), grid.GoalIndex()).value_or(std::vector<int>{});
    for (int i = 0; i < kCellCount; ++i)
        if (grid.kind(i) == kind && std::find(route.begin(), route.end(), i) == route.end())
            return {columnOf(i) * 10 + 5, rowOf(i) * 10 + 5};
    // With no such cell the result is (0, 0), a pixel of cell 0, so callers need a board that has
    // a cell of the kind off its route. The generated maze has walls and dead ends and satisfies
    // this.
    return {};
}

/// The text poppler reads off one page of a PDF.
QString pageText(const QString& pdf, int page)
{
    // First and last page are the same number, which limits the text to one page; the final "-"
    // sends it to standard output instead of a file.
    const QString n = QString::number(page);
    return QString::fromUtf8(runProcess(u"pdftotext"_s, {u"-f"_s, n, u"-l"_s, n, pdf, u"-"_s}).out);
}

/// How many pages a PDF has by pdfinfo, and whether they are A4 portrait; -1 when it cannot tell.
int a4Pages(const QString& pdf)
{
    const QString info = popplerSays(u"pdfinfo"_s, pdf);
    const QRegularExpressionMatch pages = QRegularExpression(u"\\nPages: +(\\d+)\\n"_s).match(info);
    // A count without the A4 size line is not enough: -1 is returned for either lack, and as no
    // expected page count is negative, one QCOMPARE in the caller covers both.
    if (!pages.hasMatch() || !info.contains(QRegularExpression(u"\\nPage size: +595.276 x 841.89 pts \\(A4\\)\\n"_s)))
        return -1;
    return pages.captured(1).toInt();
}

/// A maze drawn alone on a sheet's page (one to a page), as poppler draws it at 72 dpi: its
/// ring of walls found from the page's middle, the cells read at a point near each one's top
/// left corner (clear of the start's ring, the goal's cross and the route's dots) and at its
/// centre, 0 black to 255 white.
struct PageMaze {
    // cell is a fraction of pixels and not a whole number, because the maze is scaled to fit the
    // page. Both vectors run row by row over the box plus one ring cell on each side, the order
    // comparePageMaze takes apart again.
    QRect frame;
    double cell = 0;
    std::vector<int> corner; ///< grey of each cell of the ring box, row by row
    std::vector<int> centre;
};

PageMaze readPageMaze(const QString& pdf, int page, int ringWidth, int ringHeight)
{
    PageMaze found;
    // At 72 dpi one PDF point becomes one pixel. A picture that cannot be made gives back the
    // empty PageMaze, whose cell size 0 fails the caller's check that cells are wider than 10
    // pixels.
    const QImage image = rasterised(pdf, page, 72);
    if (image.isNull())
        return found;
    const int middle = image.width() / 2;
    // The scan starts 100 pixels down so that dark letters of the heading in the middle of the
    // page are not taken for the ring. The first pixel at grey 100 or darker is then the top of
    // the upper wall.
    int top = 100;
    while (top < image.height() && qGray(image.pixel(middle, top)) > 100)
        ++top;
    // Two pixels below the edge the row lies inside the upper wall, clear of its smoothed border.
    // That wall has no gap, so walking out from the middle while the pixels stay dark finds both
    // outer edges.
    int left = middle, right = middle;
    while (left > 0 && qGray(image.pixel(left - 1, top + 2)) < 128)
        --left;
    while (right + 1 < image.width() && qGray(image.pixel(right + 1, top + 2)) < 128)
        ++right;
    // The ring's width in cells is known, so the cell size follows by division: 450 dark pixels
    // across a ring of 9 cells, a box of 7, would give 50 pixels per cell. The height is computed
    // and not measured.
    found.cell = double(right - left + 1) / ringWidth;
    found.frame = QRect(left, top, right - left + 1, int(std::lround(found.cell * ringHeight)));
    for (int r = 0; r < ringHeight; ++r)
        for (int c = 0; c < ringWidth; ++c) {
            // dx and dy are shares of a cell, so 0.5 is its middle and 0.15 a point near the upper
            // left corner. Reading the corner apart from the middle separates the cell's own
            // colour from the mark drawn in it.
            const auto at = [&](double dx, double dy) {
                return qGray(image.pixel(int(left + (c + dx) * found.cell), int(top + (r + dy) * found.cell)));
            };
            found.corner.push_back(at(0.15, 0.15));
            found.centre.push_back(at(0.5, 0.5));
        }
    return found;
}

/// Compares a page's maze with the board's box, the ring of walls around it included: walls
/// black, everything else white; on an answer page the route's cells black at their centres
/// (a dot) and the other open cells white.
void comparePageMaze(const PageMaze& page, const Grid& grid, CellBox box, bool answers)
{
    // The route is computed here from the board, not read from the page. On a question page it
    // stays empty, so a dot printed there by mistake fails as a dark centre.
    const RouteEnds ends = endsAsSaved(grid);
    const std::vector<int> route = answers ? shortestRoute(grid, ends.start, ends.goal) : std::vector<int>{};
    // Two columns more than the box, one for the ring on each side, and this has to agree with the
    // ringWidth that readPageMaze was given. An empty PageMaze fails the size comparison right
    // after.
    const int ringWidth = box.columns() + 2;
    QCOMPARE(int(page.corner.size()), ringWidth * (box.rows() + 2));
    for (std::size_t i = 0; i < page.corner.size(); ++i) {
        // Index 0 is the ring's upper left corner, one row and one column before the box. For a
        // box at the board's corner that is row -1, column -1, which lies off the board and counts
        // as wall.
        const int row = box.top - 1 + int(i) / ringWidth, column = box.left - 1 + int(i) % ringWidth;
        // This test has to come before grid.kind() in the chain below. At column -1 the computed
        // cell number would belong to the end of the row above, and at row -1 it would be
        // negative; short-circuit evaluation keeps both from being looked up.
        const bool onBoard = row >= 0 && row < 85 && column >= 0 && column < 85;
        const int cell = row * 85 + column;
        const bool wall = !onBoard || !(row >= box.top && row < box.top + box.rows() && column >= box.left
                                        && column < box.left + box.columns())
                          || grid.kind(cell) == CellKind::Wall;
        const QString where = u"row %1, column %2"_s.arg(row + 1).arg(column + 1);
        // The limits 60 and 200 leave a wide band between black and white, so slight smoothing at
        // the sampled point passes while a cell of the wrong kind does not.
        QVERIFY2(wall ? page.corner[i] < 60 : page.corner[i] > 200, qPrintable(where));
        // Start and goal carry a ring and a cross, so their centres are neither reliably dark nor
        // light. Walls have no mark and were settled by the corner point.
        if (wall || cell == ends.start || cell == ends.goal)
            continue;
        const bool onRoute = std::find(route.begin(), route.end(), cell) != route.end();
        // On an answer page a route cell has a dark dot at its centre but was just found light at
        // its corner, so a cell filled black altogether would not pass as part of the route.
        QVERIFY2(onRoute ? page.centre[i] < 60 : page.centre[i] > 200, qPrintable(where));
    }
}

constexpr qint64 kTooLarge = 16777217; // 16 MiB + 1: the first size Open refuses
// Exactly 16 × 1024 × 1024 bytes, the last size that is still opened. Together with kTooLarge it
// pins the limit from both sides.
constexpr qint64 kLargest = 16777216;

} // namespace

class TestKarte : public QObject {
    Q_OBJECT

    QTemporaryDir mInputs; ///< the maps every row of the tables reads, never written by the program
    // Steps from start to goal in the maze of seed 1. The data functions quote it in expected
    // sentences, which works because Qt Test runs initTestCase() before them.
    int mMazeDistance = 0;

    // Builds the full path of an input. Tests that run inside the input folder use bare names
    // instead, since the program repeats a name in its messages just as it was given.
    QString input(const QString& name) const { return mInputs.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(mInputs.isValid());
        const Grid maze = mazeOfSeed(1);
        mMazeDistance = routeSteps(maze, 0, kCellCount - 1).value_or(-1);
        // 168 is 84 + 84, the steps between opposite corners when no wall is in the way. A longer
        // distance proves that the walls force a detour, so a program that ignored them would
        // report a different number. It also rejects the -1 of an unsolvable maze.
        QVERIFY(mMazeDistance > 168);
        QVERIFY(writeBytes(input(u"loesbar.map"_s), mapBytes(maze)));
        // The same solvable maze under names that look like options or like standard input, so any
        // difference in the outcome comes from how the name is treated and not from the map.
        QVERIFY(writeBytes(input(u"-strich.map"_s), mapBytes(maze)));
        QVERIFY(writeBytes(input(u"-"_s), mapBytes(maze)));
        // Start 0 and goal 1 are neighbours, the shortest distance there is. The singular "1
        // Schritt" in the expected sentence depends on it.
        QVERIFY(writeBytes(input(u"nah.map"_s), boardText({{1, CellKind::Goal}}, true, false)));
        QVERIFY(writeBytes(input(u"ohneziel.map"_s), boardText({}, true, false)));
        QVERIFY(writeBytes(input(u"ohnestart.map"_s), boardText({}, false, true)));
        QVERIFY(writeBytes(input(u"leer.map"_s), QByteArray()));
        QVERIFY(writeBytes(input(u"ohnebeide.map"_s), boardText({}, false, false)));
        // Files of other programs that end in .map: no map, however they are named.
        QVERIFY(writeBytes(input(u"quelle.js.map"_s), kSourceMap));
        QVERIFY(writeBytes(input(u"linker.map"_s), kLinkerMap));
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end. The literal is split after \x7f since the E of ELF is a hexadecimal digit and would
        // be read as part of the escape.
        QVERIFY(writeBytes(input(u"programm"_s), QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0", 12)));
        // Cell 0 is a corner with just two neighbours, 1 and 85, so these two walls are enough to
        // shut the start in.
        QVERIFY(writeBytes(input(u"mauer.map"_s), boardText({{1, CellKind::Wall}, {85, CellKind::Wall}})));
        QVERIFY(QDir(mInputs.path()).mkdir(u"ordner"_s));
        // Nobody ever writes to this pipe, so a program that opened it for reading in the ordinary
        // way would hang and fail by the time limit instead of reporting its kind.
        QCOMPARE(::mkfifo(QFile::encodeName(input(u"fifo"_s)).constData(), 0644), 0);
        // Pictures' names in front of files of /proc, for the kinds by their endings.
        QVERIFY(QFile::link(u"/proc/version"_s, input(u"version.pdf"_s)));
        // The link's name gives the picture kind while its target can be opened but not read at
        // address 0. That lets a row reach the read error on the way to an SVG.
        QVERIFY(QFile::link(u"/proc/self/mem"_s, input(u"speicher.svg"_s)));

        QFile large(input(u"gross.map"_s));
        // resize() gives the file its length without writing the bytes, which the file system may
        // store as a hole.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(kTooLarge));
        // The largest file Open takes: a map, then zero bytes, which end its text.
        QFile largest(input(u"grenze.map"_s));
        QVERIFY(largest.open(QIODevice::WriteOnly));
        // The written count is compared with kMapBytes, so the file is known to start with a
        // complete saved map before the zeros are appended to it.
        QCOMPARE(largest.write(mapBytes(maze)), qint64(kMapBytes));
        QVERIFY(largest.resize(kLargest));
    }

    // Every row reads only: whatever the outcome, the folder of maps is left exactly as it was.
    void exitStatusAndMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a line the standard output must hold, or empty
        QTest::addColumn<QString>("err"); // a line the standard error must hold, or empty

        // An empty out or err means that the stream is not searched for a line, not that it has to
        // be empty. Rows that leave both empty, such as "solvable and not", test the exit status,
        // though the test still checks which stream was used.
        const auto row = [](const char* name, QStringList arguments, int status, QString out, QString err = {}) {
            QTest::newRow(name) << arguments << status << out << err;
        };
        const QString tail = u"; Datei genau so, wie der Editor sie speichert."_s;
        // The figures each line carries before that (checked against a plain count by hand).
        const QString maze = u"; 3697 offene Felder in 1 Gebiet, 3697 vom Start erreichbar, das weiteste 372 "
                             u"Schritte vom Start; 530 Sackgassen, 390 Abzweigungen, 69 Kreuzungen, 0 Schleifen; "
                             u"auf dem Weg 78 Richtungswechsel, 68 Entscheidungen; Zufallsweg: 858464 Schritte im "
                             u"Mittel, Umwege: 2648 Schritte"_s;
        const QString open = u"; 7225 offene Felder in 1 Gebiet"_s;
        // These follow from an open board of 85 × 85 cells: 4 × 83 = 332 edge cells without the
        // corners have three neighbours and 83 × 83 = 6889 inner cells have four. With 14280
        // neighbouring pairs the loops are 14280 - 7225 + 1 = 7056.
        const QString openCounts = u"; 0 Sackgassen, 332 Abzweigungen, 6889 Kreuzungen, 7056 Schleifen"_s;
        // The farthest cell from the start in one corner is the opposite corner, 84 + 84 = 168
        // steps away, on a board without walls.
        const QString openReach = u", 7225 vom Start erreichbar, das weiteste 168 Schritte vom Start"_s;
        const QString noHelp = u"Mehr mit: irrgarten-karte --help"_s;

        row("solvable", {u"check"_s, u"loesbar.map"_s}, 0,
            u"loesbar.map: lösbar, %1 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)"_s.arg(
                mMazeDistance) + maze + tail);
        row("one step", {u"check"_s, u"nah.map"_s}, 0,
            u"nah.map: lösbar, 1 Schritt vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 1, Spalte 2)"_s + open
                + openReach + openCounts
                + u"; auf dem Weg 0 Richtungswechsel, 1 Entscheidung; Zufallsweg: 5646 Schritte im Mittel, Umwege: "
                  u"1 Schritt"_s
                + tail);
        row("no goal", {u"check"_s, u"ohneziel.map"_s}, 1,
            u"ohneziel.map: nicht lösbar: kein Ziel, Start in Zeile 1, Spalte 1"_s + open + openReach + openCounts
                + tail);
        // Without a start nothing can be reached from it, so this row expects the counts of the
        // board but leaves out openReach; the row without a goal keeps it.
        row("no start", {u"check"_s, u"ohnestart.map"_s}, 1,
            u"ohnestart.map: nicht lösbar: kein Start, Ziel in Zeile 85, Spalte 85"_s + open + openCounts + tail);
        row("neither start nor goal", {u"check"_s, u"ohnebeide.map"_s}, 1,
            u"ohnebeide.map: nicht lösbar: weder Start noch Ziel"_s + open + openCounts + tail);
        // A map is a file whose first line is one map digit; other files are named, not checked.
        row("empty file", {u"check"_s, u"leer.map"_s}, 2, u"leer.map: keine Irrgarten-Karte: die Datei ist leer."_s);
        row("a source map", {u"check"_s, u"quelle.js.map"_s}, 2,
            u"quelle.js.map: keine Irrgarten-Karte: Zeile 1 ist „{\"version\":3,\"file\":\"app.js\",\"sources\":[…“."_s);
        // One name that is no map sets the status to 2 for the whole run, although the maps before
        // and after it are still checked.
        row("a linker map, among maps", {u"check"_s, u"loesbar.map"_s, u"linker.map"_s, u"mauer.map"_s}, 2,
            u"linker.map: keine Irrgarten-Karte: Zeile 1 ist „Archive member included to satisfy refer…“."_s);
        // Control bytes come out as \xHH. The zero bytes after \x01 do not appear, because a zero
        // byte ends the text and with it the first line.
        row("a program", {u"check"_s, u"programm"_s}, 2,
            u"programm: keine Irrgarten-Karte: Zeile 1 ist „\\x7fELF\\x02\\x01\\x01“."_s);
        // The two walls take six neighbouring pairs away: 14274 - 7223 cells + 2 areas gives the
        // 7053 loops. The shut-in start counts as an area of its own with no neighbours, and so
        // not as a dead end.
        row("walled in", {u"check"_s, u"mauer.map"_s}, 1,
            u"mauer.map: nicht lösbar: Mauern trennen Start (Zeile 1, Spalte 1) und Ziel (Zeile 85, Spalte 85); "
            u"7223 offene Felder in 2 Gebieten, 1 vom Start erreichbar, das weiteste 0 Schritte vom Start; "
            u"0 Sackgassen, 328 Abzweigungen, 6888 Kreuzungen, 7053 Schleifen"_s + tail);
        // Status 1 for one unsolvable map wins over the solvable ones around it, even though the
        // last map checked is solvable. A program that kept just the last result would return 0
        // here.
        row("solvable and not", {u"check"_s, u"loesbar.map"_s, u"mauer.map"_s, u"nah.map"_s}, 1, {});
        // What cannot be read is named once, with the cause in the writer's words.
        row("missing file", {u"check"_s, u"fehlt.map"_s}, 2, u"fehlt.map: nicht lesbar: Die Datei fehlt (ENOENT)."_s);
        row("missing folder on the way", {u"check"_s, u"fehlt/karte.map"_s}, 2,
            u"fehlt/karte.map: nicht lesbar: Die Datei fehlt (ENOENT)."_s);
        row("a file on the way", {u"check"_s, u"loesbar.map/karte.map"_s}, 2,
            u"loesbar.map/karte.map: nicht lesbar: Ein Teil des Pfads ist kein Ordner (ENOTDIR)."_s);
        // The line still begins with the name, which is empty, so it starts at the colon.
        row("empty name", {u"check"_s, QString()}, 2, u": nicht lesbar: Der Name ist leer."_s);
        // The keys stand in alphabetical order because that is how a QJsonObject keeps them. The
        // line is compared as text here, so a new key has to be added at its alphabetical place;
        // checkJson compares parsed objects and does not depend on the order.
        row("empty name among maps, as JSON", {u"check"_s, u"--json"_s, u"loesbar.map"_s, QString(), u"nah.map"_s}, 2,
            u"{\"analysis\":null,\"canonical\":false,\"cells\":null,\"distance\":null,\"error\":\"Der Name ist "
            u"leer.\",\"file\":\"\",\"goal\":null,\"map\":null,\"readable\":false,\"start\":null}"_s);
        // The map after the missing one must still get its full line, so the expected text belongs
        // to the last of the three names and not to the one that sets the status.
        row("unreadable wins over unsolvable", {u"check"_s, u"mauer.map"_s, u"fehlt.map"_s, u"loesbar.map"_s}, 2,
            u"loesbar.map: lösbar, %1 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)"_s.arg(
                mMazeDistance) + maze + tail);
        // The same mixture as before with the missing file in front, so the result cannot depend
        // on which of the two troubles comes first.
        row("unreadable first", {u"check"_s, u"fehlt.map"_s, u"mauer.map"_s}, 2, {});
        row("directory", {u"check"_s, u"ordner"_s}, 2, u"ordner: nicht lesbar: Der Name ist ein Ordner (EISDIR)."_s);
        row("named pipe", {u"check"_s, u"fifo"_s}, 2, u"fifo: nicht lesbar: Der Name gehört keiner gewöhnlichen Datei."_s);
        // An option counts only under its exact name, and the first wrong argument is the one named.
        row("one dash is not two", {u"check"_s, u"-json"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „-json“ für check."_s);
        // Both values are out of range. The message has to follow the order on the command line,
        // whereas an implementation that read its options in a fixed order could name the cell
        // size.
        row("the first wrong argument is named",
            {u"render"_s, u"--size=x"_s, u"--cell-size=0"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Ungültige Bildgröße „x“: erlaubt sind ganze Zahlen von 1 bis 4294967295 (Pixel Breite)."_s);
        row("an unknown option before a wrong value",
            {u"render"_s, u"--bogus"_s, u"--cell-size=0"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--bogus“ für render."_s);
        row("a switch with a value before an unknown option",
            {u"generate"_s, u"--force=ja"_s, u"-x"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Die Option --force nimmt keinen Wert."_s);
        // The value of an option is the next argument, whatever it looks like.
        row("a value that looks like an option", {u"generate"_s, u"--seed"_s, u"--force"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „--force“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // Entry 187 is an unknown option and entry 251 a wrong use of a known one, both far into a
        // long list. None of the other names exists, yet the command line is refused as a whole
        // before a file is looked for.
        QStringList manyNames{u"check"_s};
        for (int i = 0; i < 300; ++i)
            manyNames << (i == 187 ? u"-x"_s : i == 251 ? u"--json=1"_s : u"karte%1.map"_s.arg(i));
        row("the first wrong one among many names", manyNames, 2, {},
            u"irrgarten-karte: Unbekannte Option „-x“ für check."_s);
        row("16 MiB + 1", {u"check"_s, u"gross.map"_s}, 2, u"gross.map: nicht lesbar: Text überschreitet Memo-Kapazität."_s);
        // The map is accepted and its figures match the plain maze, as the zero bytes end the
        // text. The closing words differ from tail, since a file with that padding is not what
        // Save would write.
        row("16 MiB exactly", {u"check"_s, u"grenze.map"_s}, 0,
            u"grenze.map: lösbar, %1 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)"_s.arg(
                mMazeDistance) + maze + u"; Datei nicht genau so, wie der Editor sie speichern würde."_s);
        // After "--" the leading dash is part of a name. Without it, -strich.map would have to be
        // refused as an unknown option.
        row("name after --", {u"check"_s, u"--"_s, u"-strich.map"_s}, 0, {});
        // "-" is a file of that name, as for every other name: maps are read from files only.
        row("a map named -", {u"check"_s, u"-"_s}, 0,
            u"-: lösbar, %1 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)"_s.arg(mMazeDistance)
                + maze + tail);
        row("--help after -- is a name", {u"check"_s, u"--"_s, u"--help"_s}, 2,
            u"--help: nicht lesbar: Die Datei fehlt (ENOENT)."_s);
        // Options are recognised after names too, as long as no "--" has come before them.
        row("option after the names", {u"check"_s, u"loesbar.map"_s, u"--json"_s}, 0, {});

        row("render a directory", {u"render"_s, u"ordner"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Datei ordner kann nicht geöffnet werden. Der Name ist ein Ordner (EISDIR)."_s);
        row("render a named pipe", {u"render"_s, u"fifo"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Datei fifo kann nicht geöffnet werden. Der Name gehört keiner gewöhnlichen Datei."_s);
        row("render a map of an empty name", {u"render"_s, QString(), u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Datei kann nicht geöffnet werden. Der Name ist leer."_s);
        row("render to an empty name", {u"render"_s, u"loesbar.map"_s, QString()}, 2, {},
            u"irrgarten-karte: Datei kann nicht erstellt werden. Der Name ist leer."_s);
        // --force lifts the question of what may be replaced. It cannot supply a missing name, so
        // the message is the same as without it.
        row("render to an empty name, forced", {u"render"_s, u"--force"_s, u"loesbar.map"_s, QString()}, 2, {},
            u"irrgarten-karte: Datei kann nicht erstellt werden. Der Name ist leer."_s);
        row("render 16 MiB + 1", {u"render"_s, u"gross.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Text überschreitet Memo-Kapazität."_s);
        row("render a missing map", {u"render"_s, u"--solution"_s, u"fehlt.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Datei fehlt.map kann nicht geöffnet werden. Die Datei fehlt (ENOENT)."_s);
        row("cell size 0", {u"render"_s, u"--cell-size"_s, u"0"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Ungültige Feldgröße „0“: erlaubt sind ganze Zahlen von 1 bis 64 (Pixel je Feld)."_s);
        row("cell size 65", {u"render"_s, u"--cell-size=65"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Ungültige Feldgröße „65“: erlaubt sind ganze Zahlen von 1 bis 64 (Pixel je Feld)."_s);
        // "1e1" would be 10 to a parser of floating-point numbers, which lies within the range.
        // Just decimal digits are accepted, so it is refused.
        row("cell size not a number", {u"render"_s, u"--cell-size"_s, u"1e1"_s, u"loesbar.map"_s, u"bild.png"_s}, 2,
            {}, u"irrgarten-karte: Ungültige Feldgröße „1e1“: erlaubt sind ganze Zahlen von 1 bis 64 (Pixel je Feld)."_s);
        row("cell size missing", {u"render"_s, u"loesbar.map"_s, u"bild.png"_s, u"--cell-size"_s}, 2, {},
            u"irrgarten-karte: Nach --cell-size fehlt die Feldgröße: erlaubt sind ganze Zahlen von 1 bis 64 (Pixel je Feld)."_s);
        row("picture in a missing folder", {u"render"_s, u"loesbar.map"_s, u"fehlt/bild.png"_s}, 2, {},
            u"irrgarten-karte: Datei fehlt/bild.png kann nicht erstellt werden. Der Ordner fehlt (ENOENT)."_s);
        row("picture onto a folder", {u"render"_s, u"loesbar.map"_s, u"ordner"_s}, 2, {},
            u"irrgarten-karte: Datei ordner kann nicht erstellt werden. Der Name ist ein Ordner (EISDIR)."_s);
        // The name is spelt differently from the map's, so a comparison of the two strings would
        // miss it. The check has to recognise that both lead to the same file, or the map would be
        // overwritten by its own picture.
        row("picture onto its own map", {u"render"_s, u"loesbar.map"_s, u"./loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Datei ./loesbar.map ist die Karte selbst; das Bild braucht einen anderen Namen."_s);
        // --force replaces what is not a picture, never the map being drawn.
        row("picture onto its own map, forced", {u"render"_s, u"--force"_s, u"loesbar.map"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Datei loesbar.map ist die Karte selbst; das Bild braucht einen anderen Namen."_s);
        row("picture onto its own map through ./, forced",
            {u"render"_s, u"loesbar.map"_s, u"./loesbar.map"_s, u"--force"_s}, 2, {},
            u"irrgarten-karte: Datei ./loesbar.map ist die Karte selbst; das Bild braucht einen anderen Namen."_s);
        // What is no map is not drawn, not even with --force: a thumbnailer gets no picture.
        row("render a source map", {u"render"_s, u"quelle.js.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: quelle.js.map: keine Irrgarten-Karte: Zeile 1 ist „{\"version\":3,\"file\":\"app.js\",\"sources\":[…“."_s);
        row("render a linker map, forced", {u"render"_s, u"--force"_s, u"--size=128"_s, u"linker.map"_s, u"bild.png"_s},
            2, {}, u"irrgarten-karte: linker.map: keine Irrgarten-Karte: Zeile 1 ist „Archive member included to satisfy refer…“."_s);
        row("render an empty file", {u"render"_s, u"leer.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: leer.map: keine Irrgarten-Karte: die Datei ist leer."_s);
        // Empty is what reading gives: a file of /proc has size 0 and yet holds text...
        row("picture onto a file of /proc", {u"render"_s, u"loesbar.map"_s, u"/proc/version"_s}, 2, {},
            u"irrgarten-karte: Datei /proc/version ist kein PNG-Bild; render ersetzt sie nur mit --force."_s);
        // ...and one that cannot be read may be anything (the program's own memory at address 0).
        row("picture onto a file that cannot be read", {u"render"_s, u"loesbar.map"_s, u"/proc/self/mem"_s}, 2, {},
            u"irrgarten-karte: Datei /proc/self/mem kann nicht erstellt werden. Ob sie leer oder ein PNG-Bild ist, "
            u"lässt sich nicht lesen: Ein- oder Ausgabefehler des Datenträgers (EIO); render ersetzt sie nur mit --force."_s);
        row("a PDF onto a file of /proc", {u"render"_s, u"loesbar.map"_s, u"version.pdf"_s}, 2, {},
            u"irrgarten-karte: Datei version.pdf ist kein PDF-Dokument; render ersetzt sie nur mit --force."_s);
        row("an SVG onto a file that cannot be read", {u"render"_s, u"loesbar.map"_s, u"speicher.svg"_s}, 2, {},
            u"irrgarten-karte: Datei speicher.svg kann nicht erstellt werden. Ob sie leer oder ein SVG-Bild ist, "
            u"lässt sich nicht lesen: Ein- oder Ausgabefehler des Datenträgers (EIO); render ersetzt sie nur mit --force."_s);
        row("render one name", {u"render"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: render braucht genau zwei Namen, KARTE und BILD.png, nicht 1."_s);
        row("render three names", {u"render"_s, u"loesbar.map"_s, u"bild.png"_s, u"c.png"_s}, 2, {},
            u"irrgarten-karte: render braucht genau zwei Namen, KARTE und BILD.png, nicht 3."_s);
        row("picture size 0", {u"render"_s, u"--size"_s, u"0"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Ungültige Bildgröße „0“: erlaubt sind ganze Zahlen von 1 bis 4294967295 (Pixel Breite)."_s);
        row("picture size missing", {u"render"_s, u"loesbar.map"_s, u"bild.png"_s, u"--size"_s}, 2, {},
            u"irrgarten-karte: Nach --size fehlt die Bildgröße: erlaubt sind ganze Zahlen von 1 bis 4294967295 (Pixel Breite)."_s);
        // Each value is valid by itself, so the message can only come from the two options being
        // given together.
        row("picture size and cell size", {u"render"_s, u"--size=256"_s, u"--cell-size=3"_s, u"loesbar.map"_s,
                                           u"bild.png"_s}, 2, {},
            u"irrgarten-karte: --cell-size und --size schließen einander aus."_s);

        // One more than 4294967295, the largest 32-bit value; a parser that let it wrap round
        // would take it for seed 0.
        row("seed too large", {u"generate"_s, u"--seed"_s, u"4294967296"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „4294967296“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // Leading zeros change no range: past it stays past it, however many zeros come first.
        const QString zeros(30, u'0');
        row("seed too large after zeros", {u"generate"_s, u"--seed"_s, zeros + u"4294967296"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „"_s + zeros
                + u"4294967296“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // This is 2 to the power of 64. Arithmetic in 64 bits would wrap to 0 and accept it, so
        // the digits have to be tested for overflow while they are read, and the zeros in front
        // must not count as digits of size.
        row("seed beyond 64 bits after zeros", {u"generate"_s, u"--seed="_s + zeros + u"18446744073709551616"_s,
                                                u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „"_s + zeros
                + u"18446744073709551616“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // The length is chosen to pass any fixed digit buffer while staying below what Linux
        // allows for one argument. The message has to repeat the value in full, not cut short.
        const QString huge(100000, u'9');
        row("a seed of 100000 digits", {u"generate"_s, u"--seed"_s, huge, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „"_s + huge + u"“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // Thirty zeros are the number 0, below the least cell size of 1. They are refused for
        // their value and not for their length, which renderPixels confirms with zeros in front of
        // a 3.
        row("cell size of zeros", {u"render"_s, u"--cell-size"_s, zeros, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Ungültige Feldgröße „"_s + zeros + u"“: erlaubt sind ganze Zahlen von 1 bis 64 (Pixel je Feld)."_s);
        row("cell size 65 after zeros", {u"render"_s, u"--cell-size="_s + zeros + u"65"_s, u"loesbar.map"_s, u"bild.png"_s},
            2, {}, u"irrgarten-karte: Ungültige Feldgröße „"_s + zeros
                       + u"65“: erlaubt sind ganze Zahlen von 1 bis 64 (Pixel je Feld)."_s);
        row("picture size of zeros", {u"render"_s, u"--size="_s + zeros, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Ungültige Bildgröße „"_s + zeros
                + u"“: erlaubt sind ganze Zahlen von 1 bis 4294967295 (Pixel Breite)."_s);
        row("braid 101 after zeros", {u"generate"_s, u"--braid"_s, zeros + u"101"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Anteil „"_s + zeros
                + u"101“: erlaubt sind ganze Zahlen von 0 bis 100 (Prozent der Sackgassen)."_s);
        row("negative seed", {u"generate"_s, u"--seed=-1"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „-1“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // Signs and blanks are refused although common number parsers skip them, so what is
        // accepted is exactly a run of digits. The two rows with blanks cover either side of the
        // number.
        row("seed with a plus", {u"generate"_s, u"--seed=+5"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „+5“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        row("seed after a blank", {u"generate"_s, u"--seed"_s, u" 5"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „ 5“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        row("seed before a blank", {u"generate"_s, u"--seed"_s, u"5 "_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „5 “: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        row("seed for check", {u"check"_s, u"--seed"_s, u"5"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--seed“ für check."_s);
        // The message comes even though the seed is fine, and the snapshot taken by the test shows
        // that the existing map kept its bytes and its time.
        row("generate over a map", {u"generate"_s, u"--seed"_s, u"5"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Datei loesbar.map gibt es schon; mit --force wird sie ersetzt."_s);
        row("generate over a folder", {u"generate"_s, u"ordner"_s}, 2, {},
            u"irrgarten-karte: Ordner ordner gibt es schon; eine Karte kann ihn nicht ersetzen."_s);
        // With --force the question whether the target exists is passed over, so the failure comes
        // from creating the file and its wording differs from the row before.
        row("generate onto a folder, forced", {u"generate"_s, u"--force"_s, u"ordner"_s}, 2, {},
            u"irrgarten-karte: Datei ordner kann nicht erstellt werden. Der Name ist ein Ordner (EISDIR)."_s);
        row("generate to an empty name", {u"generate"_s, QString()}, 2, {},
            u"irrgarten-karte: Datei kann nicht erstellt werden. Der Name ist leer."_s);
        row("generate into a missing folder", {u"generate"_s, u"fehlt/neu.map"_s}, 2, {},
            u"irrgarten-karte: Datei fehlt/neu.map kann nicht erstellt werden. Der Ordner fehlt (ENOENT)."_s);
        row("switch with a value", {u"generate"_s, u"--force=ja"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Die Option --force nimmt keinen Wert."_s);
        const QString algorithms = u": erlaubt sind wilson, backtracker, prim, kruskal, division und binarytree."_s;
        row("unknown algorithm", {u"generate"_s, u"--algorithm"_s, u"eller"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Unbekanntes Verfahren „eller“"_s + algorithms);
        row("algorithm named in capitals", {u"generate"_s, u"--algorithm=Wilson"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Unbekanntes Verfahren „Wilson“"_s + algorithms);
        row("algorithm missing", {u"generate"_s, u"neu.map"_s, u"--algorithm"_s}, 2, {},
            u"irrgarten-karte: Nach --algorithm fehlt das Verfahren"_s + algorithms);
        row("an option where the algorithm is due", {u"generate"_s, u"--algorithm"_s, u"--force"_s, u"neu.map"_s},
            2, {}, u"irrgarten-karte: Unbekanntes Verfahren „--force“"_s + algorithms);
        // This row and the next hold the same two mistakes in opposite order. Each time the one
        // further left is named, so neither option has a fixed precedence.
        row("a wrong algorithm before a wrong seed",
            {u"generate"_s, u"--algorithm=x"_s, u"--seed=-1"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Unbekanntes Verfahren „x“"_s + algorithms);
        row("a wrong seed before a wrong algorithm",
            {u"generate"_s, u"--seed=-1"_s, u"--algorithm"_s, u"x"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Startwert „-1“: erlaubt sind ganze Zahlen von 0 bis 4294967295."_s);
        // --algorithm uses up "prim" as its value, so the next argument judged is --bogus. Had the
        // value been left in place, it would count as a second file name.
        row("an algorithm before an unknown option",
            {u"generate"_s, u"--algorithm"_s, u"prim"_s, u"--bogus"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--bogus“ für generate."_s);
        row("algorithm for render", {u"render"_s, u"--algorithm"_s, u"prim"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--algorithm“ für render."_s);
        const QString percent = u": erlaubt sind ganze Zahlen von 0 bis 100 (Prozent der Sackgassen)."_s;
        row("braid 101", {u"generate"_s, u"--braid"_s, u"101"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Anteil „101“"_s + percent);
        // The negative number is written with "=", but a separate argument would be taken as the
        // value as well, as the row with --force after --seed shows.
        row("negative braid", {u"generate"_s, u"--braid=-1"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Anteil „-1“"_s + percent);
        row("braid with a percent sign", {u"generate"_s, u"--braid=50%"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültiger Anteil „50%“"_s + percent);
        row("braid missing", {u"generate"_s, u"neu.map"_s, u"--braid"_s}, 2, {},
            u"irrgarten-karte: Nach --braid fehlt der Anteil"_s + percent);
        const QString cells = u": erlaubt sind ungerade Zahlen von 5 bis 85 (Felder)."_s;
        row("even width", {u"generate"_s, u"--width"_s, u"20"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültige Breite „20“"_s + cells);
        row("width below the least", {u"generate"_s, u"--width=3"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültige Breite „3“"_s + cells);
        // 87 is odd but beyond the board and 84 in the next pair is within it but even, so the two
        // conditions are tested apart from each other.
        row("height beyond the board", {u"generate"_s, u"--height=87"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültige Höhe „87“"_s + cells);
        row("even height at the board's side", {u"generate"_s, u"--height"_s, u"84"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültige Höhe „84“"_s + cells);
        row("height missing", {u"generate"_s, u"neu.map"_s, u"--height"_s}, 2, {},
            u"irrgarten-karte: Nach --height fehlt die Höhe"_s + cells);
        // An option the command does not know is quoted with the value attached to it, as it stood
        // on the command line. Compare "--seed" above, where the value was a separate argument and
        // is not quoted.
        row("width for check", {u"check"_s, u"--width=5"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--width=5“ für check."_s);
        const QString tries = u": erlaubt sind ganze Zahlen von 1 bis 1000 (Startwerte)."_s;
        row("no tries", {u"generate"_s, u"--tries=0"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültige Anzahl der Versuche „0“"_s + tries);
        row("too many tries", {u"generate"_s, u"--tries"_s, u"1001"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Ungültige Anzahl der Versuche „1001“"_s + tries);
        row("farthest goal with a value", {u"generate"_s, u"--farthest-goal=ja"_s, u"neu.map"_s}, 2, {},
            u"irrgarten-karte: Die Option --farthest-goal nimmt keinen Wert."_s);
        row("farthest goal for check", {u"check"_s, u"--farthest-goal"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--farthest-goal“ für check."_s);
        row("distances with a value", {u"render"_s, u"--distances=1"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Die Option --distances nimmt keinen Wert."_s);
        row("distances for check", {u"check"_s, u"--distances"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--distances“ für check."_s);

        const QString palettes = u": erlaubt sind standard, farbfehlsichtig, kontrast und schwarzweiss."_s;
        row("unknown palette", {u"render"_s, u"--palette"_s, u"grau"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Farbgebung „grau“"_s + palettes);
        row("palette in capitals", {u"render"_s, u"--palette=Standard"_s, u"loesbar.map"_s, u"bild.png"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Farbgebung „Standard“"_s + palettes);
        row("palette missing", {u"render"_s, u"loesbar.map"_s, u"bild.png"_s, u"--palette"_s}, 2, {},
            u"irrgarten-karte: Nach --palette fehlt die Farbgebung"_s + palettes);
        row("palette for check", {u"check"_s, u"--palette=kontrast"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--palette=kontrast“ für check."_s);
        row("unknown option", {u"check"_s, u"--bogus"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--bogus“ für check."_s);
        row("option of another command", {u"check"_s, u"--force"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „--force“ für check."_s);
        row("unknown command", {u"pruefe"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannter Befehl „pruefe“: erlaubt sind check, render, generate und sheet."_s);
        // The option comes first, so the word after it is never taken as the command and the
        // message asks for one.
        row("option before the command", {u"--json"_s, u"check"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Vor der Option „--json“ fehlt der Befehl: check, render, generate oder sheet."_s);
        row("a short option alone", {u"-x"_s}, 2, {},
            u"irrgarten-karte: Vor der Option „-x“ fehlt der Befehl: check, render, generate oder sheet."_s);
        row("nothing", {}, 2, {}, u"irrgarten-karte: Kein Befehl angegeben: check, render, generate oder sheet."_s);
        // The expected line is the hint itself. The test makes an exception for this row further
        // down, because here a more specific message stands before the hint and is not compared.
        row("check without maps", {u"check"_s, u"--json"_s}, 2, {}, noHelp);
        row("help", {u"--help"_s}, 0, u"Aufruf:"_s);
        // The help's ranges are the ones the options are read with.
        row("help on --cell-size", {u"--help"_s}, 0,
            u"              Pixel je Feld, 1 bis 64 (Vorgabe 10: 850 × 850 Pixel)."_s);
        row("help on --size", {u"--help"_s}, 0,
            u"              höchstens 64 (für Vorschaubilder). Unter 85 ist das Bild genau N × N"_s);
        row("help on --seed", {u"--help"_s}, 0,
            u"    --seed N  Startwert des Zufalls, 0 bis 4294967295; derselbe Startwert ergibt"_s);
        row("help on --braid", {u"--help"_s}, 0,
            u"    --braid P Öffnet danach P Prozent der Sackgassen, 0 bis 100 (Vorgabe 0),"_s);
        row("help on --width", {u"--help"_s}, 0,
            u"              auf dem Brett, 5 bis 85 Felder, nur ungerade Zahlen (Vorgabe"_s);
        row("help on --tries", {u"--help"_s}, 0,
            u"              gegebenen (1 bis 1000, Vorgabe 1) und schreibt den mit dem"_s);
        row("help on --count", {u"--help"_s}, 0, u"    --count N Wie viele Irrgärten, 1 bis 1000 (Vorgabe 4)."_s);
        // The cell size is wrong, yet the help is printed with status 0, so help is looked for
        // before any value is judged.
        row("help wins", {u"render"_s, u"--cell-size"_s, u"0"_s, u"-h"_s}, 0, u"Aufruf:"_s);
        // Help only as written, but even where an option would take it for its value.
        row("help where a value is due", {u"render"_s, u"--cell-size"_s, u"--help"_s}, 0, u"Aufruf:"_s);
        // "-xh" is not taken apart into -x and -h; it is one unknown option, and no help appears.
        row("help among short options", {u"check"_s, u"-xh"_s, u"loesbar.map"_s}, 2, {},
            u"irrgarten-karte: Unbekannte Option „-xh“ für check."_s);
        row("version", {u"--version"_s}, 0, u"irrgarten-karte 1.0.0"_s);
    }
    void exitStatusAndMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const QStringList before = snapshot(mInputs.path());
        // The program runs inside the shared input folder. That is what makes the bare names in
        // the table work, and it is also why a row that wrote anything there would spoil the rows
        // after it.
        const Run run = karte(arguments, mInputs.path());
        QCOMPARE(run.status, status);
        // The output is split into lines and one of them has to be equal to the expected text, so
        // words missing from the end of a line, or added to it, are noticed.
        if (!out.isEmpty())
            QVERIFY2(run.out.split(u'\n').contains(out), qPrintable(run.out));
        if (!err.isEmpty())
            QVERIFY2(run.err.split(u'\n').contains(err), qPrintable(run.err));
        // A wrong command line gets its message and the hint, and nothing else (no warning of Qt's).
        const QString hint = u"Mehr mit: irrgarten-karte --help\n"_s;
        // When the message ends with the hint, the whole stream has to be those two lines. The
        // last condition leaves out the row whose expected line is the hint itself, since doubling
        // it would compare with the wrong text.
        if (run.err.endsWith(hint) && !err.isEmpty() && err + u'\n' != hint)
            QCOMPARE(run.err, err + u'\n' + hint);
        // Errors go to standard error and results to standard output, never the other way round.
        if (status == 2 && arguments.value(0) != u"check")
            QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        // With status 0 or 1 nothing belongs on standard error. render is left out of this,
        // because for an unsolvable map it writes the picture, ends with 1 and explains there why
        // the route is missing.
        if (status != 2)
            QVERIFY2(run.err.isEmpty() || arguments.value(0) == u"render", qPrintable(run.err));
        // The comparison comes at the end and applies to refusals and successes alike. It also
        // covers leftovers such as a temporary file next to a target that was refused.
        QCOMPARE(snapshot(mInputs.path()), before);
    }

    void checkOneLinePerMap()
    {
        // A missing file in the middle must not end the run, and the map named twice must be
        // reported twice, so neither an early exit nor a removal of duplicates passes.
        const QStringList maps{u"loesbar.map"_s, u"fehlt.map"_s, u"mauer.map"_s, u"loesbar.map"_s};
        for (const bool json : {false, true}) {
            const Run run = karte((json ? QStringList{u"check"_s, u"--json"_s} : QStringList{u"check"_s}) + maps,
                                  mInputs.path());
            QStringList lines = run.out.split(u'\n');
            // Splitting after a final line break leaves one empty string at the end. Taking it off
            // proves the break was there and leaves exactly one entry per name.
            QCOMPARE(lines.takeLast(), QString()); // every line ends with a line break
            QCOMPARE(lines.size(), maps.size());
            for (qsizetype k = 0; k < maps.size(); ++k) {
                const QString expected = json ? u"{"_s : maps[k] + u": "_s;
                // In JSON the name is searched for inside the line together with its key, so
                // results that came in another order than the names would fail here.
                QVERIFY2(lines[k].startsWith(expected) && (!json || lines[k].contains(u"\"file\":\""_s + maps[k] + u'"')),
                         qPrintable(lines[k]));
            }
        }
    }

    // Qt would read such a name as another one (U+FFFD for the odd byte): render and generate
    // refuse it and write nothing.
    void namesThatAreNotUtf8AreRefused_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments"); // the arguments before the name
        QTest::newRow("generate") << QList<QByteArray>{"generate", "--seed", "3"};
        QTest::newRow("render") << QList<QByteArray>{"render", "loesbar.map"};
        QTest::newRow("render, the map's name") << QList<QByteArray>{"render"};
    }
    void namesThatAreNotUtf8AreRefused()
    {
        QFETCH(QList<QByteArray>, arguments);
        const QStringList before = snapshot(mInputs.path());
        // The octal escape is byte 0xE4, a Latin-1 letter that starts a longer sequence in UTF-8.
        // The "r" after it is no continuation byte, so the name is invalid.
        arguments.append("k\344rte.map"); // "kärte.map" in Latin-1
        // A size of 2 means that just "render" stood before the name, so here the bad name is the
        // map's. The picture's name is added to give render its two names, or the number of names
        // would be the error.
        if (arguments.size() == 2)
            arguments.append("bild.png");
        const Run run = karteBytes(arguments, mInputs.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, u"irrgarten-karte: Der Name „k\\xe4rte.map“ ist kein gültiges UTF-8; solche Namen kann "
                          u"irrgarten-karte weder lesen noch schreiben.\n"_s);
        QVERIFY(run.out.isEmpty());
        // The bad name must not have been turned into a different, valid one and then written; a
        // file of such a name would appear in the second snapshot.
        QCOMPARE(snapshot(mInputs.path()), before);
    }

    // check gives every name its line, shown by one escaping scheme (a backslash doubled, each
    // control character and each byte that is not UTF-8 as \xHH), and checks the rest.
    void namesAreShownEscaped_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("exists");   // a copy of the maze under that name
        QTest::addColumn<QString>("shown"); // the name as the text line shows it
        QTest::addColumn<QString>("file");  // the JSON field "file"
        QTest::addColumn<QString>("bytes"); // the JSON field "file_bytes", or empty for none

        // The hexadecimal digits in the last column are the name's bytes, two for each. They let a
        // reader of the JSON recover a name that the escaped text cannot give back without doubt.
        QTest::newRow("not UTF-8") << QByteArray("\xff.map") << false << u"\\xff.map"_s << u"\\xff.map"_s
                                   << u"ff2e6d6170"_s;
        // 0xC3 announces a second byte that never comes, so the name breaks off in the middle of a
        // character. The valid "a" in front of it stays as it is.
        QTest::newRow("cut short") << QByteArray("a\xc3") << false << u"a\\xc3"_s << u"a\\xc3"_s << u"61c3"_s;
        // The three bytes follow the pattern of UTF-8 but stand for U+D800, half of a surrogate
        // pair, which UTF-8 does not allow. Each byte is therefore shown by itself.
        QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80") << false << u"\\xed\\xa0\\x80"_s
                                              << u"\\xed\\xa0\\x80"_s << u"eda080"_s;
        // U+10080 is the surrogate pair D800 DC80: its second half is no stray byte.
        QTest::newRow("a character past U+FFFF and a stray byte")
            << QByteArray("\xf0\x90\x82\x80\xff") << false << u"\U00010080\\xff"_s << u"\U00010080\\xff"_s
            << u"f0908280ff"_s;
        // In the text line the backslash is doubled so that it cannot be confused with the start
        // of an escape. The JSON field holds the real name, since JSON has an escaping of its own
        // and the name is valid UTF-8.
        QTest::newRow("a backslash") << QByteArray("a\\b.map") << true << u"a\\\\b.map"_s << u"a\\b.map"_s << QString();
        // Printed as it is, this name would colour the terminal. The text line shows the escape
        // byte as \x1b, while the parsed JSON field gives the byte back.
        QTest::newRow("escape codes") << QByteArray("\x1b[31mrot.map") << true << u"\\x1b[31mrot.map"_s
                                      << u"\x1b[31mrot.map"_s << QString();
        QTest::newRow("a line break") << QByteArray("zwei\nzeilen.map") << true << u"zwei\\x0azeilen.map"_s
                                      << u"zwei\nzeilen.map"_s << QString();
        // The character U+009B takes two bytes in UTF-8, and both are shown, because the scheme
        // works on bytes and not on code points.
        QTest::newRow("a C1 control") << QByteArray("csi\xc2\x9b.map") << true << u"csi\\xc2\\x9b.map"_s
                                      << u"csi\u009b.map"_s << QString();
        // The ends of both ranges, and DEL between them.
        QTest::newRow("the last C0 control") << QByteArray("us\x1f.map") << true << u"us\\x1f.map"_s
                                             << u"us\u001f.map"_s << QString();
        QTest::newRow("DEL") << QByteArray("del\x7f.map") << true << u"del\\x7f.map"_s << u"del\u007f.map"_s
                             << QString();
        QTest::newRow("the first C1 control") << QByteArray("pad\xc2\x80.map") << true << u"pad\\xc2\\x80.map"_s
                                              << u"pad\u0080.map"_s << QString();
        QTest::newRow("the last C1 control") << QByteArray("apc\xc2\x9f.map") << true << u"apc\\xc2\\x9f.map"_s
                                             << u"apc\u009f.map"_s << QString();
        // U+00A0 is the first character after the C1 controls, so this row and the one before it
        // fix the end of the escaped range: \x9f is escaped, \xa0 is not.
        QTest::newRow("a no-break space as it is") << QByteArray("nb\xc2\xa0.map") << true << u"nb\u00a0.map"_s
                                                   << u"nb\u00a0.map"_s << QString();
        QTest::newRow("a leading U+FEFF is kept") << QByteArray("\xef\xbb\xbf" "bom.map") << true
                                                  << u"\uFEFFbom.map"_s << u"\uFEFFbom.map"_s << QString();
        QTest::newRow("umlauts as they are") << QByteArray("k\xc3\xa4rte.map") << true << u"kärte.map"_s
                                             << u"kärte.map"_s << QString();
    }
    void namesAreShownEscaped()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, exists);
        QFETCH(QString, shown);
        QFETCH(QString, file);
        QFETCH(QString, bytes);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"gut.map"_s), mapBytes(mazeOfSeed(1))));
        if (exists) { // by its bytes: Qt's decoding would drop a leading U+FEFF
            // The folder's path is encoded by Qt but the name is joined to it as raw bytes, so the
            // file on disk has precisely the bytes of the table.
            const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
            // O_EXCL makes the call fail if the name exists already, so a name that turned out to
            // be that of gut.map could not overwrite it unnoticed.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            const QByteArray map = mapBytes(mazeOfSeed(1));
            QCOMPARE(::write(fd, map.constData(), std::size_t(map.size())), ssize_t(map.size()));
            ::close(fd);
        }

        // The odd name stands between two good ones. The line before it shows that checking got
        // that far, and the line after it that one bad name does not end the run.
        const Run text = karteBytes({"check", "gut.map", name, "gut.map"}, folder.path());
        QCOMPARE(text.status, exists ? 0 : 2);
        QStringList lines = text.out.split(u'\n');
        // Three lines and the empty string after the last break make four. The name with a line
        // feed in it depends on this: printed as it is, it would add a line.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith(u"gut.map: lösbar"_s) && lines[2] == lines[0], qPrintable(text.out));
        const QString sentence = exists ? u": lösbar, %1 Schritte"_s.arg(mMazeDistance)
                                        : u": nicht lesbar: Der Name ist kein gültiges UTF-8; solche Namen kann "
                                          u"irrgarten-karte weder lesen noch schreiben."_s;
        QVERIFY2(lines[1].startsWith(shown + sentence), qPrintable(lines[1]));
        // Whatever the name holds, the text output may contain no character below the blank but
        // the line breaks. This is a check over the whole output, beside the comparison of the one
        // line.
        for (const QChar c : text.out)
            QVERIFY2(c >= u' ' || c == u'\n', qPrintable(text.out));
        QVERIFY(text.err.isEmpty());

        const Run json = karteBytes({"check", "--json", "gut.map", name, "gut.map"}, folder.path());
        QCOMPARE(json.status, exists ? 0 : 2);
        lines = json.out.split(u'\n');
        QCOMPARE(lines.size(), 4);
        const QJsonObject result = QJsonDocument::fromJson(lines[1].toUtf8()).object();
        // Qt's JSON reader drops a U+FEFF that starts a string: such a name is looked for as it is.
        if (file.startsWith(u'\uFEFF'))
            QVERIFY2(lines[1].contains(u"\"file\":\""_s + file + u'"'), qPrintable(lines[1]));
        else
            QCOMPARE(result.value(u"file"_s).toString(), file);
        QCOMPARE(result.value(u"readable"_s).toBool(), exists);
        // The key has to be absent when the name is valid UTF-8, not just empty, so the comparison
        // is on contains() before the value is read.
        QCOMPARE(result.contains(u"file_bytes"_s), !bytes.isEmpty());
        if (!bytes.isEmpty())
            QCOMPARE(result.value(u"file_bytes"_s).toString(), bytes);
        QCOMPARE(QJsonDocument::fromJson(lines[2].toUtf8()).object().value(u"readable"_s).toBool(), true);
    }

    // Error messages show the name by the same scheme.
    void errorsShowNamesEscaped()
    {
        QTemporaryDir folder;
        const Run run = karteBytes({"check", "fehlt\a\\.map"}, folder.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, u"fehlt\\x07\\\\.map: nicht lesbar: Die Datei fehlt (ENOENT).\n"_s);
        const Run render = karteBytes({"render", "fehlt\x1b.map", "bild.png"}, folder.path());
        QCOMPARE(render.status, 2);
        QCOMPARE(render.err, u"irrgarten-karte: Datei fehlt\\x1b.map kann nicht geöffnet werden. Die Datei fehlt (ENOENT).\n"_s);
    }

    // Qt's own options are names like any other: nothing takes arguments before the program.
    void qtOptionsAreNames()
    {
        QTemporaryDir folder;
        // The name looks like an option that Qt's application classes take out of the arguments.
        // If the program left its arguments to Qt, the name would vanish and check would have no
        // map.
        QVERIFY(writeBytes(folder.filePath(u"-qmljsdebugger=port:1"_s), mapBytes(mazeOfSeed(1))));
        const Run run = karte({u"check"_s, u"--"_s, u"-qmljsdebugger=port:1"_s}, folder.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(u"-qmljsdebugger=port:1: lösbar"_s), qPrintable(run.out));
        // Without "--" the same word is an option, and it has to be refused by the program's own
        // rule instead of being swallowed silently.
        const Run option = karte({u"check"_s, u"-qmljsdebugger=port:1"_s}, folder.path());
        QCOMPARE(option.status, 2);
        QCOMPARE(option.err.section(u'\n', 0, 0), u"irrgarten-karte: Unbekannte Option „-qmljsdebugger=port:1“ für check."_s);
    }

    // Every command runs on QtCore alone: no QtGui, no image plugin, whatever it does; cairo
    // and its libraries only for the SVG or PDF that needs them.
    void noCommandLoadsQtGui_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("cairo");
        QTest::newRow("check") << QStringList{u"check"_s, u"loesbar.map"_s} << false;
        QTest::newRow("generate") << QStringList{u"generate"_s, u"--seed=2"_s, u"neu.map"_s} << false;
        QTest::newRow("render") << QStringList{u"render"_s, u"--solution"_s, u"loesbar.map"_s, u"bild.png"_s} << false;
        QTest::newRow("render an SVG") << QStringList{u"render"_s, u"--solution"_s, u"loesbar.map"_s, u"bild.svg"_s}
                                       << true;
        QTest::newRow("render a PDF") << QStringList{u"render"_s, u"loesbar.map"_s, u"bild.pdf"_s} << true;
    }
    void noCommandLoadsQtGui()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, cairo);
        QTemporaryDir folder;
        // The map is copied because generate and render write next to it, and the shared input
        // folder has to stay unchanged for the other tests.
        QVERIFY(QFile::copy(input(u"loesbar.map"_s), folder.filePath(u"loesbar.map"_s)));
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LD_DEBUG"_s, u"files"_s); // the dynamic loader names every object it opens
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(IRRGARTEN_KARTE), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString loaded = QString::fromUtf8(process.readAllStandardError());
        // This line guards the ones below. If the loader wrote no trace, the checks for libraries
        // that must be absent would pass without having tested anything.
        QVERIFY2(loaded.contains(u"libQt6Core.so"_s), "LD_DEBUG showed nothing");
        QVERIFY2(!loaded.contains(u"libQt6Gui"_s), "QtGui was loaded");
        QVERIFY2(!loaded.contains(u"imageformats"_s), "an image plugin was loaded");
        // Compared with the expected flag and not just tested for absence: the vector pictures
        // must load cairo, which also shows that the library is opened when it is needed and not
        // linked to the program.
        QCOMPARE(loaded.contains(u"libcairo.so"_s), cairo);
    }

    // An SVG or PDF without a usable cairo names the library and why, and writes nothing; a
    // PNG needs no cairo. "Not found" is an empty file of cairo's name first on the loader's
    // path, which the loader cannot load; "too old" a library of that name that lacks a function.
    void vectorPictureWithoutCairoNamesTheLibrary_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("tooOld");
        QTest::addColumn<QString>("err"); // empty: written
        const QString notFound = u"SVG und PDF brauchen die Bibliothek cairo (libcairo.so.2), sie wurde nicht gefunden."_s;
        QTest::newRow("SVG, no cairo")
            << u"bild.svg"_s << false << u"irrgarten-karte: Bild bild.svg kann nicht als SVG kodiert werden. "_s + notFound;
        QTest::newRow("PDF, no cairo")
            << u"bild.pdf"_s << false << u"irrgarten-karte: Bild bild.pdf kann nicht als PDF kodiert werden. "_s + notFound;
        QTest::newRow("PDF, cairo too old")
            << u"bild.pdf"_s << true
            << u"irrgarten-karte: Bild bild.pdf kann nicht als PDF kodiert werden. SVG und PDF brauchen die Bibliothek "
               u"cairo (libcairo.so.2) ab Version 1.16, der gefundenen fehlt cairo_svg_surface_set_document_unit."_s;
        QTest::newRow("PNG, no cairo") << u"bild.png"_s << false << QString();
    }
    void vectorPictureWithoutCairoNamesTheLibrary()
    {
        QFETCH(QString, picture);
        QFETCH(bool, tooOld);
        QFETCH(QString, err);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(input(u"loesbar.map"_s), folder.filePath(u"loesbar.map"_s)));
        QTemporaryDir noCairo;
        // An empty file has no ELF header, so the loader rejects it. The program then has to treat
        // the library as missing, even on a machine where a real cairo is installed.
        QVERIFY(writeBytes(noCairo.filePath(u"libcairo.so.2"_s), {}));
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The loader searches LD_LIBRARY_PATH before the system's folders, so the library in this
        // folder is the first one met. The variable reaches the child alone, which leaves the test
        // process with its own libraries.
        environment.insert(u"LD_LIBRARY_PATH"_s, tooOld ? QStringLiteral(IRRGARTEN_OLD_CAIRO) : noCairo.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(IRRGARTEN_KARTE), {u"render"_s, u"loesbar.map"_s, picture});
        QVERIFY(process.waitForFinished(60000));
        // The whole stream has to equal the one line, so a message of the loader beside the
        // program's own would fail the row.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err.isEmpty() ? QString() : err + u'\n');
        QCOMPARE(process.exitCode(), err.isEmpty() ? 0 : 2);
        // A refused picture must leave no file at the name, not even an empty one that was created
        // before cairo was asked for.
        QCOMPARE(QFileInfo::exists(folder.filePath(picture)), err.isEmpty());
    }

    void outputThatCannotBeWrittenFails()
    {
        QProcess process;
        process.setWorkingDirectory(mInputs.path());
        // On Linux /dev/full fails each write as if the device had no space left. Output is often
        // buffered, so the program has to check the last flush too, or it would end with 0
        // although nothing arrived.
        process.setStandardOutputFile(u"/dev/full"_s);
        process.start(QStringLiteral(IRRGARTEN_KARTE), {u"check"_s, u"loesbar.map"_s});
        QVERIFY(process.waitForFinished(60000));
        // The map is solvable and would give 0, so the 2 comes from the lost output alone.
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 u"irrgarten-karte: Die Ausgabe kann nicht geschrieben werden.\n"_s);
    }

    void checkJson_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QJsonObject>("expected");

        const auto cells = [](int path, int wall, int start, int goal) {
            return QJsonObject{{u"path"_s, path}, {u"wall"_s, wall}, {u"start"_s, start}, {u"goal"_s, goal}};
        };
        // The figures in the order the keys are named; -1 for null (checked against a plain count by hand).
        const auto analysis = [](std::array<int, 12> figures) {
            // The order of this list and the order of the numbers in the calls belong together:
            // the seventh number is "reachable", the last "detour_steps". A key added in the
            // middle shifts the meaning of each array below.
            const char* keys[] = {"open",      "components", "dead_ends",   "junctions",       "crossings",   "loops",
                                  "reachable", "farthest",   "route_turns", "route_decisions", "random_walk", "detour_steps"};
            QJsonObject object;
            // Null and 0 differ here: -1 marks a figure that does not exist, such as the turns of
            // a route on a board without one, while 0 is a real count, such as no dead ends.
            for (std::size_t k = 0; k < figures.size(); ++k)
                object.insert(QLatin1StringView(keys[k]), figures[k] < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(figures[k]));
            return object;
        };
        const QJsonObject mazeFigures = analysis({3697, 1, 530, 390, 69, 0, 3697, 372, 78, 68, 858464, 2648});
        // The key "file" is missing on purpose; checkJson() adds it, since it is the same for each
        // row.
        const auto readable = [](bool canonical, const QJsonObject& cells, QJsonValue start, QJsonValue goal,
                                 QJsonValue distance, const QJsonObject& figures) {
            return QJsonObject{{u"readable"_s, true},     {u"map"_s, true},   {u"error"_s, QJsonValue::Null},
                               {u"canonical"_s, canonical}, {u"cells"_s, cells}, {u"start"_s, start},
                               {u"goal"_s, goal},           {u"distance"_s, distance}, {u"analysis"_s, figures}};
        };
        // Read, but not checked: the first line is not one map digit.
        const auto noMap = [](const QString& line) {
            return QJsonObject{{u"readable"_s, true},
                               {u"map"_s, false},
                               {u"error"_s, u"keine Irrgarten-Karte: Zeile 1 ist „"_s + line + u"“."_s},
                               {u"canonical"_s, false},
                               {u"cells"_s, QJsonValue::Null},
                               {u"start"_s, QJsonValue::Null},
                               {u"goal"_s, QJsonValue::Null},
                               {u"distance"_s, QJsonValue::Null},
                               {u"analysis"_s, QJsonValue::Null}};
        };

        const Grid maze = mazeOfSeed(1);
        const int walls = maze.count(CellKind::Wall);
        const QByteArray mazeText = mapBytes(maze);
        // Start and goal are not counted as paths, hence the 2 taken off beside the walls, so that
        // the four counts add up to 7225.
        QTest::newRow("a maze") << mazeText
                                << readable(true, cells(kCellCount - walls - 2, walls, 1, 1), 0, 7224, mMazeDistance, mazeFigures);
        QByteArray lineFeeds = mazeText;
        lineFeeds.replace("\r\n", "\n");
        // The board is the same and so are its figures; just "canonical" turns false, because Save
        // ends its lines with carriage return and line feed.
        QTest::newRow("the maze with lone line feeds")
            << lineFeeds << readable(false, cells(kCellCount - walls - 2, walls, 1, 1), 0, 7224, mMazeDistance, mazeFigures);
        QTest::newRow("one step") << boardText({{1, CellKind::Goal}}, true, false)
                                  << readable(true, cells(7223, 0, 1, 1), 0, 1, 1,
                                              analysis({7225, 1, 0, 332, 6889, 7056, 7225, 168, 0, 1, 5646, 1}));
        // Lines "2" at cells 0 and 170, "3" at 7224 and 86: the last of each is remembered.
        QTest::newRow("several starts and goals")
            << boardText({{170, CellKind::Start}, {86, CellKind::Goal}})
            << readable(true, cells(7221, 0, 2, 2), 170, 7224, 82 + 84,
                        analysis({7225, 1, 0, 332, 6889, 7056, 7225, 166, 1, 166, 81876, 166}));
        // What depends on the start alone, reachable and farthest, still has numbers. Distance and
        // the four figures of the route are null, as there is nowhere to go.
        QTest::newRow("no goal") << boardText({}, true, false)
                                 << readable(true, cells(7224, 0, 1, 0), 0, QJsonValue::Null, QJsonValue::Null,
                                             analysis({7225, 1, 0, 332, 6889, 7056, 7225, 168, -1, -1, -1, -1}));
        // The start reaches itself and nothing else, so reachable is 1 and farthest 0. Both ends
        // exist, yet the distance is null because no route joins them.
        QTest::newRow("walled in") << boardText({{1, CellKind::Wall}, {85, CellKind::Wall}})
                                   << readable(true, cells(7221, 2, 1, 1), 0, 7224, QJsonValue::Null,
                                               analysis({7223, 2, 0, 328, 6888, 7053, 1, 0, -1, -1, -1, -1}));
        // As long as the map Save writes, but one line says "7" (and leaves its cell a path).
        QByteArray seven = mazeText;
        // A saved line has three bytes, so cell 7223 begins at 3 × 7223 = 21669. The check makes
        // sure that this cell was a path already; otherwise the 7, read as a path, would change
        // the counts expected below.
        QCOMPARE(seven.mid(3 * 7223, 3), QByteArray("0\r\n"));
        seven[3 * 7223] = '7';
        QTest::newRow("a 7 line, the length of a saved map")
            << seven << readable(false, cells(kCellCount - walls - 2, walls, 1, 1), 0, 7224, mMazeDistance, mazeFigures);
        // Cells 0 to 3 are path, start, wall and goal. The way round the wall runs 1, 86, 87, 88,
        // 3, which gives 4 steps and 2 turns; the cells the file does not mention count as paths.
        QTest::newRow("a short file") << QByteArray("0\r\n2\r\n1\r\n3")
                                      << readable(false, cells(7222, 1, 1, 1), 1, 3, 4,
                                                  analysis({7224, 1, 0, 330, 6888, 7054, 7224, 167, 2, 4, 23566, 6}));
        // A map touched by hand is checked as the editor reads it: lone CR, a blank and a wide
        // line further down (their cells stay paths), fewer than 7,225 lines.
        QTest::newRow("a map touched by hand, CR breaks")
            << QByteArray("2\r1\r\r 1\r11\r0\r3\r") << readable(false, cells(7222, 1, 1, 1), 0, 6, 8,
                                                                               analysis({7224, 1, 1, 331, 6888, 7054, 7224, 168, 3, 6, 19445, 8}));
        // The first line is a wall, the second the start, and the goal is cell 6. "0 " and "333"
        // count as paths, so the way along the first row is straight: 5 steps without a turn.
        QTest::newRow("a map touched by hand, LF breaks")
            << QByteArray("1\n2\n\n0 \n333\n0\n3") << readable(false, cells(7222, 1, 1, 1), 1, 6, 5,
                                                                                 analysis({7224, 1, 0, 330, 6889, 7055, 7224, 167, 0, 5, 17622, 5}));
        // A goal alone in cell 0. Nothing can be measured from a start that does not exist, so
        // reachable and farthest are null as well, unlike in the row without a goal.
        QTest::newRow("one line") << QByteArray("3") << readable(false, cells(7224, 0, 0, 1), QJsonValue::Null, 0,
                                                                 QJsonValue::Null, analysis({7225, 1, 0, 332, 6889, 7056, -1, -1, -1, -1, -1, -1}));
        QTest::newRow("a source map") << kSourceMap << noMap(u"{\"version\":3,\"file\":\"app.js\",\"sources\":[…"_s);
        QTest::newRow("a first line of two digits") << QByteArray("00\r\n0\r\n0\r\n") << noMap(u"00"_s);
        QTest::newRow("a first line with a blank") << QByteArray(" 0\r\n0\r\n") << noMap(u" 0"_s);
        QTest::newRow("a first digit that is no cell") << QByteArray("4\r\n0\r\n") << noMap(u"4"_s);
        QTest::newRow("a blank first line") << QByteArray("\r\n0\r\n0\r\n") << noMap(QString());
        // A NUL byte ends the text for the editor, and so its first line.
        QTest::newRow("a NUL byte first") << QByteArray("\0" "0\r\n", 4) << noMap(QString());
        QTest::newRow("a line feed before a carriage return ends two lines")
            << QByteArray("\n\r2\r\n") << noMap(QString());
        // Shown escaped and cut short: 40 characters, a character past U+FFFF and a stray byte
        // each counting as one.
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("\xff\xfe\x01\xf0\x9f\x98\x80\\ok\n0\n")
            << noMap(u"\\xff\\xfe\\x01\U0001F600\\\\ok"_s);
        // The cut comes before the 41st character, here one of four bytes. The long rest of the
        // line shows that the quoted part does not grow with the input.
        QTest::newRow("a long first line")
            << QByteArray(40, '7').append("\xf0\x9f\x98\x80").append(100000, 'x').append("\r\n0")
            << noMap(QString(40, u'7') + u'…');
        // Together with the next row this fixes the limit: 41 characters are cut to 40 with "…",
        // while exactly 40 are shown whole without it. Counted in UTF-16 units, each of them would
        // be two and the cut would come too early.
        QTest::newRow("40 characters past U+FFFF and more")
            << QByteArray("\xf0\x9f\x98\x80").repeated(41) << noMap(u"\U0001F600"_s.repeated(40) + u'…');
        QTest::newRow("40 characters past U+FFFF")
            << QByteArray("\xf0\x9f\x98\x80").repeated(40) << noMap(u"\U0001F600"_s.repeated(40));
        QTest::newRow("no such file") << QByteArray()
                                      << QJsonObject{{u"readable"_s, false},
                                                     {u"map"_s, QJsonValue::Null},
                                                     {u"error"_s, u"Die Datei fehlt (ENOENT)."_s},
                                                     {u"canonical"_s, false},
                                                     {u"cells"_s, QJsonValue::Null},
                                                     {u"start"_s, QJsonValue::Null},
                                                     {u"goal"_s, QJsonValue::Null},
                                                     {u"distance"_s, QJsonValue::Null},
                                                     {u"analysis"_s, QJsonValue::Null}};
    }
    void checkJson()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QJsonObject, expected);
        QTemporaryDir folder;
        // Empty bytes leave the file out altogether, so an empty file cannot be written as a row
        // of this table; exitStatusAndMessage covers that one with leer.map.
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), bytes));

        const Run run = karte({u"check"_s, u"--json"_s, u"karte.map"_s}, folder.path());
        // A distance in JSON is a number just when start and goal are joined, so the expected
        // status can be read from the expected object and needs no column.
        const bool solvable = expected.value(u"distance"_s).isDouble();
        // "map" is false for another program's file and null for a missing one. Comparing with
        // true covers both and gives 2; a real map gives 0 or 1.
        QCOMPARE(run.status, expected.value(u"map"_s) != QJsonValue(true) ? 2 : solvable ? 0 : 1);
        QVERIFY(run.out.endsWith(u'\n'));
        QCOMPARE(run.out.count(u'\n'), 1);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        expected.insert(u"file"_s, u"karte.map"_s);
        // Comparing whole objects makes an added or a missing key fail, which single lookups would
        // not notice.
        QCOMPARE(document.object(), expected); // exactly these fields, none more
        QVERIFY(run.err.isEmpty());
    }

    void generateWritesTheSeedsMaze_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("0") << QStringList{u"generate"_s, u"--seed"_s, u"0"_s, u"neu.map"_s} << u"maze_seed_0.map"_s;
        QTest::newRow("largest") << QStringList{u"generate"_s, u"neu.map"_s, u"--seed=4294967295"_s}
                                 << u"maze_seed_4294967295.map"_s;
        QTest::newRow("leading zeros") << QStringList{u"generate"_s, u"--seed"_s, u"00001"_s, u"neu.map"_s}
                                       << u"maze_seed_1.map"_s;
        // Leading zeros of any count: more digits than the largest value has are no error.
        QTest::newRow("22 digits") << QStringList{u"generate"_s, u"--seed"_s, u"0000000000000000000001"_s, u"neu.map"_s}
                                   << u"maze_seed_1.map"_s;
        // The value of zeros alone is 0, so it must give seed 0 and not be taken for an empty
        // number.
        QTest::newRow("only zeros") << QStringList{u"generate"_s, u"--seed="_s + QString(25, u'0'), u"neu.map"_s}
                                    << u"maze_seed_0.map"_s;
        QTest::newRow("the largest after 10000 zeros")
            << QStringList{u"generate"_s, u"neu.map"_s, u"--seed"_s, QString(10000, u'0') + u"4294967295"_s}
            << u"maze_seed_4294967295.map"_s;
        // The new options' defaults, written out, are today's maze.
        QTest::newRow("defaults written out")
            << QStringList{u"generate"_s, u"--algorithm"_s, u"wilson"_s, u"--braid=0"_s, u"--seed=20240601"_s,
                           u"neu.map"_s}
            << u"maze_seed_20240601.map"_s;
        QTest::newRow("the whole board written out")
            << QStringList{u"generate"_s, u"--width"_s, u"85"_s, u"--height=85"_s, u"--tries=1"_s, u"--seed=0"_s,
                           u"neu.map"_s}
            << u"maze_seed_0.map"_s;
    }
    void generateWritesTheSeedsMaze()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fixture);
        QTemporaryDir folder;
        const Run run = karte(arguments, folder.path());
        QCOMPARE(run.status, 0);
        // The seed is cut out of the fixture's name: "maze_seed_1.map" from its third part on is
        // "1.map", and before the dot "1". The message must therefore name the seed without the
        // leading zeros that were typed.
        const QString seed = fixture.section(u'_', 2).section(u'.', 0, 0);
        QCOMPARE(run.out, u"Irrgarten mit Startwert "_s + seed + u" nach neu.map geschrieben.\n"_s);
        // The comparison is with stored files and not with mazes made on the spot, so a change in
        // the generator that altered what a seed gives would show, even if both sides of the code
        // changed together.
        QCOMPARE(fileBytes(folder.filePath(u"neu.map"_s)), fileBytes(QStringLiteral(IRRGARTEN_TEST_DATA "/") + fixture));
        // Hidden entries are listed too, so a temporary file left behind by the writing would be
        // found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"neu.map"_s});

        // What generate writes, check finds solvable and in the editor's exact form.
        const Run checked = karte({u"check"_s, u"--json"_s, u"neu.map"_s}, folder.path());
        QCOMPARE(checked.status, 0);
        const QJsonObject result = QJsonDocument::fromJson(checked.out.toUtf8()).object();
        QCOMPARE(result.value(u"canonical"_s), QJsonValue(true));
        QCOMPARE(result.value(u"start"_s), QJsonValue(0));
        QCOMPARE(result.value(u"goal"_s), QJsonValue(7224));
    }

    // Each kind of maze is the generator's for the same seed and options, and check finds it
    // solvable, its goal where the options put it.
    void generateMakesTheKindAskedFor_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<MazeOptions>("expected");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms) {
            const std::string_view name = mazeAlgorithmName(algorithm);
            const QString given = u"--algorithm="_s + QString::fromLatin1(name.data(), qsizetype(name.size()));
            // newRow() takes a C string, so this relies on the name's text being followed by a
            // zero byte. The option above uses the length instead.
            QTest::newRow(name.data()) << QStringList{given} << MazeOptions{algorithm};
        }
        QTest::newRow("braided") << QStringList{u"--braid"_s, u"35"_s, u"--algorithm"_s, u"kruskal"_s}
                                 << MazeOptions{MazeAlgorithm::Kruskal, 35};
        QTest::newRow("braided, 30 leading zeros")
            << QStringList{u"--braid="_s + QString(30, u'0') + u"35"_s} << MazeOptions{MazeAlgorithm::Wilson, 35};
        QTest::newRow("fully braided, farthest goal")
            << QStringList{u"--farthest-goal"_s, u"--braid=100"_s} << MazeOptions{MazeAlgorithm::Wilson, 100, true};
        QTest::newRow("farthest goal") << QStringList{u"--algorithm=division"_s, u"--farthest-goal"_s}
                                       << MazeOptions{MazeAlgorithm::Division, 0, true};
        // Giving the option twice is no error, and the later value replaces the earlier one. A
        // maze made with prim would differ from the expected bytes.
        QTest::newRow("the last algorithm counts")
            << QStringList{u"--algorithm=prim"_s, u"--algorithm"_s, u"binarytree"_s}
            << MazeOptions{MazeAlgorithm::BinaryTree};
    }
    void generateMakesTheKindAskedFor()
    {
        QFETCH(QStringList, options);
        QFETCH(MazeOptions, expected);
        QTemporaryDir folder;
        const Run run = karte(QStringList{u"generate"_s, u"neu.map"_s, u"--seed=77"_s} + options, folder.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, u"Irrgarten mit Startwert 77 nach neu.map geschrieben.\n"_s);
        // A state of its own, started from the same seed, makes the maze again in the test. As
        // making a maze advances the state, a second maze needs a new one.
        RandomState random{77};
        const Grid maze = makeMaze(random, expected);
        QCOMPARE(fileBytes(folder.filePath(u"neu.map"_s)), QByteArray::fromStdString(WriteMap(maze)));

        const Run checked = karte({u"check"_s, u"--json"_s, u"neu.map"_s}, folder.path());
        QCOMPARE(checked.status, 0);
        const QJsonObject result = QJsonDocument::fromJson(checked.out.toUtf8()).object();
        QCOMPARE(result.value(u"start"_s), QJsonValue(0));
        // With --farthest-goal the place depends on the maze and is asked from the generated
        // board. Without it the goal is fixed at the last cell, 7224.
        QCOMPARE(result.value(u"goal"_s), QJsonValue(expected.farthestGoal ? maze.GoalIndex() : 7224));
        QCOMPARE(result.value(u"canonical"_s), QJsonValue(true));
    }

    // --width and --height make the generator's maze in that box at the top left, at the
    // limits too, and check finds it solvable from row 1, column 1 to the box's far corner.
    void generateMakesTheBoxAskedFor_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<MazeOptions>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 5 is the least side the options accept. The goal then lies at row 4, column 4, which is
        // cell 4 × 85 + 4 = 344.
        QTest::newRow("smallest") << QStringList{u"--width=5"_s, u"--height=5"_s} << MazeOptions{} << 5 << 5;
        QTest::newRow("narrow and high") << QStringList{u"--width"_s, u"5"_s, u"--height"_s, u"85"_s, u"--algorithm=backtracker"_s}
                                         << MazeOptions{MazeAlgorithm::Backtracker} << 5 << 85;
        // Just the width is given, so the height has to stay at the board's full 85 instead of
        // following the width.
        QTest::newRow("wide, height by default") << QStringList{u"--width=83"_s, u"--algorithm=division"_s}
                                                 << MazeOptions{MazeAlgorithm::Division} << 83 << 85;
        QTest::newRow("braided, farthest goal")
            << QStringList{u"--height=11"_s, u"--width=31"_s, u"--braid=50"_s, u"--farthest-goal"_s}
            << MazeOptions{MazeAlgorithm::Wilson, 50, true} << 31 << 11;
    }
    void generateMakesTheBoxAskedFor()
    {
        QFETCH(QStringList, options);
        QFETCH(MazeOptions, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        QTemporaryDir folder;
        const Run run = karte(QStringList{u"generate"_s, u"--seed=31"_s, u"neu.map"_s} + options, folder.path());
        QCOMPARE(run.status, 0);
        // The message leaves the size out when the maze fills the board. With one side smaller, as
        // in 83 × 85, it names both.
        const QString size = width == 85 && height == 85 ? QString() : u" von %1 × %2 Feldern"_s.arg(width).arg(height);
        QCOMPARE(run.out, u"Irrgarten%1 mit Startwert 31 nach neu.map geschrieben.\n"_s.arg(size));
        RandomState random{31};
        // The box starts at row 0, column 0, so the start is cell 0 in each row of the table.
        // Cells outside it have to be walls, which the comparison of the whole file includes.
        const Grid maze = makeMaze(random, kind, {0, 0, width, height});
        QCOMPARE(fileBytes(folder.filePath(u"neu.map"_s)), QByteArray::fromStdString(WriteMap(maze)));

        const Run checked = karte({u"check"_s, u"--json"_s, u"neu.map"_s}, folder.path());
        QCOMPARE(checked.status, 0);
        const QJsonObject result = QJsonDocument::fromJson(checked.out.toUtf8()).object();
        QCOMPARE(result.value(u"start"_s), QJsonValue(0));
        // A cell number counts along the board's rows of 85 and not along the box's: for width 5
        // and height 85 the far corner is 84 × 85 + 4 = 7144.
        if (!kind.farthestGoal)
            QCOMPARE(result.value(u"goal"_s), QJsonValue((height - 1) * 85 + width - 1));
        // Walls and open cells together have to give the whole board. The two counts come from
        // different parts of the JSON, so this checks one against the other.
        QCOMPARE(result.value(u"cells"_s).toObject().value(u"wall"_s).toInt(),
                 85 * 85 - result.value(u"analysis"_s).toObject().value(u"open"_s).toInt());
    }

    // --tries K writes the maze of the seed, among K from the given one, whose random walker
    // needs the most steps; the first of equals. Small boxes have many equals; the seeds may
    // run on past the largest into 0.
    void generateTriesChooseTheHardest_data()
    {
        QTest::addColumn<uint>("first");
        QTest::addColumn<int>("tries");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<MazeOptions>("kind");
        QTest::addColumn<int>("side");
        QTest::newRow("whole board") << 1000u << 12 << QStringList{} << MazeOptions{} << 85;
        QTest::newRow("5 x 5, two equals at the top") << 30u << 30 << QStringList{u"--width=5"_s, u"--height=5"_s} << MazeOptions{} << 5;
        QTest::newRow("braided, 9 x 9")
            << 0u << 30 << QStringList{u"--width=9"_s, u"--height=9"_s, u"--braid=60"_s, u"--algorithm=prim"_s}
            << MazeOptions{MazeAlgorithm::Prim, 60} << 9;
        // From 4294967290 the first six tries reach 4294967295, and the remaining four use the
        // seeds 0 to 3.
        QTest::newRow("past the largest seed")
            << 4294967290u << 10 << QStringList{u"--width=7"_s, u"--height=7"_s} << MazeOptions{} << 7;
        QTest::newRow("one try") << 5u << 1 << QStringList{} << MazeOptions{} << 85;
    }
    void generateTriesChooseTheHardest()
    {
        QFETCH(uint, first);
        QFETCH(int, tries);
        QFETCH(QStringList, options);
        QFETCH(MazeOptions, kind);
        QFETCH(int, side);
        // The choice is computed again here, independently of the program, with the rule that the
        // test stands for: the largest random walk, and among equals the earliest seed.
        std::uint32_t best = first;
        int most = -1;
        QSet<int> walks;
        for (int i = 0; i < tries; ++i) {
            // Unsigned arithmetic wraps past the largest value to 0, which is the behaviour
            // expected from the program.
            const std::uint32_t seed = std::uint32_t(first + uint(i));
            RandomState random{seed};
            const Grid maze = makeMaze(random, kind, {0, 0, side, side});
            // The figure is optional and exists when start and goal are joined. Generated mazes
            // always join them, so it can be taken without a test.
            const int walk = *mazeFigures(maze, {maze.StartIndex(), maze.GoalIndex()}).randomWalk;
            walks.insert(walk);
            // The comparison is strict, so a later maze with the same walk does not replace an
            // earlier one. With >= the last of equals would win.
            if (walk > most) {
                most = walk;
                best = seed;
            }
        }
        // If each candidate had the same walk, any choice would look right. The set proves that
        // the tries differ, except where there is just one.
        QVERIFY(tries == 1 || walks.size() > 1);
        // The mazes are made a second time because the largest walk is known only after the first
        // loop. At least two must share it, or the rule for equals would go untested.
        if (side == 5) {
            int atTheTop = 0;
            for (int i = 0; i < tries; ++i) {
                RandomState random{std::uint32_t(first + uint(i))};
                const Grid maze = makeMaze(random, kind, {0, 0, side, side});
                atTheTop += *mazeFigures(maze, {maze.StartIndex(), maze.GoalIndex()}).randomWalk == most;
            }
            QVERIFY2(atTheTop > 1, "the first of equals is what this row is for");
        }
        QTemporaryDir folder;
        const Run run = karte(QStringList{u"generate"_s, u"--seed"_s, QString::number(first), u"--tries"_s,
                                          QString::number(tries), u"neu.map"_s} + options,
                              folder.path());
        QCOMPARE(run.status, 0);
        const QString size = side == 85 ? QString() : u" von %1 × %1 Feldern"_s.arg(side);
        // The message explains the choice only when there was one. It names the number of tries
        // and the first seed, while the sentence before it names the seed that won.
        const QString chosen = tries == 1 ? QString() : u": von %1 Startwerten ab %2 der mit dem längsten Zufallsweg"_s.arg(tries).arg(first);
        QCOMPARE(run.out, u"Irrgarten%1 mit Startwert %2 nach neu.map geschrieben%3.\n"_s.arg(size).arg(best).arg(chosen));
        RandomState random{best};
        QCOMPARE(fileBytes(folder.filePath(u"neu.map"_s)), QByteArray::fromStdString(WriteMap(makeMaze(random, kind, {0, 0, side, side}))));
    }

    // The pages: as many as the mazes fill at that many a page, twice (the answer keys after
    // them), A4 portrait, each with the title and the name's line on top and the captions in
    // reading order, the answers' marked.
    void sheetPagesInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perPage");
        QTest::newRow("the default: 4, 4 a page") << 4 << 4;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("3, 2 a page") << 3 << 2;
        QTest::newRow("13, 6 a page") << 13 << 6;
        QTest::newRow("5, 4 a page") << 5 << 4;
    }
    void sheetPagesInOrder()
    {
        QFETCH(int, count);
        QFETCH(int, perPage);
        QTemporaryDir folder;
        QStringList arguments{u"sheet"_s, u"--seed=41"_s, u"--width=15"_s, u"--height=11"_s, u"--title"_s,
                              u"Rätsel der Woche"_s, u"blatt.pdf"_s};
        // Count and places per page are passed just when they differ from 4, so the rows with 4
        // test the program's defaults.
        if (count != 4)
            arguments << u"--count"_s << QString::number(count);
        if (perPage != 4)
            arguments << u"--per-page=%1"_s.arg(perPage);
        const Run run = karte(arguments, folder.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // Division rounded up: 13 mazes at 6 a page need (13 + 5) / 6 = 3 pages. The answers take
        // as many again, so the file has 6.
        const int pages = (count + perPage - 1) / perPage;
        const QString mazes = count == 1 ? u"1 Irrgarten mit dem Startwert 41"_s
                                         : u"%1 Irrgärten mit den Startwerten ab 41"_s.arg(count);
        QVERIFY2(run.out.startsWith(u"Blatt blatt.pdf geschrieben: "_s + mazes + u" auf "_s), qPrintable(run.out));
        const QString pdf = folder.filePath(u"blatt.pdf"_s);
        QCOMPARE(a4Pages(pdf), 2 * pages);
        for (int page = 1; page <= 2 * pages; ++page) {
            const QString text = pageText(pdf, page);
            QVERIFY2(text.startsWith(u"Rätsel der Woche\nName: ____"_s), qPrintable(text));
            const bool answers = page > pages;
            qsizetype at = 0;
            for (int place = 0; place < perPage; ++place) {
                // The answer pages repeat the numbers of the first half. With 3 pages for mazes,
                // page 4 gives (4 - 1) % 3 = 0 and begins again at number 1.
                const int number = ((page - 1) % pages) * perPage + place + 1;
                // Number 1 has the first seed, 41, so the seed is always 40 more than the number.
                const QString caption = u"Nr. %1 · Startwert %2%3"_s.arg(number).arg(40 + number).arg(
                    answers ? u" · Lösung"_s : QString());
                // Each search starts where the last caption ended, so captions in the wrong order
                // are not found. Numbers beyond count, such as 14 to 18 on the last page of 13,
                // must be absent.
                const qsizetype found = text.indexOf(caption, at);
                QVERIFY2((found >= 0) == (number <= count), qPrintable(caption + u" in "_s + text));
                if (found >= 0)
                    at = found + caption.size();
            }
        }
    }

    // Each maze is drawn over its box and the ring of walls around it, no more: a maze made by
    // the sheet cell for cell as generate makes it, and given maps cropped to their open cells;
    // the answer page shows the route and only it.
    void sheetDrawsEachBoxCellForCell_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<CellBox>("box");
        // The state is made here with the same seed as in the row's options, so the grid in the
        // table is the maze the sheet has to draw.
        RandomState random{3};
        QTest::newRow("generated, 7 x 5") << QStringList{u"--seed=3"_s, u"--width=7"_s, u"--height=5"_s, u"--count=1"_s}
                                          << makeMaze(random, {}, {0, 0, 7, 5}) << CellBox::sized(0, 0, 7, 5);
        RandomState braided{12};
        QTest::newRow("generated, braided, 21 x 15")
            << QStringList{u"--seed=12"_s, u"--width=21"_s, u"--height=15"_s, u"--count=1"_s, u"--braid=40"_s,
                           u"--algorithm=kruskal"_s}
            << makeMaze(braided, {MazeAlgorithm::Kruskal, 40}, {0, 0, 21, 15}) << CellBox::sized(0, 0, 21, 15);
        // A map whose open cells lie in the middle of the board, and one that reaches its edge.
        Grid inside = drawnBoard({}, CellKind::Wall);
        for (int row = 30; row < 36; ++row)
            for (int column = 50; column < 59; ++column)
                if ((row + column) % 3 != 0)
                    inside.setKind(row * 85 + column, CellKind::Path);
        // The loop left this place and the goal's as walls, since 30 + 51 and 35 + 58 are
        // divisible by 3. The diagonal of walls from row 30, column 54 to row 34, column 50 parts
        // start from goal, so the answer page shows no route here.
        inside.setKind(30 * 85 + 51, CellKind::Start);
        inside.setKind(35 * 85 + 58, CellKind::Goal);
        QTest::newRow("a map in the middle") << QStringList{} << inside << CellBox::sized(50, 30, 9, 6);
        Grid corner = drawnBoard({"S..#", "##.#", "##.Z"}, CellKind::Wall);
        // One open cell in the last corner, joined to nothing, stretches the box over the whole
        // board. The crop goes by open cells and not by what the start can reach.
        corner.setKind(84 * 85 + 84, CellKind::Path);
        QTest::newRow("a map from corner to corner") << QStringList{} << corner << CellBox::sized(0, 0, 85, 85);
    }
    void sheetDrawsEachBoxCellForCell()
    {
        QFETCH(QStringList, options);
        QFETCH(Grid, grid);
        QFETCH(CellBox, box);
        QTemporaryDir folder;
        QStringList arguments = QStringList{u"sheet"_s, u"--per-page=1"_s} + options;
        // No options means that the row is about a given map, which is then written and named. The
        // making options are left out, because sheet refuses them together with maps.
        if (options.isEmpty()) {
            QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(grid)));
            arguments << u"karte.map"_s;
        }
        const Run run = karte(arguments << u"blatt.pdf"_s, folder.path());
        QCOMPARE(run.status, 0);
        const QString pdf = folder.filePath(u"blatt.pdf"_s);
        QCOMPARE(a4Pages(pdf), 2);
        // Such a page has 87 cells across, so a cell is just a few pixels wide at this resolution.
        // For this row the status and the page count are what is tested.
        if (box.columns() > 40)
            return; // too fine to read cell by cell at 72 dpi; its frame at least
        for (const bool answers : {false, true}) {
            // With one maze to a page the question is page 1 and its answer page 2. The ring adds
            // two to each side of the box.
            const PageMaze page = readPageMaze(pdf, answers ? 2 : 1, box.columns() + 2, box.rows() + 2);
            QVERIFY(page.cell > 10);
            comparePageMaze(page, grid, box, answers);
            // A failed check inside comparePageMaze() returns from that helper alone. Without this
            // test the loop would go on to the second page and report more failures.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A sheet in one of the editor's palettes draws its mazes in that palette's colours, the
    // route in its route colour on the answer pages, and no other palette's.
    void sheetDrawsInEachPalette_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("palette");
        // The enumerator travels through the table as an int and is converted back below, so
        // PaletteName needs no registration as a metatype.
        QTest::newRow("standard") << u"standard"_s << int(PaletteName::Standard);
        QTest::newRow("farbfehlsichtig") << u"farbfehlsichtig"_s << int(PaletteName::ColourBlind);
        QTest::newRow("kontrast") << u"kontrast"_s << int(PaletteName::HighContrast);
    }
    void sheetDrawsInEachPalette()
    {
        QFETCH(QString, name);
        QFETCH(int, palette);
        QTemporaryDir folder;
        const Run run = karte({u"sheet"_s, u"--per-page=1"_s, u"--count=1"_s, u"--seed=3"_s, u"--width=21"_s,
                               u"--height=15"_s, u"--palette"_s, name, u"blatt.pdf"_s},
                              folder.path());
        QCOMPARE(run.status, 0);
        const QString pdf = folder.filePath(u"blatt.pdf"_s);
        // Just pixels of exactly that colour count. Smoothed pixels at edges have mixed colours
        // and are left out, so the expected numbers are lower limits and not areas.
        const auto count = [](const QImage& image, Rgb c) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixel(x, y) == qRgb(c.r, c.g, c.b);
            return n;
        };
        const Palette& colours = paletteOf(PaletteName(palette));
        const QImage maze = rasterised(pdf, 1, 72);
        const QImage answers = rasterised(pdf, 2, 72);
        QVERIFY(!maze.isNull() && !answers.isNull());
        QVERIFY(count(maze, colours.kinds[size_t(CellKind::Wall)]) > 1000);
        QVERIFY(count(maze, colours.kinds[size_t(CellKind::Path)]) > 1000);
        QVERIFY(count(maze, colours.kinds[size_t(CellKind::Start)]) > 50);
        QVERIFY(count(maze, colours.kinds[size_t(CellKind::Goal)]) > 50);
        // The question page must not give the route away. On the answer page the same colour has
        // to appear, which also proves that the count would find it.
        QCOMPARE(count(maze, colours.route), 0);
        QVERIFY(count(answers, colours.route) > 500);
        // The start's colour stands for the whole of another palette, so this relies on each
        // palette giving the start a colour of its own.
        for (const PaletteName other : {PaletteName::Standard, PaletteName::ColourBlind, PaletteName::HighContrast})
            if (other != PaletteName(palette))
                QCOMPARE(count(maze, paletteOf(other).kinds[size_t(CellKind::Start)]), 0);
    }

    // A title of any length and script is cut to its line with "…" at the end of a grapheme;
    // a line break in it is a blank; the sheet is written.
    void sheetCutsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"Irrgärten für die 2a"_s << false;
        QTest::newRow("long") << QString(u"Sehr langer Titel "_s).repeated(300) << true;
        // Each letter is followed by a combining accent, two code points for one visible
        // character. A cut between them would leave a letter without its accent.
        QTest::newRow("accents that combine") << QString(u"e\u0301"_s).repeated(400) << true;
        QTest::newRow("Greek and Cyrillic") << QString(u"Λαβύρινθος Лабиринт "_s).repeated(40) << true;
        // Three figures are joined by U+200D into one picture, so a single visible character spans
        // several code points, most of them outside the 16-bit range.
        QTest::newRow("emoji") << QString(u"\U0001F9E9\U0001F468\u200D\U0001F469\u200D\U0001F467 "_s).repeated(200) << true;
        QTest::newRow("a line break") << u"Erste\nZweite"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void sheetCutsTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        QTemporaryDir folder;
        const Run run = karte({u"sheet"_s, u"--count=1"_s, u"--seed=1"_s, u"--title"_s, title, u"blatt.pdf"_s},
                              folder.path());
        QCOMPARE(run.status, 0);
        const QString pdf = folder.filePath(u"blatt.pdf"_s);
        QCOMPARE(a4Pages(pdf), 2);
        // The title is the first text on the page, so its first line is what has been kept of it.
        // The grid of the maze adds no text.
        const QString first = pageText(pdf, 1).section(u'\n', 0, 0);
        QString expected = title;
        expected.replace(u'\n', u' ');
        if (!cut) {
            // An empty title gives no line of its own, and the line for the name moves up to be
            // the first.
            QCOMPARE(first, expected.isEmpty() ? u"Name: ______________________________"_s : expected);
            return;
        }
        // The ending alone would also be there if nearly everything had been cut, so the line has
        // to keep more than 20 characters.
        QVERIFY2(first.endsWith(u"…"_s) && first.size() > 20, qPrintable(first));
        // Without its "…" the line must be the beginning of the title. Nothing is said about where
        // exactly it is cut, as that depends on the widths of the letters.
        QString start = first.chopped(1);
        // poppler may give combining marks composed, as one character; compare in one form.
        QVERIFY2(expected.normalized(QString::NormalizationForm_C).startsWith(start.normalized(QString::NormalizationForm_C)),
                 qPrintable(first));
    }

    // What sheet refuses, with its message and status 2, writing nothing: wrong options, names
    // that are no maps, and a target that is not a PDF's or is one of the maps.
    void sheetRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const auto row = [](const char* name, QStringList arguments, QString err) {
            QTest::newRow(name) << (QStringList{u"sheet"_s} + arguments) << err;
        };
        row("no name", {u"--count=2"_s}, u"irrgarten-karte: sheet braucht den Namen des Blatts, BLATT.pdf."_s);
        row("too many", {u"--count=1001"_s, u"b.pdf"_s},
            u"irrgarten-karte: Ungültige Anzahl „1001“: erlaubt sind ganze Zahlen von 1 bis 1000 (Irrgärten)."_s);
        row("three a page", {u"--per-page"_s, u"3"_s, u"b.pdf"_s},
            u"irrgarten-karte: Ungültige Anzahl je Seite „3“: erlaubt sind 1, 2, 4 und 6."_s);
        row("unknown palette", {u"--palette=grau"_s, u"b.pdf"_s},
            u"irrgarten-karte: Unbekannte Farbwahl „grau“: erlaubt sind schwarzweiss, standard, farbfehlsichtig und kontrast."_s);
        row("even width", {u"--width=8"_s, u"b.pdf"_s},
            u"irrgarten-karte: Ungültige Breite „8“: erlaubt sind ungerade Zahlen von 5 bis 85 (Felder)."_s);
        row("title missing", {u"b.pdf"_s, u"--title"_s}, u"irrgarten-karte: Nach --title fehlt der Titel."_s);
        // --seed shapes mazes that are made, which means nothing for maps that are given. The
        // program refuses the mixture instead of ignoring the option.
        row("making options with maps", {u"--seed=1"_s, u"loesbar.map"_s, u"b.pdf"_s},
            u"irrgarten-karte: --count, --seed, --algorithm, --braid, --width und --height gelten nur, wenn sheet "
            u"die Irrgärten erzeugt, nicht mit KARTEN."_s);
        row("not a PDF's name", {u"b.png"_s},
            u"irrgarten-karte: Blatt b.png: sheet schreibt ein PDF-Dokument, der Name muss auf .pdf enden."_s);
        // A single name is the target and never a map, so this is no sheet of loesbar.map but an
        // attempt to write to it. The ending is checked first and keeps the map.
        row("a map as the target", {u"loesbar.map"_s}, 
            u"irrgarten-karte: Blatt loesbar.map: sheet schreibt ein PDF-Dokument, der Name muss auf .pdf enden."_s);
        // The name ends correctly but the file holds a map, so the contents decide. The next row
        // adds --force and names the file as a map as well, and is still refused.
        row("a map named .pdf", {u"karte.pdf"_s},
            u"irrgarten-karte: Datei karte.pdf ist kein PDF-Dokument; sheet ersetzt sie nur mit --force."_s);
        row("the map itself, forced", {u"--force"_s, u"karte.pdf"_s, u"karte.pdf"_s},
            u"irrgarten-karte: Datei karte.pdf ist die Karte selbst; das Blatt braucht einen anderen Namen."_s);
        row("no map", {u"loesbar.map"_s, u"quelle.js.map"_s, u"b.pdf"_s},
            u"irrgarten-karte: quelle.js.map: keine Irrgarten-Karte: Zeile 1 ist „{\"version\":3,\"file\":\"app.js\",\"sources\":[…“."_s);
        row("an empty file", {u"leer.map"_s, u"b.pdf"_s}, u"irrgarten-karte: leer.map: keine Irrgarten-Karte: die Datei ist leer."_s);
        row("a missing map", {u"fehlt.map"_s, u"b.pdf"_s},
            u"irrgarten-karte: Datei fehlt.map kann nicht geöffnet werden. Die Datei fehlt (ENOENT)."_s);
        // --force passes the check of what stands there, so the error comes from creating the
        // file; a folder cannot be replaced by one.
        row("a folder as the target", {u"--count=1"_s, u"--force"_s, u"ordner.pdf"_s},
            u"irrgarten-karte: Datei ordner.pdf kann nicht erstellt werden. Der Name ist ein Ordner (EISDIR)."_s);
    }
    void sheetRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        QTemporaryDir folder;
        const Grid maze = mazeOfSeed(1);
        QVERIFY(writeBytes(folder.filePath(u"loesbar.map"_s), mapBytes(maze)));
        // The same map under a name ending in .pdf, which passes the check of the name and leads
        // the rows on to the check of the contents.
        QVERIFY(writeBytes(folder.filePath(u"karte.pdf"_s), mapBytes(maze)));
        QVERIFY(writeBytes(folder.filePath(u"quelle.js.map"_s), kSourceMap));
        QVERIFY(writeBytes(folder.filePath(u"leer.map"_s), QByteArray()));
        QVERIFY(QDir(folder.path()).mkdir(u"ordner.pdf"_s));
        // Taken after the files are laid out and before the program runs, so the comparison at the
        // end shows precisely what the refused run did.
        const QStringList before = snapshot(folder.path());
        const Run run = karte(arguments, folder.path());
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.split(u'\n').contains(err), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(snapshot(folder.path()), before);
    }

    // A sheet replaces an empty file or a PDF, and with --force anything else but its maps;
    // 1,000 mazes, the most, make 334 pages at six a page.
    void sheetReplacesAndHoldsAThousand()
    {
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"alt.pdf"_s), QByteArray("%PDF-1.4\n")));
        QVERIFY(writeBytes(folder.filePath(u"leer.pdf"_s), QByteArray()));
        QVERIFY(writeBytes(folder.filePath(u"notiz.pdf"_s), QByteArray("Einkaufsliste")));
        // No --force here: a file that begins as a PDF does and an empty one may both be replaced
        // without it.
        for (const QString& name : {u"alt.pdf"_s, u"leer.pdf"_s})
            QCOMPARE(karte({u"sheet"_s, u"--count=1"_s, name}, folder.path()).status, 0);
        // Refused first and forced afterwards on the same file, so the difference between the two
        // runs is the option alone.
        QCOMPARE(karte({u"sheet"_s, u"--count=1"_s, u"notiz.pdf"_s}, folder.path()).status, 2);
        QCOMPARE(fileBytes(folder.filePath(u"notiz.pdf"_s)), QByteArray("Einkaufsliste"));
        QCOMPARE(karte({u"sheet"_s, u"--count=1"_s, u"--force"_s, u"notiz.pdf"_s}, folder.path()).status, 0);
        QCOMPARE(a4Pages(folder.filePath(u"notiz.pdf"_s)), 2);

        // 1000 mazes at six a page fill 167 pages, and with the answers 334. The first seed lies
        // 296 below the end of the range, so most of the mazes get seeds that have started again
        // from 0.
        const Run run = karte({u"sheet"_s, u"--count=1000"_s, u"--per-page=6"_s, u"--seed=4294967000"_s, u"viele.pdf"_s},
                              folder.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(a4Pages(folder.filePath(u"viele.pdf"_s)), 334);
        // The seeds go on past the largest from 0.
        QVERIFY(pageText(folder.filePath(u"viele.pdf"_s), 167).contains(u"Nr. 1000 · Startwert 703"_s));
        // alt, leer, notiz and viele are the four. Hidden files are counted, so leftovers of the
        // refused or replaced files would show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // render --crop draws the smallest box holding every open cell, nothing else: the same
    // pixels as that part of the whole picture, in each kind of file, overlays included.
    void renderCropsToTheOpenCells_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QRect>("box"); // in cells
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("options");
        RandomState random{5};
        const Grid small = makeMaze(random, {MazeAlgorithm::Wilson, 30}, {0, 0, 21, 9});
        Grid inside = drawnBoard({}, CellKind::Wall);
        // The cell at row 44, column 73 touches none of the others, yet it alone sets the last row
        // and column of the box. A crop that followed the reachable cells would be too small.
        for (int cell : {40 * 85 + 70, 40 * 85 + 71, 41 * 85 + 71, 42 * 85 + 71, 42 * 85 + 72, 44 * 85 + 73})
            inside.setKind(cell, CellKind::Path);
        inside.setKind(40 * 85 + 70, CellKind::Start);
        inside.setKind(42 * 85 + 72, CellKind::Goal);
        for (const QString& kind : {u"png"_s, u"svg"_s, u"pdf"_s}) {
            QTest::newRow(qPrintable(u"a small maze, "_s + kind)) << small << QRect(0, 0, 21, 9) << u"bild."_s + kind
                                                                  << QStringList{u"--solution"_s};
            QTest::newRow(qPrintable(u"cells in the middle, "_s + kind))
                << inside << QRect(70, 40, 4, 5) << u"bild."_s + kind << QStringList{u"--cell-size=7"_s, u"--distances"_s};
        }
        QTest::newRow("the open board") << Grid{} << QRect(0, 0, 85, 85) << u"bild.png"_s << QStringList{};
        // In a palette: its colours, and the black-and-white look's ring, cross and dots.
        QTest::newRow("black and white, png")
            << small << QRect(0, 0, 21, 9) << u"bild.png"_s << QStringList{u"--solution"_s, u"--palette"_s, u"schwarzweiss"_s};
        QTest::newRow("black and white, cells in the middle, png")
            << inside << QRect(70, 40, 4, 5) << u"bild.png"_s
            << QStringList{u"--cell-size=7"_s, u"--solution"_s, u"--palette"_s, u"schwarzweiss"_s};
        for (const QString& kind : {u"png"_s, u"svg"_s})
            QTest::newRow(qPrintable(u"high contrast, "_s + kind))
                << inside << QRect(70, 40, 4, 5) << u"bild."_s + kind
                << QStringList{u"--cell-size=7"_s, u"--distances"_s, u"--palette"_s, u"kontrast"_s};
    }
    void renderCropsToTheOpenCells()
    {
        QFETCH(Grid, grid);
        QFETCH(QRect, box);
        QFETCH(QString, picture);
        QFETCH(QStringList, options);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(grid)));
        // The table passes 7 or nothing, and without the option a cell has 10 pixels. The size is
        // needed to turn the box from cells into pixels.
        const int cellSize = options.contains(u"--cell-size=7"_s) ? 7 : 10;
        // The whole picture is always a PNG, drawn with the same options, and serves as the model.
        // The cropped one may be of another kind and is compared after rasterising.
        const Run whole = karte(QStringList{u"render"_s, u"karte.map"_s, u"ganz.png"_s} + options, folder.path());
        QCOMPARE(whole.status, 0);
        const Run cropped = karte(QStringList{u"render"_s, u"--crop"_s, u"karte.map"_s, picture} + options, folder.path());
        QCOMPARE(cropped.status, 0);
        // The sentence counts from 1, and QRect's bottom() and right() are the last row and column
        // inside. The box at column 70, row 40 with 4 × 5 cells is thus "Zeile 41 bis 45, Spalte
        // 71 bis 74".
        QVERIFY2(cropped.out.startsWith(u"Bild %1 × %2 Pixel nach %3 geschrieben, auf Zeile %4 bis %5, Spalte %6 bis %7 zugeschnitten"_s
                                            .arg(box.width() * cellSize)
                                            .arg(box.height() * cellSize)
                                            .arg(picture)
                                            .arg(box.top() + 1)
                                            .arg(box.bottom() + 1)
                                            .arg(box.left() + 1)
                                            .arg(box.right() + 1)),
                 qPrintable(cropped.out));
        const QImage expected = QImage(folder.filePath(u"ganz.png"_s))
                                    .copy(box.left() * cellSize, box.top() * cellSize, box.width() * cellSize, box.height() * cellSize)
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = rasterised(folder.filePath(picture));
        QCOMPARE(drawn.size(), expected.size());
        // No difference at all is allowed, which asks more than renderVectorIsThePng does: its
        // pictures may differ in a few pixels at the cell edges.
        QCOMPARE(differingPixels(drawn, expected).size(), 0);
    }

    void renderCropRefusesAllWalls()
    {
        QTemporaryDir folder;
        // A board of walls alone has no open cell, so there is no box to draw; a picture of size 0
        // would be no valid file.
        QVERIFY(writeBytes(folder.filePath(u"mauern.map"_s), mapBytes(drawnBoard({}, CellKind::Wall))));
        const Run run = karte({u"render"_s, u"--crop"_s, u"mauern.map"_s, u"bild.png"_s}, folder.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, u"irrgarten-karte: mauern.map hat nur Mauern: mit --crop bleibt nichts zu zeichnen.\n"_s);
        QVERIFY(!QFile::exists(folder.filePath(u"bild.png"_s)));
    }

    void generateReplacesOnlyWithForce()
    {
        QTemporaryDir folder;
        const QString map = folder.filePath(u"alt.map"_s);
        QVERIFY(writeBytes(map, "1\r\n2\r\n"));
        const QStringList before = snapshot(folder.path());

        const Run refused = karte({u"generate"_s, u"--seed"_s, u"1"_s, u"alt.map"_s}, folder.path());
        QCOMPARE(refused.status, 2);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.contains(u"alt.map"_s) && refused.err.contains(u"--force"_s), qPrintable(refused.err));
        // The refused run must leave the old map with its bytes and its time, so the snapshot is
        // compared before --force is tried on the same file.
        QCOMPARE(snapshot(folder.path()), before);

        const Run forced = karte({u"generate"_s, u"--seed"_s, u"1"_s, u"--force"_s, u"alt.map"_s}, folder.path());
        QCOMPARE(forced.status, 0);
        QCOMPARE(fileBytes(map), fileBytes(QStringLiteral(IRRGARTEN_TEST_DATA "/maze_seed_1.map")));
    }

    void generateTakesTheSeedFromTheClock()
    {
        QTemporaryDir folder;
        const Run run = karte({u"generate"_s, u"uhr.map"_s}, folder.path());
        QCOMPARE(run.status, 0);
        // The seed is captured from the message, since it is the one way to learn which was used.
        // The word "zufällig" tells such runs from those with a given seed.
        const QRegularExpressionMatch match =
            QRegularExpression(u"^Irrgarten mit Startwert (\\d+) \\(zufällig\\) nach uhr.map geschrieben.\n$"_s)
                .match(run.out);
        QVERIFY2(match.hasMatch(), qPrintable(run.out));
        // The seed it names gives the same maze again.
        const Run again = karte({u"generate"_s, u"--seed"_s, match.captured(1), u"wieder.map"_s}, folder.path());
        QCOMPARE(again.status, 0);
        QCOMPARE(fileBytes(folder.filePath(u"wieder.map"_s)), fileBytes(folder.filePath(u"uhr.map"_s)));
    }

    // Runs in quick succession, as in a loop, each get their own seed.
    void runsInARowGetDifferentSeeds()
    {
        QTemporaryDir folder;
        QSet<QString> seeds;
        for (int k = 0; k < 5; ++k) {
            const Run run = karte({u"generate"_s, u"uhr%1.map"_s.arg(k)}, folder.path());
            QCOMPARE(run.status, 0);
            // Cut at the blanks, the fourth word of "Irrgarten mit Startwert N ..." is the seed.
            // The set keeps each value once, so five entries mean five different seeds.
            seeds.insert(run.out.section(u' ', 3, 3));
        }
        QCOMPARE(seeds.size(), 5);
    }

    // A write that fails midway (the file size limit) leaves the old file whole and no other file.
    // The program itself ignores SIGXFSZ: the child gets the limit and the signal's default.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("old");
        // The old file begins with the signature of a PNG, so render accepts it as replaceable and
        // gets as far as writing. The 2000 bytes after it would be lost if the file were opened
        // for writing in place.
        QTest::newRow("render") << QStringList{u"render"_s, u"karte.map"_s, u"ziel"_s}
                                << QByteArray("\x89PNG\r\n\x1a\n").append(2000, 'x');
        QTest::newRow("generate") << QStringList{u"generate"_s, u"--force"_s, u"ziel"_s} << QByteArray(2000, 'x');
        QTest::newRow("sheet") << QStringList{u"sheet"_s, u"--count=2"_s, u"ziel.pdf"_s} << QByteArray(2000, 'x');
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, old);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(variedBoard())));
        QVERIFY(writeBytes(folder.filePath(u"ziel"_s), old));
        // Each row finds the same three files, and the unused target has to stay untouched as
        // well. The PDF header lets sheet pass its check without --force.
        QVERIFY(writeBytes(folder.filePath(u"ziel.pdf"_s), QByteArray("%PDF-1.4\n") + old));
        const QStringList before = snapshot(folder.path());

        // The function runs in the child, so the limit applies to the program and not to the test,
        // which still has to write its own files.
        const Run run = karte(arguments, folder.path(), [] {
            ::signal(SIGXFSZ, SIG_DFL);
            // Both the soft and the hard limit are 128 bytes, so a write beyond them fails with
            // EFBIG once the signal is ignored.
            const rlimit limit{128, 128}; // well below the size of any picture or map
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, u"irrgarten-karte: Stream-Schreibfehler. Die Datei wäre größer als erlaubt (EFBIG).\n"_s);
        QCOMPARE(snapshot(folder.path()), before);
    }

    // render replaces only nothing, an empty file (one made for it, as a thumbnailer does) or a
    // file of the picture's own kind, unless --force says so: a map in the picture's place is kept.
    void renderReplacesOnlyPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old"); // what stands at the name; "fifo" for a named pipe
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("refusedAs"); // the kind the refusal names; empty: replaced
        const QByteArray png("\x89PNG\r\n\x1a\n");
        const QByteArray map = mapBytes(mazeOfSeed(1));
        const QByteArray svg("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
        // "<svg" as the last four of the first 4,096 bytes, and one byte later.
        const QByteArray lateSvg = QByteArray("<!--").append(4092 - 4 - 3, ' ').append("-->") + "<svg/>";
        const QByteArray tooLateSvg = QByteArray(" ") + lateSvg;
        QTest::newRow("a map") << u"bild.png"_s << map << false << u"PNG-Bild"_s;
        QTest::newRow("a map, forced") << u"bild.png"_s << map << true << QString();
        QTest::newRow("text") << u"bild.png"_s << QByteArray("Notizen\n") << false << u"PNG-Bild"_s;
        // The signature has eight bytes, and a file holding the first seven is no PNG. The row
        // "just the signature" is the other side of this limit.
        QTest::newRow("seven bytes of the signature") << u"bild.png"_s << png.left(7) << false << u"PNG-Bild"_s;
        QTest::newRow("the signature, one byte wrong")
            << u"bild.png"_s << QByteArray(png).replace(1, 1, "p") << false << u"PNG-Bild"_s;
        // What follows the signature is not looked at: "alt" makes no valid picture, yet the file
        // counts as a PNG and is replaced.
        QTest::newRow("a PNG") << u"bild.png"_s << png + "alt" << false << QString();
        QTest::newRow("just the signature") << u"bild.png"_s << png << false << QString();
        QTest::newRow("an empty file") << u"bild.png"_s << QByteArray() << false << QString();
        QTest::newRow("a named pipe") << u"bild.png"_s << QByteArray("fifo") << false << u"PNG-Bild"_s;
        QTest::newRow("an SVG as a PNG") << u"bild.png"_s << svg << false << u"PNG-Bild"_s;
        QTest::newRow("an SVG") << u"bild.svg"_s << svg << false << QString();
        // The ending decides the kind whatever its case. Had "SVG" in capitals been read as a
        // PNG's name, the old SVG would be refused.
        QTest::newRow("an SVG, ending in capitals") << u"bild.SVG"_s << svg << false << QString();
        QTest::newRow("<svg within 4 KiB") << u"bild.svg"_s << lateSvg << false << QString();
        QTest::newRow("<svg beyond 4 KiB") << u"bild.svg"_s << tooLateSvg << false << u"SVG-Bild"_s;
        QTest::newRow("a PNG as an SVG") << u"bild.svg"_s << png + "alt" << false << u"SVG-Bild"_s;
        QTest::newRow("a map as an SVG") << u"bild.svg"_s << map << false << u"SVG-Bild"_s;
        QTest::newRow("a map as an SVG, forced") << u"bild.svg"_s << map << true << QString();
        QTest::newRow("an empty file as an SVG") << u"bild.svg"_s << QByteArray() << false << QString();
        QTest::newRow("a PDF") << u"bild.pdf"_s << QByteArray("%PDF-1.4\n%alt\n") << false << QString();
        QTest::newRow("a PDF, ending in capitals") << u"Bild.PDF"_s << QByteArray("%PDF-1.7\n") << false << QString();
        QTest::newRow("%PDF- not at the start") << u"bild.pdf"_s << QByteArray(" %PDF-1.4\n") << false
                                                << u"PDF-Dokument"_s;
        QTest::newRow("%PDF without its dash") << u"bild.pdf"_s << QByteArray("%PDF") << false << u"PDF-Dokument"_s;
        QTest::newRow("an SVG as a PDF") << u"bild.pdf"_s << svg << false << u"PDF-Dokument"_s;
        QTest::newRow("a PDF as a PNG") << u"bild.png"_s << QByteArray("%PDF-1.4\n") << false << u"PNG-Bild"_s;
        QTest::newRow("an empty file as a PDF") << u"bild.pdf"_s << QByteArray() << false << QString();
    }
    void renderReplacesOnlyPictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(bool, force);
        QFETCH(QString, refusedAs);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(variedBoard())));
        const QString picture = folder.filePath(name);
        // The word "fifo" as contents is a sign of the table and not a file's text. Such a row
        // makes a pipe, which can be told apart by its type but must not be opened for reading.
        if (old == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0644), 0);
        else
            QVERIFY(writeBytes(picture, old));
        const QStringList before = snapshot(folder.path());

        QStringList arguments{u"render"_s, u"karte.map"_s, name};
        // Position 1 is right after the command's name, so the option comes before both file
        // names.
        if (force)
            arguments.insert(1, u"--force"_s);
        const Run run = karte(arguments, folder.path());
        if (refusedAs.isEmpty()) {
            QCOMPARE(run.status, 0);
            const QByteArray written = fileBytes(picture);
            // The suffix is put in lower case here as well, so the rows in capitals are checked
            // against the same beginnings as the others.
            const QString suffix = QFileInfo(name).suffix().toLower();
            QVERIFY(suffix == u"svg"_s   ? written.startsWith("<?xml") && written.contains("<svg")
                    : suffix == u"pdf"_s ? written.startsWith("%PDF-")
                                         : written.startsWith("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));
        } else {
            QCOMPARE(run.status, 2);
            // The whole stream is compared, so the refusal is one line that names the file, the
            // kind that was expected and the way to replace it.
            QCOMPARE(run.err, u"irrgarten-karte: Datei "_s + name + u" ist kein "_s + refusedAs
                                  + u"; render ersetzt sie nur mit --force.\n"_s);
            QVERIFY(run.out.isEmpty());
            QCOMPARE(snapshot(folder.path()), before);
        }
    }

    // The names the wrong way round: the picture read as a map, the map in the picture's place.
    void renderWithSwappedNamesKeepsTheMap()
    {
        QTemporaryDir folder;
        const QByteArray map = mapBytes(mazeOfSeed(1));
        QVERIFY(writeBytes(folder.filePath(u"irrgarten.map"_s), map));
        // The picture is made by the program itself, so the next call is the first one with its
        // two names exchanged.
        QCOMPARE(karte({u"render"_s, u"irrgarten.map"_s, u"loesung.png"_s}, folder.path()).status, 0);
        const QStringList before = snapshot(folder.path());

        const Run run = karte({u"render"_s, u"--solution"_s, u"loesung.png"_s, u"irrgarten.map"_s}, folder.path());
        QCOMPARE(run.status, 2);
        // The message differs from the plain refusal because both sides fit the mistake: the
        // target is no picture and the supposed map is one. Just then does it suggest that the
        // names were swapped.
        QCOMPARE(run.err, u"irrgarten-karte: Datei irrgarten.map ist kein PNG-Bild, aber loesung.png ist eines: KARTE "
                          u"und BILD vertauscht? render ersetzt irrgarten.map nur mit --force.\n"_s);
        QCOMPARE(snapshot(folder.path()), before);
        QCOMPARE(fileBytes(folder.filePath(u"irrgarten.map"_s)), map);

        // With --force the picture is still no map.
        const Run forced = karte({u"render"_s, u"--force"_s, u"loesung.png"_s, u"irrgarten.map"_s}, folder.path());
        QCOMPARE(forced.status, 2);
        // Forced, the target is no longer in question, and reading the picture as a map is what
        // stops the run. Its signature has a line break after "PNG", which ends the quoted first
        // line.
        QCOMPARE(forced.err, u"irrgarten-karte: loesung.png: keine Irrgarten-Karte: Zeile 1 ist „\\x89PNG“.\n"_s);
        QCOMPARE(snapshot(folder.path()), before);
    }

    // With both streams in one file (">log 2>&1") the lines come in the order they were made.
    void outputAndErrorsKeepTheirOrder()
    {
        QTemporaryDir folder;
        QProcess process;
        process.setWorkingDirectory(folder.path());
        // Merging gives both streams one pipe, so the order of arrival is kept. Output held back
        // in a buffer until the end would come after the error and fail the comparison of the
        // first line.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(IRRGARTEN_KARTE),
                      {u"render"_s, u"--solution"_s, input(u"mauer.map"_s), u"bild.png"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(process.readAll()).split(u'\n');
        // One line from each stream and the empty string after the last break. The map is walled
        // in, so render has something to say on both.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u"Bild 850 × 850 Pixel nach bild.png geschrieben."_s);
        QVERIFY2(lines[1].startsWith(u"irrgarten-karte: "_s + input(u"mauer.map"_s) + u" ist nicht lösbar"_s),
                 qPrintable(lines[1]));
    }

    // --palette draws in that palette; standard is the default, byte for byte, in each kind.
    void renderPalette_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("png") << u"bild.png"_s;
        QTest::newRow("svg") << u"bild.svg"_s;
        QTest::newRow("pdf") << u"bild.pdf"_s;
    }
    void renderPalette()
    {
        QFETCH(QString, picture);
        QTemporaryDir folder;
        const Grid board = mazeOfSeed(1);
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(board)));
        const auto render = [&](const QStringList& options) {
            // The old picture is removed so that the bytes read below can only come from this run;
            // a run that wrote nothing gives empty bytes.
            QFile::remove(folder.filePath(picture));
            const Run run = karte(QStringList{u"render"_s, u"--solution"_s} + options + QStringList{u"karte.map"_s, picture},
                                  folder.path());
            return std::pair(run, fileBytes(folder.filePath(picture)));
        };
        const auto [plain, plainBytes] = render({});
        const auto [standard, standardBytes] = render({u"--palette=standard"_s});
        QCOMPARE(standard.status, 0);
        // Equal bytes mean that naming the default changes nothing at all, and the message is the
        // same too, without the word about the palette that the others add.
        QCOMPARE(standardBytes, plainBytes);
        QCOMPARE(standard.out, plain.out);
        for (const QString& name : {u"farbfehlsichtig"_s, u"kontrast"_s, u"schwarzweiss"_s}) {
            const auto [run, bytes] = render({u"--palette"_s, name});
            QCOMPARE(run.status, 0);
            QVERIFY2(run.out.endsWith(u", Farbgebung "_s + name + u".\n"_s), qPrintable(run.out));
            QVERIFY(!bytes.isEmpty() && bytes != plainBytes);
            const QImage image = rasterised(folder.filePath(picture));
            // The points are found for cells of 10 pixels, the default size, which is why the
            // options here never change it.
            const QPoint wall = cellCentre(board, CellKind::Wall), path = cellCentre(board, CellKind::Path);
            // Index 1 is the wall's place in the palette. paletteNamed() gives an optional that is
            // taken without a test, so the names in the loop have to be ones it knows.
            const Rgb wallColour = paletteOf(*paletteNamed(name.toStdString())).kinds[1];
            QCOMPARE(image.pixel(wall), qRgb(wallColour.r, wallColour.g, wallColour.b));
            QVERIFY(image.pixel(path) != image.pixel(wall));
        }
    }

    void renderPixels_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("width"); // and height, in pixels
        QTest::newRow("default") << QStringList{} << 850;
        QTest::newRow("1") << QStringList{u"--cell-size"_s, u"1"_s} << 85;
        QTest::newRow("3") << QStringList{u"--cell-size=3"_s} << 255;
        QTest::newRow("64") << QStringList{u"--cell-size"_s, u"64"_s} << 5440;
        QTest::newRow("cell size given twice: the last counts")
            << QStringList{u"--cell-size"_s, u"5"_s, u"--cell-size=7"_s} << 595;
        // --size N: the largest cells whose picture is at most N pixels wide, at most 64 pixels.
        QTest::newRow("size 256") << QStringList{u"--size"_s, u"256"_s} << 255;
        QTest::newRow("size 255") << QStringList{u"--size=255"_s} << 255;
        QTest::newRow("size 254") << QStringList{u"--size=254"_s} << 170;
        QTest::newRow("size 850") << QStringList{u"--size"_s, u"850"_s} << 850;
        QTest::newRow("size 85") << QStringList{u"--size"_s, u"85"_s} << 85;
        // 100000 / 85 would be 1176 pixels per cell. The limit of 64 applies first and gives 85 ×
        // 64 = 5440.
        QTest::newRow("size larger than 64 pixels per cell") << QStringList{u"--size"_s, u"100000"_s} << 5440;
        // Below one pixel per cell: N pixels, each in the colour of the cell under its centre.
        QTest::newRow("size 84, below one pixel per cell") << QStringList{u"--size"_s, u"84"_s} << 84;
        QTest::newRow("size 51") << QStringList{u"--size=51"_s} << 51;
        QTest::newRow("size 1") << QStringList{u"--size"_s, u"1"_s} << 1;
        QTest::newRow("size 84 with the route") << QStringList{u"--solution"_s, u"--size=84"_s} << 84;
        QTest::newRow("size 60 with the route") << QStringList{u"--size=60"_s, u"--solution"_s} << 60;
        // Leading zeros of any count, for either option.
        QTest::newRow("cell size after 30 zeros") << QStringList{u"--cell-size="_s + QString(30, u'0') + u'3'} << 255;
        QTest::newRow("size after 30 zeros") << QStringList{u"--size"_s, QString(30, u'0') + u"850"_s} << 850;
    }
    void renderPixels()
    {
        QFETCH(QStringList, options);
        QFETCH(int, width);
        QTemporaryDir folder;
        // Rows and columns differ, so that a pixel showing a wrong row shows.
        const Grid board = mazeOfSeed(1);
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(board)));
        // The expected colour of each cell is worked out first, so the loop over the pixels has to
        // look it up only.
        std::vector<QRgb> colours(kCellCount);
        for (int i = 0; i < kCellCount; ++i)
            colours[std::size_t(i)] = colourOf(board.kind(i));
        const bool solution = options.contains(u"--solution"_s);
        // The route's cells replace the colours of the kinds. The list holds the cells between
        // start and goal without the two themselves, which therefore keep their own colours.
        if (solution)
            for (const int i : routeBetween(board, board.StartIndex(), board.GoalIndex()).value_or(std::vector<int>{}))
                colours[std::size_t(i)] = kYellow;
        // An old picture to replace; a thumbnailer's output name is often not there yet.
        if (!options.contains(u"--size"_s) && !options.value(0).startsWith(u"--size="_s))
            QVERIFY(writeBytes(folder.filePath(u"bild.png"_s), "\x89PNG\r\n\x1a\naltes Bild"));

        const Run run = karte(QStringList{u"render"_s} + options + QStringList{u"karte.map"_s, u"bild.png"_s},
                              folder.path());
        QCOMPARE(run.status, 0);
        const QString written = u"Bild %1 × %1 Pixel nach bild.png geschrieben"_s.arg(width);
        // With a route more words follow, whose number of cells renderSolution checks. Without one
        // the line has to end right after "geschrieben".
        QVERIFY2(solution ? run.out.startsWith(written + u", mit einer kürzesten Route"_s) : run.out == written + u".\n"_s,
                 qPrintable(run.out));
        QVERIFY(run.err.isEmpty());
        const QByteArray png = fileBytes(folder.filePath(u"bild.png"_s));
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(width, width));
        // Finds the cell under a pixel's centre. At width 850 pixel 9 gives 9.5 × 85 / 850 = 0.95,
        // cell 0. At width 84 pixel 41 falls in cell 41 and pixel 42 already in cell 43, so one
        // row and one column are skipped.
        const auto under = [width](int pixel) { return int(std::floor((pixel + 0.5) * 85 / width)); };
        for (int y = 0; y < width; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const int cell = indexOf(under(y), under(x));
                if (line[x] != colours[std::size_t(cell)])
                    QFAIL(qPrintable(u"pixel (%1, %2) of cell %3 is %4"_s.arg(x).arg(y).arg(cell).arg(line[x], 0, 16)));
            }
        }
    }

    // An SVG or a PDF draws the PNG's picture, with every option: rasterised at the picture's
    // size (SVG by librsvg, PDF by poppler at 72 dpi) few pixels differ, all at cell edges. Both
    // are the same rectangles, merged, and small; the PDF is one page, one point per pixel.
    void renderVectorIsThePng_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rects"); // -1: any number below the cells shown
        const QByteArray maze = mapBytes(mazeOfSeed(1));
        QTest::newRow("default") << QStringList{} << maze << 850 << -1;
        QTest::newRow("route") << QStringList{u"--solution"_s} << maze << 850 << -1;
        QTest::newRow("distances and route") << QStringList{u"--distances"_s, u"--solution"_s} << maze << 850 << -1;
        QTest::newRow("cell size 1, route") << QStringList{u"--cell-size=1"_s, u"--solution"_s} << maze << 85 << -1;
        QTest::newRow("cell size 3") << QStringList{u"--cell-size"_s, u"3"_s} << maze << 255 << -1;
        QTest::newRow("cell size 64, route") << QStringList{u"--solution"_s, u"--cell-size=64"_s} << maze << 5440 << -1;
        QTest::newRow("size 256, route") << QStringList{u"--size=256"_s, u"--solution"_s} << maze << 255 << -1;
        QTest::newRow("size 84, route") << QStringList{u"--size=84"_s, u"--solution"_s} << maze << 84 << -1;
        QTest::newRow("size 51") << QStringList{u"--size"_s, u"51"_s} << maze << 51 << -1;
        // One pixel shows one cell, so there can be one rectangle alone. The limit used for the
        // other rows, less than half of the cells, would be 0 here and could not be met.
        QTest::newRow("size 1") << QStringList{u"--size=1"_s} << maze << 1 << 1;
        // Cells of equal colour are merged across rows and columns, so 7225 path cells become a
        // single rectangle.
        QTest::newRow("open board") << QStringList{} << mapBytes(Grid{}) << 850 << 1;
        // Start, goal, the route along the first row and down the last column, the rest.
        QTest::newRow("start and goal, route") << QStringList{u"--solution"_s} << boardText({}) << 850 << 5;
    }
    void renderVectorIsThePng()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, map);
        QFETCH(int, width);
        QFETCH(int, rects);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), map));
        QString pngSays;
        for (const QString& name : {u"bild.png"_s, u"bild.svg"_s, u"bild.pdf"_s}) {
            const Run run = karte(QStringList{u"render"_s} + options + QStringList{u"karte.map"_s, name}, folder.path());
            QCOMPARE(run.status, 0);
            QVERIFY2(run.out.startsWith(u"Bild %1 × %1 Pixel nach "_s.arg(width) + name + u" geschrieben"_s),
                     qPrintable(run.out));
            // The first message is kept with the picture's name exchanged, and the others have to
            // match it. The three kinds thus report the same size and the same additions.
            if (pngSays.isEmpty())
                pngSays = QString(run.out).replace(u"bild.png"_s, u"bild.svg"_s);
            else
                QCOMPARE(QString(run.out).replace(u"bild.pdf"_s, u"bild.svg"_s), pngSays);
        }
        const QImage png = rasterised(folder.filePath(u"bild.png"_s));
        QCOMPARE(png.size(), QSize(width, width));
        // The number divides the pixels and gives how many may differ: at 850 × 850 that is 1445
        // for the SVG and 3612 for the PDF. At size 1 it is 0, so that pixel has to be right.
        for (const auto& [name, share] : {std::pair{u"bild.svg"_s, 500}, std::pair{u"bild.pdf"_s, 200}}) {
            const QImage vector = rasterised(folder.filePath(name));
            QCOMPARE(vector.size(), png.size());
            const QList<QPoint> differing = differingPixels(vector, png);
            QVERIFY2(differing.size() <= qsizetype(width) * width / share, qPrintable(name));
            // A small number of differences is not enough: a wrong cell of a few pixels could hide
            // in it. Each differing pixel has to touch a cell edge, where renderers may round
            // differently.
            for (const QPoint p : differing)
                QVERIFY2(atCellEdge(p, width), qPrintable(u"%1: (%2, %3)"_s.arg(name).arg(p.x()).arg(p.y())));
        }

        const QByteArray svg = fileBytes(folder.filePath(u"bild.svg"_s));
        const QByteArray pdf = fileBytes(folder.filePath(u"bild.pdf"_s));
        // The size limits are for the detailed pictures with a route. They would be exceeded if
        // the cells were written one by one instead of merged.
        if (options.contains(u"--solution"_s) && width >= 850) {
            QVERIFY2(svg.size() <= 250000, qPrintable(QString::number(svg.size())));
            QVERIFY2(pdf.size() <= 60000, qPrintable(QString::number(pdf.size())));
        }
        const QString info = popplerSays(u"pdfinfo"_s, folder.filePath(u"bild.pdf"_s));
        QVERIFY2(info.contains(QRegularExpression(u"\\nPages: +1\\n"_s)), qPrintable(info));
        // One point per pixel, so a picture of 850 pixels is a page of 850 × 850 points, and
        // poppler at 72 dpi gives back the same size.
        QVERIFY2(info.contains(QRegularExpression(u"\\nPage size: +%1 x %1 pts\\n"_s.arg(width))), qPrintable(info));
        // Vector: no picture inside either (pdfimages lists a header of two lines, then one per image).
        QCOMPARE(popplerSays(u"pdfimages"_s, folder.filePath(u"bild.pdf"_s)).count(u'\n'), 2);
        QVERIFY(!svg.contains("<image"));
        // cairo writes a path of one rectangle as <rect>, the others' rectangles each end in " Z".
        const qsizetype inSvg = svg.count(" Z") + svg.count("<rect ");
        // " re f" in the page's content is a rectangle followed by its filling. Equal counts show
        // that both files were drawn from the same list of rectangles.
        QCOMPARE(pdfContent(pdf).count(" re f"), inSvg);
        // Rows with a known picture state the exact number. For mazes it has to stay below half of
        // the cells shown, 3612 for the full board, which shows that neighbours were merged.
        if (rects >= 0)
            QCOMPARE(inSvg, qsizetype(rects));
        else
            QVERIFY2(inSvg < qsizetype(std::min(width, 85)) * std::min(width, 85) / 2, qPrintable(QString::number(inSvg)));
    }

    void renderSolution_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<QList<int>>("route"); // the yellow cells where the tie rule decides; empty: any
        // In such a maze the way is not chosen among equals on purpose, so the column stays empty
        // and the walk at the end of the test judges the route.
        QTest::newRow("maze") << mapBytes(mazeOfSeed(1)) << 2 << QList<int>{};
        QTest::newRow("another maze") << mapBytes(mazeOfSeed(20240601)) << 10 << QList<int>{};
        // Many shortest routes across the open board; any one of them will do.
        QTest::newRow("open board") << boardText({}) << 1 << QList<int>{};
        QTest::newRow("side by side") << boardText({{1, CellKind::Goal}}, true, false) << 4 << QList<int>{};
        // The route walks over start- and goal-coloured cells that are not remembered.
        // Walls leave the remembered start (86, the last "2") one way out: over the start-coloured
        // cell 1 and the goal-coloured cell 2, neither of them remembered.
        QTest::newRow("over other start and goal cells")
            << boardText({{86, CellKind::Start}, {1, CellKind::Start}, {2, CellKind::Goal}, {0, CellKind::Wall},
                          {85, CellKind::Wall}, {87, CellKind::Wall}, {171, CellKind::Wall}},
                         false, true)
            << 3 << QList<int>{};
        // Start 0 and goal 2 are two steps apart with one cell between them, which is the case for
        // the singular "1 gelbes Feld".
        QTest::newRow("one cell between") << QByteArray("2\r\n0\r\n3\r\n") << 7 << QList<int>{};
        // The wall in cell 1 sends the route through 85, 86 and 87. That is 4 steps, so 3 yellow
        // cells are expected.
        QTest::newRow("detour") << QByteArray("2\r\n1\r\n3\r\n") << 5 << QList<int>{};
        // Start, wall and goal in one column: of the ways round the wall the route takes the left.
        QTest::newRow("round a wall in the column, on the left")
            << boardText({{86, CellKind::Start}, {171, CellKind::Wall}, {256, CellKind::Goal}}, false, false) << 3
            << QList<int>{85, 170, 255};
        // Drawn as the editor reads it: LF breaks, a blank and a wide line leave their cells paths.
        QTest::newRow("touched by hand") << QByteArray("2\n1\n\n11\n 1\n3\n") << 2 << QList<int>{};
    }
    void renderSolution()
    {
        QFETCH(QByteArray, map);
        QFETCH(int, cellSize);
        QFETCH(QList<int>, route);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), map));
        // The text is read with the library's reader, which follows the editor's rules, so start,
        // goal and kinds also come out right for the texts touched by hand.
        Grid board;
        ReadMap(map.toStdString(), board);
        const int start = board.StartIndex();
        const int goal = board.GoalIndex();
        const int distance = routeSteps(board, start, goal).value_or(-1);
        // 0 or -1 would mean that the row has no route to test, and the count of distance - 1
        // yellow cells below would make no sense.
        QVERIFY(distance >= 1);

        const Run run = karte({u"render"_s, u"--solution"_s, u"--cell-size"_s, QString::number(cellSize),
                               u"karte.map"_s, u"bild.png"_s},
                              folder.path());
        QCOMPARE(run.status, 0);
        // The sentence has three forms: no cell between, one cell and several. The number is one
        // less than the steps, because the goal is reached by the last step and is not yellow.
        const QString yellowCells = distance == 1   ? u"Start und Ziel liegen nebeneinander"_s
                                    : distance == 2 ? u"1 gelbes Feld"_s
                                                    : u"%1 gelbe Felder"_s.arg(distance - 1);
        QVERIFY2(run.out.contains(u"mit einer kürzesten Route ("_s + yellowCells + u")."_s), qPrintable(run.out));
        const std::vector<QRgb> colours = cellColours(QImage(folder.filePath(u"bild.png"_s)), cellSize);
        // After a failure in cellColours() the list is too short to index, so the test has to stop
        // here.
        if (QTest::currentTestFailed())
            return;

        std::set<int> yellow;
        for (int i = 0; i < kCellCount; ++i) {
            // Both sides are masked because the list holds colours without alpha. A cell that is
            // not yellow must still have the colour of its kind, so the route may change nothing
            // else.
            if (colours[std::size_t(i)] == (kYellow & 0xFFFFFFu)) {
                yellow.insert(i);
                QVERIFY2(board.kind(i) != CellKind::Wall, qPrintable(u"yellow wall at %1"_s.arg(i)));
            } else {
                QCOMPARE(colours[std::size_t(i)], colourOf(board.kind(i)) & 0xFFFFFFu);
            }
        }
        QCOMPARE(int(yellow.size()), distance - 1);
        // Just one row gives a list. It fixes which of two equally short routes is drawn;
        // elsewhere any shortest one passes.
        if (!route.isEmpty())
            QCOMPARE(yellow, std::set<int>(route.begin(), route.end()));
        // Start and goal have to keep their colours even when the route begins and ends there, or
        // the picture would no longer show where they are.
        QVERIFY(!yellow.count(start) && !yellow.count(goal));
        // Walk from the start: on a shortest route each cell has exactly one unvisited
        // neighbour on it (any other would be a short cut), and the walk ends at the goal.
        std::set<int> ahead = yellow;
        ahead.insert(goal);
        int cell = start;
        for (int step = 0; step < distance; ++step) {
            std::vector<int> next;
            for (const int n : ahead)
                if (areNeighbours(cell, n))
                    next.push_back(n);
            // More than one would be a short cut or a stray yellow cell, none would be a gap. Each
            // visited cell is taken out, so the walk cannot turn back.
            QCOMPARE(int(next.size()), 1);
            cell = next.front();
            ahead.erase(cell);
        }
        QCOMPARE(cell, goal);
        // All yellow cells were used up, so there are none beside the route that the count alone
        // might have let through.
        QVERIFY(ahead.empty());
    }

    // Each path cell the start reaches in the grey of its distance, from 224 for the nearest to
    // 56 for the farthest in even steps; the route on top; everything else in its own colour.
    void renderDistances_data()
    {
        QTest::addColumn<Grid>("board");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QList<int>>("shown"); // cell, colour (0xRRGGBB), cell, colour, ...
        // The farthest cell is 4 steps away, so the greys from 224 to 56 fall by (224 - 56) / 3 =
        // 56 per step: E0, A8, 70, 38. Cells 86 and 171 hang below cell 1 at distances 2 and 3 and
        // share the greys of cells 2 and 3.
        const QList<int> greys{1, 0xE0E0E0, 2, 0xA8A8A8, 3, 0x707070, 4, 0x383838, 86, 0xA8A8A8, 171, 0x707070};
        // Start, goal, a wall and the path cell out of reach keep the colours of their kinds. The
        // goal is 5 steps away but does not stretch the scale, as just path cells are shaded.
        const QList<int> kinds{0, 0x800080, 5, 0x0000FF, 6, 0xFF0000, 3000, 0x008000};
        const Grid branch = testing::drawnBoard({"S....Z",
                                                 "#.####",
                                                 "#.####"},
                                                CellKind::Wall);
        Grid pocket = branch;
        pocket.setKind(3000, CellKind::Path); // a path cell the start does not reach
        QTest::newRow("distances") << pocket << QStringList{u"--distances"_s}
                                   << u"Bild 170 × 170 Pixel nach bild.png geschrieben, mit den Entfernungen vom "
                                      u"Start in Grau."_s
                                   << greys + kinds;
        // The route covers cells 1 to 4 in yellow. The side branch keeps the greys it has without
        // the route, so the scale is still set by cell 4 under the yellow.
        QTest::newRow("with the route on top")
            << pocket << QStringList{u"--solution"_s, u"--distances"_s}
            << u"Bild 170 × 170 Pixel nach bild.png geschrieben, mit einer kürzesten Route (4 gelbe Felder), mit den "
               u"Entfernungen vom Start in Grau."_s
            << QList<int>{1, 0xFFFF00, 4, 0xFFFF00, 86, 0xA8A8A8, 171, 0x707070} + kinds;
        // The former start becomes a path. With nothing to measure from, the paths stay green and
        // the message gives the reason, while the status is still 0.
        Grid noStart = pocket;
        noStart.setKind(0, CellKind::Path);
        QTest::newRow("no start") << noStart << QStringList{u"--distances"_s}
                                  << u"Bild 170 × 170 Pixel nach bild.png geschrieben, ohne Entfernungen (kein Start)."_s
                                  << QList<int>{0, 0x008000, 1, 0x008000, 171, 0x008000, 5, 0x0000FF};
    }
    void renderDistances()
    {
        QFETCH(Grid, board);
        QFETCH(QStringList, options);
        QFETCH(QString, said);
        QFETCH(QList<int>, shown);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(u"karte.map"_s), mapBytes(board)));
        const Run run = karte(QStringList{u"render"_s, u"--cell-size=2"_s} + options + QStringList{u"karte.map"_s, u"bild.png"_s},
                              folder.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, said + u'\n');
        const std::vector<QRgb> colours = cellColours(QImage(folder.filePath(u"bild.png"_s)), 2);
        if (QTest::currentTestFailed())
            return;
        // The list holds pairs, cell and then colour, hence the step of 2. The numbers are
        // compared as hexadecimal text, so a failure prints a readable colour.
        for (qsizetype k = 0; k + 1 < shown.size(); k += 2)
            QCOMPARE(QString::number(colours[std::size_t(shown[k])], 16), QString::number(shown[k + 1], 16));
    }

    void renderSolutionWithoutRoute_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("why");
        // The reason is the same as in the line of check for this map, with both positions counted
        // from 1.
        QTest::newRow("walled in") << u"mauer.map"_s
                                   << u"Mauern trennen Start (Zeile 1, Spalte 1) und Ziel (Zeile 85, Spalte 85)"_s;
        QTest::newRow("no goal") << u"ohneziel.map"_s << u"kein Ziel"_s;
        QTest::newRow("neither start nor goal") << u"ohnebeide.map"_s << u"weder Start noch Ziel"_s;
    }
    void renderSolutionWithoutRoute()
    {
        QFETCH(QString, map);
        QFETCH(QString, why);
        QTemporaryDir folder;
        // The map is given by its full path because the program runs in a folder of its own. The
        // message has to repeat that path unchanged.
        const Run run = karte({u"render"_s, u"--solution"_s, input(map), folder.filePath(u"bild.png"_s)}, folder.path());
        // Status 1 is a result and no failure: the picture has been written, as the check of its
        // colours below shows, and just the route is missing.
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, u"irrgarten-karte: "_s + input(map) + u" ist nicht lösbar ("_s + why
                              + u"): das Bild zeigt keine Route.\n"_s);
        Grid board;
        ReadMap(fileBytes(input(map)).toStdString(), board);
        const std::vector<QRgb> colours = cellColours(QImage(folder.filePath(u"bild.png"_s)), 10);
        if (QTest::currentTestFailed())
            return;
        // Without a route the picture has to be the plain one, each cell in the colour of its kind
        // and none in yellow.
        for (int i = 0; i < kCellCount; ++i)
            QCOMPARE(colours[std::size_t(i)], colourOf(board.kind(i)) & 0xFFFFFFu);
    }
};

// This main creates no application object, so the tests cannot count on a running event loop. They
// wait with blocking calls such as waitForFinished() instead.
QTEST_APPLESS_MAIN(TestKarte)
#include "test_karte.moc"
