/*
 * Checks an 85 by 85 board of cells, the pixel geometry that maps it to the screen, and the mouse
 * rules that edit it. A cell is named by one index, row times 85 plus column, and -1 stands for no
 * cell. The board gathers changes until takeChanges() hands them over and starts an empty record,
 * so a test that measures one step takes the earlier changes first. The start and goal indices are
 * remembered apart from the cell kinds: painting or resetting a cell leaves them alone, and only
 * marking moves them.
 */
#include "Grid.h"
#include "Zoom.h"
#include "MouseEditing.h"
#include "TestBoards.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <vector>

using namespace irrgarten;
using namespace Qt::StringLiterals;

// QTest data columns hold their values through Qt's meta-type system. The macro has to stand
// outside any namespace, which is why the type is written with its full name.
Q_DECLARE_METATYPE(irrgarten::CellKind)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Recounts by looking at each cell, so that the totals reported by Grid::count() can be checked
// against something that does not rely on them.
int countKind(const Grid& grid, CellKind kind)
{
    int n = 0;
    for (int i = 0; i < kCellCount; ++i)
        n += grid.kind(i) == kind;
    return n;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table instead,
// and the slot named without that ending runs once per row. The column names and types given to
// addColumn must match those in QFETCH. A failed QCOMPARE or QVERIFY returns from the current slot
// only, so the other rows and tests still run.
class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void freshBoardIsAllPathWithNothingRemembered()
    {
        Grid grid;
        QCOMPARE(countKind(grid, CellKind::Path), kCellCount);
        QCOMPARE(grid.count(CellKind::Path), kCellCount);
        QCOMPARE(grid.StartIndex(), -1);
        QCOMPARE(grid.GoalIndex(), -1);
        // A new board reports no changes although its cells have just been filled: being a path is
        // the baseline, not a change.
        QVERIFY(grid.takeChanges().empty());
    }

    void kindTable_data()
    {
        QTest::addColumn<CellKind>("kind");
        QTest::addColumn<uint>("bgr");
        QTest::addColumn<char>("digit");
        QTest::newRow("path") << CellKind::Path << 0x008000u << '0';
        QTest::newRow("wall") << CellKind::Wall << 0x0000FFu << '1';
        QTest::newRow("start") << CellKind::Start << 0x800080u << '2';
        QTest::newRow("goal") << CellKind::Goal << 0xFF0000u << '3';
    }
    void kindTable()
    {
        QFETCH(CellKind, kind);
        QFETCH(uint, bgr);
        QFETCH(char, digit);
        const Rgb c = cellColor(kind);
        // Red sits in the lowest byte, so a wall, 0x0000FF, is r = 255 with g and b zero, and the
        // goal, 0xFF0000, is pure blue. The shifts bind tighter than the bitwise or, so no inner
        // brackets are needed.
        QCOMPARE(uint(c.r | c.g << 8 | c.b << 16), bgr);
        QCOMPARE(mapDigit(kind), digit);
        // The digit has to lead back to the same kind. The result is an optional, so the expected
        // value is wrapped to compare like with like.
        QCOMPARE(kindFromDigit(digit), std::optional<CellKind>(kind));
    }

    void geometry_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("top-left") << 0 << 0 << 0;
        QTest::newRow("top-right") << 84 << 840 << 0;
        QTest::newRow("row 1 column 0") << 85 << 0 << 10;
        // 2 * 85 + 56 = 226, and at ten pixels a cell the corner lies at x = 560, y = 20.
        QTest::newRow("row 2 column 56") << 226 << 560 << 20;
        QTest::newRow("bottom-left") << 7140 << 0 << 840;
        QTest::newRow("bottom-right") << 7224 << 840 << 840;
    }
    void geometry()
    {
        QFETCH(int, index);
        QFETCH(int, left);
        QFETCH(int, top);
        // Without a size argument the geometry uses cells of ten pixels.
        QCOMPARE(cellRect(index), (PixelRect{left, top, 10, 10}));
        QCOMPARE(cellAt(left, top), index);
        // left + 9 is the last pixel inside the cell; left + 10 would already belong to the next
        // column.
        QCOMPARE(cellAt(left + 9, top + 9), index);
    }

    // At every zoom size a cell's rectangle and the cell under each of its corners agree, and
    // the pixels just outside belong to the neighbours or to no cell.
    void geometryAtEveryZoom_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : kZoomSizes)
            QTest::addRow("%d px", size) << size;
    }
    void geometryAtEveryZoom()
    {
        QFETCH(int, size);
        // The four corners of the board, a cell next to the first corner (86 is row 1, column 1)
        // and the middle one (3612 = 42 * 85 + 42).
        for (const int index : {0, 84, 86, 3612, 7140, 7224}) {
            const PixelRect r = cellRect(index, size);
            QCOMPARE(r, (PixelRect{columnOf(index) * size, rowOf(index) * size, size, size}));
            QCOMPARE(cellAt(r.left, r.top, size), index);
            QCOMPARE(cellAt(r.left + size - 1, r.top + size - 1, size), index);
            // At size 10, cell 86 begins at x = 10, so x = 9 must give cell 85. In column 0 the
            // pixel to the left is x = -1, which is off the board rather than the end of the row
            // above.
            QCOMPARE(cellAt(r.left - 1, r.top, size), columnOf(index) == 0 ? -1 : index - 1);
            QCOMPARE(cellAt(r.left, r.top + size, size), rowOf(index) == kRows - 1 ? -1 : index + kColumns);
        }
        // The column has to be checked by itself. Column 85 in row 0 would otherwise compute to
        // index 85, a valid index that belongs to row 1, column 0.
        QCOMPARE(cellAt(85 * size, 0, size), -1);
        // Integer division rounds towards zero, so -5 / 10 is 0. A negative pixel must be rejected
        // before dividing, or half a cell left of the board would count as column 0.
        QCOMPARE(cellAt(-size / 2, 0, size), -1);
    }

    void zoomSteps()
    {
        QCOMPARE(zoomedIn(10), 15);
        QCOMPARE(zoomedOut(10), 7);
        // At either end of the list the size stays where it is.
        QCOMPARE(zoomedIn(40), 40);
        QCOMPARE(zoomedOut(5), 5);
        // A size that is not in the list moves to the nearest listed one in the direction asked
        // for: 11 goes up to 15 and down to 10.
        QCOMPARE(zoomedIn(11), 15);
        QCOMPARE(zoomedOut(11), 10);
        for (std::size_t i = 0; i + 1 < kZoomSizes.size(); ++i) {
            QCOMPARE(zoomedIn(kZoomSizes[i]), kZoomSizes[i + 1]);
            QCOMPARE(zoomedOut(kZoomSizes[i + 1]), kZoomSizes[i]);
        }
        QVERIFY(isZoomSize(10) && !isZoomSize(0) && !isZoomSize(11) && !isZoomSize(-10));
        // The whole board into what shows: 850 x 850 takes 10, one pixel less 7.
        QCOMPARE(fittingCellSize(850, 850), 10);
        // The smaller side decides. 849 / 85 leaves 9 whole pixels a cell, and the largest listed
        // size not above that is 7, however tall the area is.
        QCOMPARE(fittingCellSize(849, 2000), 7);
        QCOMPARE(fittingCellSize(3400, 3400), 40);
        // Here the height limits: 1275 / 85 = 15.
        QCOMPARE(fittingCellSize(100000, 1275), 15);
        // An area too small for any size still gets the smallest one, so the result is always
        // usable as a cell size.
        QCOMPARE(fittingCellSize(0, 0), 5);
    }

    void pointOutsideCellsIsNoCell_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("left of the board") << -1 << 100;
        QTest::newRow("above the board") << 100 << -1;
        QTest::newRow("just left of column 0, rounding towards zero") << -5 << 5;
        QTest::newRow("right edge") << 850 << 100;
        QTest::newRow("bottom edge") << 100 << 850;
        QTest::newRow("far negative") << -1000 << -1000;
    }
    void pointOutsideCellsIsNoCell()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QCOMPARE(cellAt(x, y), -1);
    }

    void setKindReportsChangesAndKeepsCounts()
    {
        Grid grid;
        // The return value says whether the cell really changed. Setting the kind it already has
        // returns false and records nothing.
        QVERIFY(!grid.setKind(5, CellKind::Path));
        QVERIFY(grid.takeChanges().empty());
        QVERIFY(grid.setKind(5, CellKind::Wall));
        QVERIFY(!grid.setKind(5, CellKind::Wall));
        QCOMPARE(grid.count(CellKind::Wall), 1);
        QCOMPARE(grid.count(CellKind::Path), kCellCount - 1);
        const ChangedCells changes = grid.takeChanges();
        // Three calls were made, but only the one that turned the path into a wall counts.
        QCOMPARE(changes.count, 1);
        QVERIFY(changes.listed());
        QCOMPARE(changes.indices[0], 5);
        QVERIFY(grid.takeChanges().empty());
    }

    void manyChangesKeepTheirBoundingBox()
    {
        Grid grid;
        // The extremes are spread over different cells and come in no order: the smallest column
        // is in row 40, the largest row holds column 5. A box built from only the first and last
        // change would be wrong.
        for (int i : {indexOf(3, 70), indexOf(40, 2), indexOf(10, 10), indexOf(3, 4), indexOf(50, 5),
                      indexOf(6, 6), indexOf(7, 7), indexOf(8, 8), indexOf(9, 9)})
            grid.setKind(i, CellKind::Wall);
        const ChangedCells changes = grid.takeChanges();
        QCOMPARE(changes.count, 9);
        // Nine changes are more than the list holds. Eight are still listed, as the table for
        // setKinds below shows, and beyond that only the count and the box describe the change.
        QVERIFY(!changes.listed());
        QCOMPARE(changes.minRow, 3);
        QCOMPARE(changes.maxRow, 50);
        QCOMPARE(changes.minColumn, 2);
        QCOMPARE(changes.maxColumn, 70);
    }

    // Setting all kinds at once is setting them one by one: the same cells, counts and record
    // of changes, its list and its box, wherever on the board the changes lie.
    void setKindsIsSetKindCellByCell_data()
    {
        QTest::addColumn<std::vector<int>>("changed"); // cells turned from the varied board's kind
        QTest::newRow("none") << std::vector<int>{};
        QTest::newRow("the first and the last cell") << std::vector<int>{0, 7224};
        QTest::newRow("the ends of rows") << std::vector<int>{84, 85, 169, 7140};
        QTest::newRow("eight, still listed") << std::vector<int>{3, 90, 700, 1234, 4000, 5000, 6000, 7223};
        QTest::newRow("nine, a box") << std::vector<int>{3, 90, 700, 1234, 4000, 5000, 6000, 7223, 7220};
        QTest::newRow("in the last cells of a row") << std::vector<int>{indexOf(7, 80), indexOf(7, 84), indexOf(9, 77)};
        std::vector<int> all(kCellCount);
        for (int i = 0; i < kCellCount; ++i)
            all[std::size_t(i)] = i;
        QTest::newRow("every cell") << all;
    }
    void setKindsIsSetKindCellByCell()
    {
        QFETCH(std::vector<int>, changed);
        const Grid before = testing::variedBoard();
        std::array<CellKind, kCellCount> kinds = before.kinds();
        // Adds 1, 2 or 3 modulo 4, depending on the index, so the new kind always differs from the
        // old one. For cell 90, 90 % 3 = 0 and the kind moves on by one; for 7223 the remainder is
        // 2 and a start (2) becomes (2 + 3) % 4 = 1, a wall.
        for (const int i : changed)
            kinds[std::size_t(i)] = static_cast<CellKind>((static_cast<int>(kinds[std::size_t(i)]) + 1 + i % 3) % 4);

        // Both boards are copies of the same one, so any difference between them comes from the
        // way the kinds were set.
        Grid byCell = before;
        for (int i = 0; i < kCellCount; ++i)
            byCell.setKind(i, kinds[std::size_t(i)]);
        Grid atOnce = before;
        atOnce.setKinds(kinds);

        QVERIFY(atOnce.kinds() == kinds);
        for (const CellKind kind : {CellKind::Path, CellKind::Wall, CellKind::Start, CellKind::Goal})
            QCOMPARE(atOnce.count(kind), countKind(atOnce, kind));
        const ChangedCells expected = byCell.takeChanges();
        const ChangedCells got = atOnce.takeChanges();
        // Holds only if the varied board arrives with no changes pending, since a copy would carry
        // them along.
        QCOMPARE(got.count, int(changed.size()));
        QCOMPARE(got.count, expected.count);
        QCOMPARE(got.listed(), expected.listed());
        // Only the first count entries mean anything, and only while the changes are listed. Cell
        // by cell they are recorded in ascending index order, so setKinds() has to list them in
        // that order too.
        if (got.listed())
            QVERIFY(std::equal(got.indices.begin(), got.indices.begin() + got.count, expected.indices.begin()));
        // With no changes there is no box to compare.
        if (!got.empty()) {
            QCOMPARE(got.minRow, expected.minRow);
            QCOMPARE(got.maxRow, expected.maxRow);
            QCOMPARE(got.minColumn, expected.minColumn);
            QCOMPARE(got.maxColumn, expected.maxColumn);
        }
        // Replacing the kinds does not move the remembered start, even in the row where the start
        // cell itself changes.
        QCOMPARE(atOnce.StartIndex(), before.StartIndex());
    }

    void markStartMovesTheStart()
    {
        Grid grid;
        grid.markStart(10);
        QCOMPARE(grid.kind(10), CellKind::Start);
        QCOMPARE(grid.StartIndex(), 10);
        grid.setKind(20, CellKind::Wall);
        grid.markStart(20);
        QCOMPARE(grid.kind(20), CellKind::Start);
        QCOMPARE(grid.kind(10), CellKind::Path);
        QCOMPARE(grid.StartIndex(), 20);
        QCOMPARE(grid.GoalIndex(), -1);
        QCOMPARE(grid.count(CellKind::Start), 1);
    }

    void rememberedCellPaintedOverTurnsIntoPathOnNextMark()
    {
        Grid grid;
        grid.markGoal(100);
        grid.setKind(100, CellKind::Wall);
        QCOMPARE(grid.GoalIndex(), 100);
        // Marking clears the remembered cell without looking at what it shows now, so the wall
        // painted on 100 is lost.
        grid.markGoal(200);
        QCOMPARE(grid.kind(100), CellKind::Path);
        QCOMPARE(grid.kind(200), CellKind::Goal);
    }

    void markingTheRememberedCellItselfKeepsItMarked_data()
    {
        QTest::addColumn<CellKind>("paintedAs");
        QTest::newRow("after it was painted a wall") << CellKind::Wall;
        QTest::newRow("after it was painted a path") << CellKind::Path;
    }
    void markingTheRememberedCellItselfKeepsItMarked()
    {
        QFETCH(CellKind, paintedAs);
        Grid grid;
        grid.markStart(42);
        grid.markGoal(43);
        grid.setKind(42, paintedAs);
        grid.setKind(43, paintedAs);
        // The old cell must be cleared before the new one is marked. Here both are cell 42, and
        // the other order would leave it a path.
        grid.markStart(42);
        grid.markGoal(43);
        QCOMPARE(grid.kind(42), CellKind::Start);
        QCOMPARE(grid.kind(43), CellKind::Goal);
        QCOMPARE(grid.StartIndex(), 42);
        QCOMPARE(grid.GoalIndex(), 43);
    }

    void resetKeepsTheRememberedIndices()
    {
        Grid grid;
        grid.markStart(1);
        grid.markGoal(2);
        grid.setKind(3, CellKind::Wall);
        grid.takeChanges();
        grid.reset();
        QCOMPARE(grid.count(CellKind::Path), kCellCount);
        QCOMPARE(grid.StartIndex(), 1);
        QCOMPARE(grid.GoalIndex(), 2);
        // Cells 1, 2 and 3 were not paths. The others already were, so resetting them is no
        // change.
        QCOMPARE(grid.takeChanges().count, 3);
        // A start placed afterwards turns the old start cell, already a path, into a path again.
        grid.markStart(500);
        QCOMPARE(grid.kind(1), CellKind::Path);
        QCOMPARE(grid.StartIndex(), 500);
        // Only cell 500 changed; cell 1 was a path before it was cleared.
        QCOMPARE(grid.takeChanges().count, 1);
    }

    // Every cell of the board, the corners included, becomes a path again, whatever it showed.
    void resetReachesEveryCell_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<CellKind>("kind");
        QTest::newRow("first cell, a wall") << 0 << CellKind::Wall;
        QTest::newRow("end of row 0, the goal") << 84 << CellKind::Goal;
        QTest::newRow("start of the last row, the start") << 7140 << CellKind::Start;
        QTest::newRow("last cell, a wall") << 7224 << CellKind::Wall;
        QTest::newRow("last cell, the goal") << 7224 << CellKind::Goal;
    }
    void resetReachesEveryCell()
    {
        QFETCH(int, index);
        QFETCH(CellKind, kind);
        Grid grid;
        grid.setKind(index, kind);
        // Empties the record, so that the changes read below come from reset() alone.
        grid.takeChanges();
        grid.reset();
        QCOMPARE(grid.kind(index), CellKind::Path);
        QCOMPARE(grid.count(CellKind::Path), 7225);
        const ChangedCells changes = grid.takeChanges();
        QCOMPARE(changes.count, 1);
        QCOMPARE(changes.indices[0], index);
    }

    // ---- mouse rules -------------------------------------------------------------------------

    void click_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("cell");
        QTest::addColumn<CellKind>("expected");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<int>("goalIndex");
        const int p = 10, w = 11, s = 12, g = 13; // a path, a wall, the start and the goal cell
        QTest::newRow("nothing selected") << ToolNone << ModeNone << p << CellKind::Path << s << g;
        QTest::newRow("tool but no mode") << ToolWall << ModeNone << p << CellKind::Path << s << g;
        QTest::newRow("sweep mode ignores clicks") << ToolWall << ModeSweep << p << CellKind::Path << s << g;
        QTest::newRow("mode but no tool") << ToolNone << ModeSingle << p << CellKind::Path << s << g;
        QTest::newRow("wall on path") << ToolWall << ModeSingle << p << CellKind::Wall << s << g;
        QTest::newRow("path on wall") << ToolPath << ModeSingle << w << CellKind::Path << s << g;
        QTest::newRow("wall over the start keeps the index") << ToolWall << ModeSingle << s << CellKind::Wall << s << g;
        QTest::newRow("path over the goal keeps the index") << ToolPath << ModeSingle << g << CellKind::Path << s << g;
        QTest::newRow("start on a wall") << ToolStart << ModeSingle << w << CellKind::Start << w << g;
        QTest::newRow("start on a path") << ToolStart << ModeSingle << p << CellKind::Start << p << g;
        QTest::newRow("start on the goal does nothing") << ToolStart << ModeSingle << g << CellKind::Goal << s << g;
        QTest::newRow("goal on the start does nothing") << ToolGoal << ModeSingle << s << CellKind::Start << s << g;
        QTest::newRow("goal on a wall") << ToolGoal << ModeSingle << w << CellKind::Goal << s << w;
    }
    void click()
    {
        QFETCH(Tool, tool);
        QFETCH(Mode, mode);
        QFETCH(int, cell);
        QFETCH(CellKind, expected);
        QFETCH(int, startIndex);
        QFETCH(int, goalIndex);
        Grid grid;
        // Cells 10 to 13 become the path, wall, start and goal that the table calls p, w, s and g.
        grid.setKind(11, CellKind::Wall);
        grid.markStart(12);
        grid.markGoal(13);
        clickCell(grid, tool, mode, cell);
        QCOMPARE(grid.kind(cell), expected);
        QCOMPARE(grid.StartIndex(), startIndex);
        QCOMPARE(grid.GoalIndex(), goalIndex);
        // Moving the start or goal turns the old cell into a path; nothing else changes.
        if (startIndex != 12)
            QCOMPARE(grid.kind(12), CellKind::Path);
        if (goalIndex != 13)
            QCOMPARE(grid.kind(13), CellKind::Path);
        if (cell != 11)
            QCOMPARE(grid.kind(11), CellKind::Wall);
        // Cells 11 to 13 are left out because they are not paths to begin with, and the clicked
        // cell because it was compared above.
        for (int i = 0; i < kCellCount; ++i)
            if (i != cell && (i < 11 || i > 13) && grid.kind(i) != CellKind::Path)
                QFAIL(qPrintable(u"cell %1 changed"_s.arg(i)));
    }

    void move_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<CellKind>("expected");
        QTest::newRow("nothing selected") << ToolNone << ModeNone << CellKind::Start;
        QTest::newRow("single mode ignores moves") << ToolWall << ModeSingle << CellKind::Start;
        QTest::newRow("sweep with no tool") << ToolNone << ModeSweep << CellKind::Start;
        QTest::newRow("sweep wall paints over the start") << ToolWall << ModeSweep << CellKind::Wall;
        QTest::newRow("sweep path paints over the start") << ToolPath << ModeSweep << CellKind::Path;
        QTest::newRow("sweep with the start tool does nothing") << ToolStart << ModeSweep << CellKind::Start;
        QTest::newRow("sweep with the goal tool does nothing") << ToolGoal << ModeSweep << CellKind::Start;
    }
    void move()
    {
        QFETCH(Tool, tool);
        QFETCH(Mode, mode);
        QFETCH(CellKind, expected);
        Grid grid;
        // The cell moved over is the start, so the test shows both that a sweep may paint over it
        // and that its index survives.
        grid.markStart(7);
        moveOverCell(grid, tool, mode, 7);
        QCOMPARE(grid.kind(7), expected);
        QCOMPARE(grid.StartIndex(), 7);
    }

    void modeCoupling()
    {
        // These are the two tools that do nothing in a sweep although a tool is selected, as the
        // table for move() shows.
        QVERIFY(locksSingleCellMode(ToolStart));
        QVERIFY(locksSingleCellMode(ToolGoal));
        QVERIFY(!locksSingleCellMode(ToolWall));
        QVERIFY(!locksSingleCellMode(ToolPath));
        QVERIFY(!locksSingleCellMode(ToolNone));
    }

    void pointerCapture()
    {
        // One object goes through all the sequences, so each has to end with every button
        // released, or its capture would leak into the next. In a move, held means some button is
        // down; in a press or release, it means another button is down as well.
        PointerCapture capture;
        // No button held: moves belong to the cell under the pointer.
        QCOMPARE(capture.move({.cell = 5}), 5);
        QCOMPARE(capture.move({.cell = -1}), -1);

        // Press on 5, drag over 6 and off the board: every move belongs to 5; release on 5 clicks.
        capture.press({.cell = 5, .left = true});
        QCOMPARE(capture.move({.cell = 6, .held = true}), 5);
        QCOMPARE(capture.move({.cell = -1, .held = true}), 5);
        QCOMPARE(capture.release({.cell = 5, .left = true}), 5);
        QCOMPARE(capture.move({.cell = 6}), 6);

        // Released over another cell: no click.
        capture.press({.cell = 5, .left = true});
        QCOMPARE(capture.release({.cell = 6, .left = true}), -1);

        // Pressed outside the cells: held moves belong to no cell.
        capture.press({.cell = -1, .left = true});
        // A press outside the cells is still a capture, with -1 as its cell. Treating -1 as no
        // capture would return 6 here.
        QCOMPARE(capture.move({.cell = 6, .held = true}), -1);
        QCOMPARE(capture.release({.cell = 6, .left = true}), -1);

        // A double-click: the first press and release click, the second press does not.
        capture.press({.cell = 8, .left = true});
        QCOMPARE(capture.release({.cell = 8, .left = true}), 8);
        capture.press({.cell = 8, .left = true, .doubleClick = true});
        // The release is on the pressed cell and still gives no click, so a double-click acts on
        // the cell once, not twice.
        QCOMPARE(capture.release({.cell = 8, .left = true}), -1);

        // The right button captures but never clicks.
        capture.press({.cell = 9});
        QCOMPARE(capture.move({.cell = 10, .held = true}), 9);
        QCOMPARE(capture.release({.cell = 9}), -1);

        // A left press while the right button holds the capture on another cell is no click.
        capture.press({.cell = 9});
        capture.press({.cell = 10, .left = true, .held = true});
        QCOMPARE(capture.move({.cell = 10, .held = true}), 9);
        // The left button goes up while the right one is still down, so the capture on 9 remains.
        // It ends with the next release, after which moves follow the pointer again.
        QCOMPARE(capture.release({.cell = 10, .left = true, .held = true}), -1);
        QCOMPARE(capture.release({.cell = 10}), -1);
        QCOMPARE(capture.move({.cell = 10}), 10);

        // A right click during a left hold: the capture and the click both survive it.
        capture.press({.cell = 11, .left = true});
        capture.press({.cell = 11, .held = true});
        // The right button's release neither clicks nor ends the capture, because held says the
        // left button is still down.
        QCOMPARE(capture.release({.cell = 11, .held = true}), -1);
        QCOMPARE(capture.move({.cell = 12, .held = true}), 11);
        QCOMPARE(capture.release({.cell = 11, .left = true}), 11);
        QCOMPARE(capture.move({.cell = 12}), 12);
    }
};

// Supplies a main() that creates no application object, as nothing here needs an event loop or a
// window. The .moc include below is needed because a class with Q_OBJECT is defined in a source
// file, and it must come after that class.
QTEST_APPLESS_MAIN(TestGrid)
#include "test_grid.moc"
