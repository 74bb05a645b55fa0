/*
 * Checks the cell geometry, fills, painting and text blocks of a grid board with Qt Test, mostly
 * as tables of cases. Line cells are judged two ways: lineFault tests general rules over many
 * slopes, and short hand-written lists fix exact cells. Boxes and frames are compared with a scan
 * of the whole board. Edits run on boards drawn from small pictures and are compared with a second
 * drawn board or with counts and remembered ends. Block text is parsed, refused, round-tripped and
 * pasted, so a change to its format touches several tests at once.
 */
#include "Areas.h"
#include "History.h"
#include "TestBoards.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace irrgarten;
using namespace irrgarten::testing;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::string)

namespace {

/// How far a cell's centre lies from the segment between the centres of a and b, in cell widths.
double distanceToSegment(int cell, int a, int b)
{
    // Columns serve as x and rows as y, both taken at cell centres, so a distance of 1 is one cell
    // width.
    const double px = columnOf(cell), py = rowOf(cell);
    const double ax = columnOf(a), ay = rowOf(a), bx = columnOf(b), by = rowOf(b);
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // Projects the cell onto the line through a and b; clamping t to 0..1 makes an end the nearest
    // point for cells beyond it. When a equals b the length is zero, and t = 0 avoids 0 / 0 and
    // measures to a itself. For a = (0, 0), b = (1, 2) and the cell (0, 1), given as row and
    // column, t is 2 / 5, the nearest point is x 0.8, y 0.4, and the distance is about 0.447.
    const double t = length2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The number of sideways and up or down steps between two cells, so 3 from (0, 0) to (1, 2).
int manhattan(int a, int b) { return std::abs(rowOf(a) - rowOf(b)) + std::abs(columnOf(a) - columnOf(b)); }

/// Every rule of a line from a to b; the first broken one, or empty. The bound is 0.75 cell
/// widths; taking the neighbour nearest the segment keeps within √2 / 2, which a Bresenham line
/// with its corners filled in does not, so that is what is asked.
QString lineFault(int a, int b)
{
    // Just above √2 / 2 = 0.707106…, so that a corner cell of a 45 degree line, which lies exactly
    // that far off, passes despite rounding.
    constexpr double kBound = 0.70711;
    const std::vector<int> cells = lineCells(a, b);
    // A path of single steps with no detour visits one cell more than it takes steps: 4 cells from
    // (0, 0) to (1, 2). The expected count is at least 1, so passing this check also makes front()
    // and back() below valid.
    if (int(cells.size()) != manhattan(a, b) + 1)
        return u"%1 cells"_s.arg(cells.size());
    if (cells.front() != a || cells.back() != b)
        return u"does not run from A to B"_s;
    // Starts at 1 because each cell is checked against the one before it. The distance to b must
    // fall by exactly one at every step, which rules out repeats, detours and diagonal moves.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (!areNeighbours(cells[i - 1], cells[i]) || manhattan(cells[i], b) != manhattan(cells[i - 1], b) - 1)
            return u"step %1 is no step towards B"_s.arg(i);
    }
    for (const int cell : cells)
        if (distanceToSegment(cell, a, b) > kBound)
            return u"cell %1 is %2 from the segment"_s.arg(cell).arg(distanceToSegment(cell, a, b));
    return {};
}

// Takes the list by value, so the caller's order is untouched. Duplicates stay in and still show
// up in a comparison.
std::vector<int> sorted(std::vector<int> cells)
{
    std::sort(cells.begin(), cells.end());
    return cells;
}

int at(int row, int column) { return indexOf(row, column); }

// Ends every row with a line feed, the last one too: {"2", "3"} becomes "2\n3\n", a form
// parseBlock reads.
std::string blockOf(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows)
        text += std::string(row) + '\n';
    return text;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is no test itself: it
// fills the table for the slot of the same name, which then runs once per row and reads the
// columns by name with QFETCH. Column names and types must therefore match between the two.
class TestAreas : public QObject {
    Q_OBJECT

private slots:
    void lineKeepsEveryRule_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        const int centre = at(40, 40);
        // The eight directions, each shallow and steep where it has both.
        QTest::newRow("east") << centre << at(40, 60);
        QTest::newRow("west") << centre << at(40, 3);
        QTest::newRow("north") << centre << at(2, 40);
        QTest::newRow("south") << centre << at(84, 40);
        QTest::newRow("north-east shallow") << centre << at(33, 61);
        QTest::newRow("north-east steep") << centre << at(11, 47);
        QTest::newRow("south-east") << centre << at(52, 45);
        QTest::newRow("south-west") << centre << at(44, 29);
        QTest::newRow("north-west") << centre << at(30, 31);
        QTest::newRow("diagonal, 45 degrees") << centre << at(50, 50);
        QTest::newRow("whole board, corner to corner") << 0 << kCellCount - 1;
        QTest::newRow("other corners") << at(84, 0) << at(0, 84);
        // With a equal to b the line is one cell, and distanceToSegment takes its zero-length
        // branch.
        QTest::newRow("one cell") << centre << centre;
        QTest::newRow("two neighbours") << centre << centre + 1;
    }
    void lineKeepsEveryRule()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        // Both directions must keep the rules, but the way back need not use the same cells.
        // Comparing the text instead of testing for empty puts the broken rule into the failure
        // message.
        QCOMPARE(lineFault(a, b), QString());
        QCOMPARE(lineFault(b, a), QString());
    }

    // From the middle and from two corners to every cell of the board: the bound and the counts
    // hold for every slope, not only the sampled ones.
    void lineKeepsEveryRuleForEverySlope()
    {
        for (const int a : {at(42, 42), 0, at(84, 0)}) {
            for (int b = 0; b < kCellCount; ++b) {
                const QString fault = lineFault(a, b);
                // QFAIL leaves the test at once, so the first bad pair is reported by its two cell
                // indices.
                if (!fault.isEmpty())
                    QFAIL(qPrintable(u"%1 to %2: "_s.arg(a).arg(b) + fault));
            }
        }
    }

    void lineTakesTheNeighbourNearestTheSegment_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<std::vector<int>>("cells");
        // From (0, 0) the candidates are (0, 1), about 0.447 from the segment, and (1, 0), about
        // 0.894, so the line goes across first. From (0, 1) the same distances favour (1, 1) over
        // (0, 2).
        QTest::newRow("one down, two across") << at(0, 0) << at(1, 2)
                                              << std::vector<int>{at(0, 0), at(0, 1), at(1, 1), at(1, 2)};
        QTest::newRow("row run") << at(5, 7) << at(5, 3)
                                 << std::vector<int>{at(5, 7), at(5, 6), at(5, 5), at(5, 4), at(5, 3)};
        QTest::newRow("column run") << at(3, 9) << at(6, 9)
                                    << std::vector<int>{at(3, 9), at(4, 9), at(5, 9), at(6, 9)};
        // This row also fixes a tie: after (1, 0), both (2, 0) and (1, 1) lie about 0.632 from the
        // segment, and the list expects the step down to (2, 0).
        QTest::newRow("one across, three down") << at(0, 0) << at(3, 1)
                                                << std::vector<int>{at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(3, 1)};
    }
    void lineTakesTheNeighbourNearestTheSegment()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(std::vector<int>, cells);
        QCOMPARE(lineCells(a, b), cells);
    }

    void boxesAndFramesHaveTheirCells_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("boxCount");
        QTest::addColumn<int>("frameCount");
        // Rows 2 to 6 and columns 3 to 9, both ends included, make 5 by 7. The frame is two rows
        // and two columns less the four corners counted twice: 24 - 4 = 20. The next three rows
        // give the same box by its other corners, so the order of a and b must not matter.
        QTest::newRow("top-left to bottom-right") << at(2, 3) << at(6, 9) << 5 * 7 << 2 * (5 + 7) - 4;
        QTest::newRow("bottom-right to top-left") << at(6, 9) << at(2, 3) << 5 * 7 << 2 * (5 + 7) - 4;
        QTest::newRow("top-right to bottom-left") << at(2, 9) << at(6, 3) << 5 * 7 << 2 * (5 + 7) - 4;
        QTest::newRow("bottom-left to top-right") << at(6, 3) << at(2, 9) << 5 * 7 << 2 * (5 + 7) - 4;
        // A box one cell thick is all border, so the frame count is 11; the formula above would
        // give 2 * (1 + 11) - 4 = 20 and count cells twice.
        QTest::newRow("one row") << at(4, 80) << at(4, 70) << 11 << 11;
        QTest::newRow("one column") << at(84, 0) << at(60, 0) << 25 << 25;
        QTest::newRow("two rows") << at(10, 10) << at(11, 14) << 10 << 10;
        QTest::newRow("one cell") << at(7, 7) << at(7, 7) << 1 << 1;
        // Four sides of 84 cells, with each corner given to one side only.
        QTest::newRow("whole board") << kCellCount - 1 << 0 << kCellCount << 4 * 84;
    }
    void boxesAndFramesHaveTheirCells()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, boxCount);
        QFETCH(int, frameCount);
        const CellBox box = CellBox::spanning(a, b);
        QVERIFY(box.contains(a) && box.contains(b));
        // Filled in rising index order by the scan, which is the order boxCells is held to below.
        // frameCells may use any order, hence the sorting, but a cell listed twice would still
        // fail.
        std::vector<int> inBox, onBorder;
        for (int i = 0; i < kCellCount; ++i) {
            if (box.contains(i))
                inBox.push_back(i);
            if (box.onBorder(i))
                onBorder.push_back(i);
        }
        QCOMPARE(int(inBox.size()), boxCount);
        QCOMPARE(int(onBorder.size()), frameCount);
        QCOMPARE(boxCells(a, b), inBox);
        QCOMPARE(sorted(frameCells(a, b)), onBorder);
    }

    void fillReachesItsRegionOnly_data()
    {
        QTest::addColumn<std::vector<const char*>>("picture");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::vector<const char*>>("expected");
        // Through a gap one cell wide, but not across a corner; the rest of the board is wall.
        QTest::newRow("through a narrow gap") << std::vector<const char*>{
            "...#...",
            "...#...",
            ".......",
            "#######",
            "..#....",
        } << at(0, 0) << int(CellKind::Wall) << std::vector<const char*>{
            "#######",
            "#######",
            "#######",
            "#######",
            "..#....",
        };
        // The paths at (0, 0) and (0, 1) touch the path at (1, 2) only at a corner, so that one
        // stays.
        QTest::newRow("not across a corner") << std::vector<const char*>{
            "..#",
            "##.",
            "#..",
        } << at(0, 0) << int(CellKind::Wall) << std::vector<const char*>{
            "###",
            "##.",
            "#..",
        };
        // (0, 3) can be reached from (0, 0) only through the start at (0, 2), so the right side
        // stays path.
        QTest::newRow("up to start and goal, not through them") << std::vector<const char*>{
            "..S..",
            "..#..",
            ".#Z#.",
        } << at(0, 0) << int(CellKind::Wall) << std::vector<const char*>{
            "##S..",
            "###..",
            "##Z#.",
        };
        // The region is made of cells of the clicked cell's own kind, here one single start cell.
        QTest::newRow("the start alone") << std::vector<const char*>{
            "..S..",
        } << at(0, 2) << int(CellKind::Path) << std::vector<const char*>{
            ".....",
        };
        // The ring of paths keeps the three walls apart from the wall that fills the rest of the
        // board, which must stay as it is.
        QTest::newRow("enclosed walls to paths") << std::vector<const char*>{
            "....",
            ".##.",
            ".#..",
            "....",
        } << at(1, 2) << int(CellKind::Path) << std::vector<const char*>{
            "....",
            "....",
            "....",
            "....",
        };
    }
    void fillReachesItsRegionOnly()
    {
        QFETCH(std::vector<const char*>, picture);
        QFETCH(int, a);
        QFETCH(int, kind);
        QFETCH(std::vector<const char*>, expected);
        Grid grid = drawnBoard(picture, CellKind::Wall);
        // Read before the fill, because the expected picture need not show the ends: "the start
        // alone" has no S left to take an index from.
        const int start = grid.StartIndex(), goal = grid.GoalIndex();
        Grid want = drawnBoard(expected, CellKind::Wall);
        // The drawn start and goal stay remembered whatever the fill makes of their cells.
        want.setStartIndex(start);
        want.setGoalIndex(goal);
        fillRegion(grid, a, CellKind(kind));
        QCOMPARE(BoardState::of(grid), BoardState::of(want));
    }

    void fillOfTheSameKindChangesNothing()
    {
        Grid grid = drawnBoard({"..#", "#.."}, CellKind::Path);
        // Takes away what drawing the board recorded, so the last check sees the two fills alone.
        // Each fill asks for the kind its cell already has.
        grid.takeChanges();
        fillRegion(grid, at(0, 0), CellKind::Path);
        fillRegion(grid, at(0, 2), CellKind::Wall);
        QVERIFY(grid.takeChanges().empty());
    }

    void fillOfTheWholeBoard()
    {
        Grid grid;
        // A fill from the middle must get to every cell, so this also covers the largest region
        // there is.
        fillRegion(grid, at(42, 42), CellKind::Wall);
        QCOMPARE(grid.count(CellKind::Wall), kCellCount);
    }

    void paintingKeepsTheRememberedEnds()
    {
        Grid grid = drawnBoard({".S.Z."}, CellKind::Path);
        // Paints over both the start and the goal. Their cells turn to wall, giving 5 walls, while
        // their indices stay.
        paintCells(grid, lineCells(at(0, 0), at(0, 4)), CellKind::Wall);
        QCOMPARE(grid.count(CellKind::Wall), 5);
        QCOMPARE(grid.StartIndex(), at(0, 1));
        QCOMPARE(grid.GoalIndex(), at(0, 3));
        // Clears columns 1 to 3 of the five walls, leaving those at columns 0 and 4. Clearing does
        // not forget the start either.
        clearBox(grid, CellBox::spanning(at(0, 1), at(0, 3)));
        QCOMPARE(grid.count(CellKind::Wall), 2);
        QCOMPARE(grid.StartIndex(), at(0, 1));
    }

    void blockTextHasOneLinePerRow()
    {
        const Grid grid = drawnBoard({"#.S", ".Z#", "###"}, CellKind::Path);
        // A path is written as 0, a wall as 1, the start as 2 and the goal as 3, so "#.S" becomes
        // 102. The third drawn row lies outside the box and is not written.
        QCOMPARE(blockText(grid, CellBox::spanning(at(0, 0), at(1, 2))), std::string("102\n031\n"));
        QCOMPARE(blockText(grid, CellBox::spanning(at(2, 1), at(2, 1))), std::string("1\n"));
        const std::string whole = blockText(grid, CellBox::board());
        // Each row takes its digits plus one line feed, including the last row.
        QCOMPARE(whole.size(), std::size_t(kRows * (kColumns + 1)));
        const std::optional<CellBlock> block = parseBlock(whole);
        QVERIFY(block);
        QCOMPARE(block->rows, kRows);
        QCOMPARE(block->columns, kColumns);
        // Reads the whole board back cell by cell, so writer and reader must agree on digits and
        // on row order.
        for (int i = 0; i < kCellCount; ++i)
            QCOMPARE(block->at(rowOf(i), columnOf(i)), grid.kind(i));
    }

    void goodBlocksAreRead_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<std::string>("digits");
        // The digits column lists all cells row by row without line ends; the shape is checked
        // separately through rows and columns.
        QTest::newRow("LF") << std::string("012\n310\n") << 2 << 3 << std::string("012310");
        QTest::newRow("CR LF") << std::string("012\r\n310\r\n") << 2 << 3 << std::string("012310");
        QTest::newRow("no last line end") << std::string("01\n23") << 2 << 2 << std::string("0123");
        QTest::newRow("CR LF, no last line end") << std::string("01\r\n23") << 2 << 2 << std::string("0123");
        QTest::newRow("mixed line ends") << std::string("0\r\n1\n2\r\n") << 3 << 1 << std::string("012");
        QTest::newRow("one digit") << std::string("3") << 1 << 1 << std::string("3");
    }
    void goodBlocksAreRead()
    {
        QFETCH(std::string, text);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(std::string, digits);
        const std::optional<CellBlock> block = parseBlock(text);
        QVERIFY(block);
        QCOMPARE(block->rows, rows);
        QCOMPARE(block->columns, columns);
        std::string read;
        // Turns the kinds back into digits, so that a failure shows readable text.
        for (const CellKind kind : block->kinds)
            read += mapDigit(kind);
        QCOMPARE(read, digits);
    }

    void badBlocksAreRefused_data()
    {
        QTest::addColumn<std::string>("text");
        // The widest row that fits; one more digit below makes it 86 columns.
        const std::string row85(85, '0');
        std::string rows86;
        for (int i = 0; i < 86; ++i)
            rows86 += "1\n";
        QTest::newRow("empty") << std::string();
        QTest::newRow("a line end alone") << std::string("\n");
        // One line end after the last row is fine, but a second one makes an empty row.
        QTest::newRow("an empty last line") << std::string("01\n10\n\n");
        QTest::newRow("an empty line between") << std::string("01\n\n10\n");
        QTest::newRow("a digit past 3") << std::string("014\n");
        QTest::newRow("a letter") << std::string("01a\n");
        QTest::newRow("a blank") << std::string("0 1\n");
        QTest::newRow("a trailing blank") << std::string("01 \n");
        QTest::newRow("a tab") << std::string("0\t1\n");
        // The length is given because the string would otherwise end at the NUL, leaving "01", a
        // good block.
        QTest::newRow("a NUL") << std::string("01\0\n", 4);
        QTest::newRow("an umlaut") << std::string("0\xc3\xbc\n");
        QTest::newRow("rows of different lengths") << std::string("012\n01\n");
        QTest::newRow("a longer last row") << std::string("01\n012");
        // A carriage return counts only directly before a line feed, so here, at the end of the
        // text and in CR CR LF it is refused.
        QTest::newRow("a lone CR") << std::string("01\r10\n");
        QTest::newRow("a CR at the end") << std::string("01\n10\r");
        QTest::newRow("CR CR LF") << std::string("01\r\r\n");
        QTest::newRow("86 columns") << row85 + "0\n";
        QTest::newRow("86 rows") << rows86;
        // Two rows of one digit followed by nothing but empty lines.
        QTest::newRow("a map file") << std::string("0\n1\n") + std::string(7223 * 2, '\n');
        // A single row of 4,194,304 digits, far wider than the board.
        QTest::newRow("megabytes of digits") << std::string(4 << 20, '0');
    }
    void badBlocksAreRefused()
    {
        QFETCH(std::string, text);
        QVERIFY(!parseBlock(text));
    }

    // Random bytes, mostly of the block's own characters so that they get far: never a crash,
    // and whatever is taken is a well-formed block.
    void randomTextsNeverBreakTheReader()
    {
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(37);
        const char alphabet[] = {'0', '1', '2', '3', '\n', '\r', 'x', '\0'};
        for (int round = 0; round < 20000; ++round) {
            // The upper bound is exclusive: lengths run from 1 to 39.
            std::string text(std::size_t(random.bounded(1, 40)), ' ');
            // One byte in four is drawn from all 256 values, the others from the alphabet, where
            // six of eight characters belong in a block. About 57 in 100 bytes are therefore
            // usable, and short texts can get through.
            for (char& c : text)
                c = random.bounded(4) == 0 ? char(random.bounded(256)) : alphabet[random.bounded(8)];
            const std::optional<CellBlock> block = parseBlock(text);
            if (!block)
                continue;
            QVERIFY(block->rows >= 1 && block->rows <= kRows && block->columns >= 1 && block->columns <= kColumns);
            QCOMPARE(block->kinds.size(), std::size_t(block->rows * block->columns));
            for (const char c : text)
                QVERIFY(std::string_view("0123\r\n").find(c) != std::string_view::npos);
        }
    }

    void pasteIsCutAtTheEdges_data()
    {
        QTest::addColumn<int>("topLeft");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("inside") << at(10, 10) << 3 << 4;
        // Columns 83 and 84 are the last two, so two of the block's four columns are pasted; in
        // the next row, row 84 leaves room for one of its three rows.
        QTest::newRow("right edge") << at(10, 83) << 3 << 2;
        QTest::newRow("bottom edge") << at(84, 10) << 1 << 4;
        QTest::newRow("bottom-right corner") << kCellCount - 1 << 1 << 1;
    }
    void pasteIsCutAtTheEdges()
    {
        QFETCH(int, topLeft);
        QFETCH(int, rows);
        QFETCH(int, columns);
        Grid grid;
        const CellBox box = pasteBlock(grid, *parseBlock(blockOf({"1101", "1011", "0111"})), topLeft);
        // The returned box covers only the part that fits: pasting at (10, 83) gives rows 10 to 12
        // and columns 83 to 84.
        QCOMPARE(box, CellBox::spanning(topLeft, at(rowOf(topLeft) + rows - 1, columnOf(topLeft) + columns - 1)));
        const char* digits[] = {"1101", "1011", "0111"};
        int walls = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const CellKind kind = digits[r][c] == '1' ? CellKind::Wall : CellKind::Path;
                QCOMPARE(grid.kind(at(rowOf(topLeft) + r, columnOf(topLeft) + c)), kind);
                walls += kind == CellKind::Wall;
            }
        // Counts walls over the whole board, so a cut-off cell that wrapped round to another row
        // would be noticed. At the right edge the visible parts are 11, 10 and 01, which makes 4
        // walls. The count relies on the new grid having no walls.
        QCOMPARE(grid.count(CellKind::Wall), walls);
    }

    void pastePlacesStartAndGoal_data()
    {
        QTest::addColumn<std::vector<const char*>>("board");
        QTest::addColumn<std::string>("block");
        QTest::addColumn<int>("topLeft");
        QTest::addColumn<std::vector<const char*>>("expected");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("goal");
        // The block puts 2 at (0, 2) and 3 at (1, 2); the old ends at columns 0 and 5 must turn to
        // path, or the board would show two of each.
        QTest::newRow("old ends outside become paths")
            << std::vector<const char*>{"S....Z", "######"} << blockOf({"2", "3"}) << at(0, 2)
            << std::vector<const char*>{"..s...", "##z###"} << at(0, 2) << at(1, 2);
        // Columns 1 to 4 receive 2323. The first pair ends up as path, since only one start and
        // one goal can stand.
        QTest::newRow("the last 2 and 3 stay")
            << std::vector<const char*>{"......"} << blockOf({"2323"}) << at(0, 1)
            << std::vector<const char*>{"...sz."} << at(0, 3) << at(0, 4);
        // The block has no 3 and writes 0 over the old goal, so that cell becomes path while the
        // remembered goal index stays at (0, 2).
        QTest::newRow("old ends inside are set as the block says")
            << std::vector<const char*>{"S#Z"} << blockOf({"120"}) << at(0, 0)
            << std::vector<const char*>{"#s."} << at(0, 1) << at(0, 2);
        // The new start lands on the old goal's cell. Clearing the old goal after placing the new
        // start would wipe the start out again.
        QTest::newRow("the new start where the old goal was")
            << std::vector<const char*>{"Z.S"} << blockOf({"23"}) << at(0, 0)
            << std::vector<const char*>{"sz."} << at(0, 0) << at(0, 1);
        QTest::newRow("no 2 or 3: the ends stay")
            << std::vector<const char*>{"S..Z"} << blockOf({"11"}) << at(0, 1)
            << std::vector<const char*>{"s##z"} << at(0, 0) << at(0, 3);
    }
    void pastePlacesStartAndGoal()
    {
        QFETCH(std::vector<const char*>, board);
        QFETCH(std::string, block);
        QFETCH(int, topLeft);
        QFETCH(std::vector<const char*>, expected);
        QFETCH(int, start);
        QFETCH(int, goal);
        Grid grid = drawnBoard(board, CellKind::Path);
        const std::optional<CellBlock> parsed = parseBlock(block);
        QVERIFY(parsed);
        pasteBlock(grid, *parsed, topLeft);
        // Only the kinds come from the expected picture; the remembered ends are compared with
        // their own columns, because they can differ from what is drawn.
        QCOMPARE(grid.kinds(), drawnBoard(expected, CellKind::Path).kinds());
        QCOMPARE(grid.StartIndex(), start);
        QCOMPARE(grid.GoalIndex(), goal);
    }
};

// Runs the tests without creating an application object; nothing in them needs an event loop.
QTEST_APPLESS_MAIN(TestAreas)
#include "test_areas.moc"
