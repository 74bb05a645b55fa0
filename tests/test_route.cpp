/*
 * Checks route finding on an 85 by 85 board: step counts, the exact cells of a route, the board
 * read from map text, and the German sentences built from the results. Boards come from small
 * pictures, from map text or from a fresh grid, and the indices remembered by that grid are passed
 * to the route functions. Three answers have to agree for the same two ends: the number of steps,
 * the full route with both ends, and the cells between them. Slots with a _data partner run once
 * per row, and -1 stands for a missing end or a missing route.
 */
#include "MapText.h"
#include "Route.h"
#include "TestBoards.h"

#include <QTest>

#include <vector>

using namespace irrgarten;
using namespace Qt::StringLiterals;
using irrgarten::testing::areNeighbours;
using irrgarten::testing::drawnBoard;
using irrgarten::testing::routeSteps;

namespace {

/// A board drawn in its top-left corner, everything else wall (see drawnBoard).
Grid board(const std::vector<const char*>& picture)
{
    // The wall filling matters: on an open surrounding, a picture such as "S.#.Z" would have a way
    // round through the row below, and the rows that expect no route would fail.
    return drawnBoard(picture, CellKind::Wall);
}

} // namespace

// Test columns pass their values through Qt's meta types, so a whole Grid needs this declaration
// to be a column. It stands at global scope because the macro specialises a Qt template.
Q_DECLARE_METATYPE(irrgarten::Grid)
Q_DECLARE_METATYPE(std::vector<int>)

class TestRoute : public QObject {
    Q_OBJECT

private slots:
    void cellAsTheStatusSaysIt_data()
    {
        QTest::addColumn<int>("index");
        // Passed as a plain number and cast to CellKind in the test; the rows pair 0 with Weg, 1
        // with Mauer, 2 with Start and 3 with Ziel.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("text");
        // Steps of -1 leave the distance out of the sentence altogether, while 0 is a real
        // distance and is spelled out.
        QTest::newRow("first, no distances") << 0 << 0 << -1 << u"Zeile 1, Spalte 1: Weg"_s;
        // Indices count rows and columns from 0 but the text counts from 1, so row 11, column 39
        // reads "Zeile 12, Spalte 40".
        QTest::newRow("a wall") << indexOf(11, 39) << 1 << -1 << u"Zeile 12, Spalte 40: Mauer"_s;
        QTest::newRow("the start itself") << 86 << 2 << 0 << u"Zeile 2, Spalte 2: Start, 0 Schritte vom Start"_s;
        // Exactly one step takes the singular "Schritt"; 0 and 168 take the plural.
        QTest::newRow("one step") << 1 << 0 << 1 << u"Zeile 1, Spalte 2: Weg, 1 Schritt vom Start"_s;
        QTest::newRow("the goal far off") << kCellCount - 1 << 3 << 168 << u"Zeile 85, Spalte 85: Ziel, 168 Schritte vom Start"_s;
    }
    void cellAsTheStatusSaysIt()
    {
        QFETCH(int, index);
        QFETCH(int, kind);
        QFETCH(int, steps);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(cellStatusText(index, static_cast<CellKind>(kind), steps)), text);
    }

    void distanceAndRoute_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("distance"); // -1: no route

        QTest::newRow("straight corridor") << board({"S.....Z"}) << 6;
        QTest::newRow("side by side") << board({"SZ"}) << 1;
        QTest::newRow("one above the other") << board({"S", "Z"}) << 1;
        // The middle column is closed in the first two rows, so the way is two down, two right and
        // two up: 6 steps, against 2 in a straight line.
        QTest::newRow("detour round a wall") << board({"S#Z",
                                                       ".#.",
                                                       "..."}) << 6;
        // The left column leads down to a closed end. The real way is two right, two down, two
        // right, two up, which makes 8.
        QTest::newRow("past a dead end") << board({"S..#Z",
                                                   ".#.#.",
                                                   ".#...",
                                                   ".####"}) << 8;
        // Down the left side takes 2 + 3 = 5 steps; along the top and down the right side takes 5
        // + 2 + 2 = 9.
        QTest::newRow("the shorter of two ways") << board({"S.....",
                                                           ".####.",
                                                           "...Z..",
                                                           "######"}) << 5;
        QTest::newRow("walled in") << board({"S....",
                                             ".###.",
                                             ".#Z#.",
                                             ".###.",
                                             "....."}) << -1;
        QTest::newRow("gap of one wall") << board({"S.#.Z"}) << -1;
        QTest::newRow("other start cells are walked on") << board({"S.s.Z"}) << 4;
        QTest::newRow("other goal cells are walked on") << board({"S.z.Z"}) << 4;
        // The start-coloured cell at the far left is 5 steps from the goal, so the expected 2
        // shows that the search runs from the remembered index and not from a cell's colour.
        QTest::newRow("only the remembered start counts") << board({"s..S.Z"}) << 2;
        // The second start cell is 2 steps from the goal, yet the remembered one is shut in behind
        // the wall, so there is no route.
        QTest::newRow("a start cell nearer the goal does not count") << board({"S#s.Z"}) << -1;
        QTest::newRow("only the remembered goal counts") << board({"Z.z...S"}) << 6;
        QTest::newRow("remembered start painted over") << board({"X.Z"}) << -1;
    }
    void distanceAndRoute()
    {
        QFETCH(Grid, grid);
        QFETCH(int, distance);
        const int start = grid.StartIndex();
        const int goal = grid.GoalIndex();

        const std::optional<int> found = routeSteps(grid, start, goal);
        // An empty optional becomes -1, the same mark the table uses for no route.
        QCOMPARE(found.value_or(-1), distance);

        const std::vector<int> route = shortestRoute(grid, start, goal);
        // What a picture colours: no route at all, or the cells between, none for neighbours.
        const std::optional<std::vector<int>> between = routeBetween(grid, start, goal);
        QCOMPARE(between.has_value(), distance >= 0);
        // Without a route the vector is empty, and the iterators taken one step inwards below
        // would be invalid, so the test has to end here.
        if (distance < 0) {
            QVERIFY(route.empty());
            return;
        }
        // Both ends are cut off. For neighbours the route holds two cells, so the range is empty,
        // but the optional still has a value. The cut needs at least two cells, which holds
        // because no row has start and goal on the same cell.
        QCOMPARE(*between, std::vector<int>(route.begin() + 1, route.end() - 1));
        // A route lists cells, not steps, so it is one longer than the distance: 6 steps pass
        // through 7 cells.
        QCOMPARE(int(route.size()), distance + 1);
        QCOMPARE(route.front(), start);
        QCOMPARE(route.back(), goal);
        // Together with the length and the two ends, this proves a real walk: each cell touches
        // the one before it and none is a wall. On failure the message gives the position in the
        // route.
        for (std::size_t k = 1; k < route.size(); ++k) {
            QVERIFY2(areNeighbours(route[k - 1], route[k]), qPrintable(QString::number(int(k))));
            QVERIFY(grid.kind(route[k]) != CellKind::Wall);
        }
    }

    void noStartOrNoGoalHasNoRoute_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("no start") << -1 << 5;
        QTest::newRow("no goal") << 5 << -1;
        QTest::newRow("neither") << -1 << -1;
        // 7225 is 85 * 85, one past the last valid index 7224.
        QTest::newRow("past the last cell") << 0 << 7225;
        // Cell 10 is the board's one wall: an end on it has no route, even beside the other end.
        QTest::newRow("goal on a wall") << 11 << 10;
        QTest::newRow("start on a wall") << 10 << 11;
        // Equal ends would otherwise give 0 steps, as the open board shows for cell 3000; on a
        // wall they give no route.
        QTest::newRow("start and goal on one wall") << 10 << 10;
    }
    void noStartOrNoGoalHasNoRoute()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Grid open;
        open.setKind(10, CellKind::Wall);
        QVERIFY(!routeSteps(open, from, to));
        QVERIFY(shortestRoute(open, from, to).empty());
        QVERIFY(!routeBetween(open, from, to));
    }

    void acrossTheOpenBoard()
    {
        const Grid open;
        // Corner to corner is 84 rows plus 84 columns, 168 steps; the next line does the same from
        // the top right (84) to the bottom left (7140).
        QCOMPARE(routeSteps(open, 0, 7224).value_or(-1), 168);
        QCOMPARE(routeSteps(open, 84, 7140).value_or(-1), 168);
        QCOMPARE(routeSteps(open, 3000, 3000).value_or(-1), 0);
        QCOMPARE(shortestRoute(open, 3000, 3000), std::vector<int>{3000});
        // Ties are broken up, left, right, down from the walking end: here up first.
        const std::vector<int> route = shortestRoute(open, 86, 0);
        QCOMPARE(route, (std::vector<int>{86, 1, 0}));
    }

    // Where two neighbours both lie on a shortest route, the step goes up, else left, else right,
    // else down: each row offers two of them at the first step, from the start in the second row
    // and column.
    void tiesGoUpLeftRightDown_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<std::vector<int>>("route");

        // The start is cell 86 (85 + 1). Cell 0 can be reached through 1 above or 85 to the left,
        // both in two steps, and the step up wins.
        QTest::newRow("up before left") << board({"Z..",
                                                  ".S.",
                                                  "..."}) << std::vector<int>{86, 1, 0};
        QTest::newRow("up before right") << board({"..Z",
                                                   ".S.",
                                                   "..."}) << std::vector<int>{86, 1, 2};
        // The wall at 87 blocks the direct way to 88. Going over it or under it takes 4 steps
        // either way, and the route goes over.
        QTest::newRow("up before down, round a wall in the row") << board({"....",
                                                                           ".S#Z",
                                                                           "...."})
                                                                 << std::vector<int>{86, 1, 2, 3, 88};
        // With 171 walled, the ways to 256 down the left and right columns both take 4 steps; the
        // left one is expected.
        QTest::newRow("left before right, round a wall in the column") << board({"...",
                                                                                 ".S.",
                                                                                 ".#.",
                                                                                 ".Z."})
                                                                       << std::vector<int>{86, 85, 170, 255, 256};
        QTest::newRow("left before down") << board({"...",
                                                    ".S.",
                                                    "Z.."}) << std::vector<int>{86, 85, 170};
        QTest::newRow("right before down") << board({"...",
                                                     ".S.",
                                                     "..Z"}) << std::vector<int>{86, 87, 172};
    }
    void tiesGoUpLeftRightDown()
    {
        QFETCH(Grid, grid);
        QFETCH(std::vector<int>, route);
        QCOMPARE(shortestRoute(grid, grid.StartIndex(), grid.GoalIndex()), route);
    }

    // Boards as the program reads them: a fresh board, then the map text. The remembered start
    // and goal are the last "2" and "3" lines; other start- and goal-coloured cells are walked on.
    void boardReadFromAShortFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("distance");
        QTest::newRow("start, wall, goal") << QByteArray("2\r\n1\r\n3\r\n") << 0 << 2 << 4;
        QTest::newRow("lone line feeds") << QByteArray("2\n1\n3\n") << 0 << 2 << 4;
        // Cells 0 and 4 are both start-coloured and the goal is cell 2. From cell 4 the way is 2
        // steps through cell 3, while from cell 0 it would be 4 round the wall.
        QTest::newRow("the last start counts") << QByteArray("2\r\n1\r\n3\r\n0\r\n2\r\n") << 4 << 2 << 2;
        QTest::newRow("the last goal counts") << QByteArray("3\r\n2\r\n0\r\n3\r\n") << 1 << 3 << 2;
        QTest::newRow("no goal line") << QByteArray("2\r\n0\r\n") << 0 << -1 << -1;
        QTest::newRow("no start line") << QByteArray("0\r\n3\r\n") << -1 << 1 << -1;
        QTest::newRow("a blank before the digit is no start") << QByteArray(" 2\r\n0\r\n3\r\n") << -1 << 2 << -1;
        // Lines 3 to 84 empty (cells unchanged), then line 85, the cell below the start, a wall.
        QByteArray corner = "2\r\n1\r\n3\r\n";
        // The count runs from 0 like the cell indices: three lines stand already, 82 empty ones
        // pass over cells 3 to 84, and the line added after them lands on cell 85. With cell 1 a
        // wall too, the start has no open neighbour.
        for (int line = 3; line < 85; ++line)
            corner += "\r\n";
        QTest::newRow("start walled into the corner") << (corner + "1\r\n") << 0 << 2 << -1;
    }
    void boardReadFromAShortFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, start);
        QFETCH(int, goal);
        QFETCH(int, distance);
        Grid grid;
        ReadMap(text.toStdString(), grid);
        QCOMPARE(grid.StartIndex(), start);
        QCOMPARE(grid.GoalIndex(), goal);
        QCOMPARE(routeSteps(grid, grid.StartIndex(), grid.GoalIndex()).value_or(-1), distance);
        // This holds without a route as well: a distance of -1 asks for a route of length 0.
        QCOMPARE(int(shortestRoute(grid, grid.StartIndex(), grid.GoalIndex()).size()), distance + 1);
    }

    void routeOnAShortFileBoard()
    {
        // Round the wall below it: the route is exactly this one by the tie rule.
        Grid grid;
        ReadMap("2\r\n1\r\n3\r\n", grid);
        QCOMPARE(shortestRoute(grid, 0, 2), (std::vector<int>{0, 85, 86, 87, 2}));
    }

    // The sentence after a whole-board change names the ends a saved map would have: a start
    // painted over is no start, the last start-coloured cell is the start.
    void endsTextNamesTheSavedEnds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("paintedOver");
        QTest::addColumn<QString>("said");
        QTest::newRow("both") << 0 << 7224 << -1 << u"Start Zeile 1, Spalte 1, Ziel Zeile 85, Spalte 85"_s;
        QTest::newRow("no start") << -1 << 86 << -1 << u"kein Start, Ziel Zeile 2, Spalte 2"_s;
        QTest::newRow("no goal") << 85 << -1 << -1 << u"Start Zeile 2, Spalte 1, kein Ziel"_s;
        QTest::newRow("neither") << -1 << -1 << -1 << u"kein Start, kein Ziel"_s;
        // The grid still remembers cell 3 after it is painted over, so the text has to look at the
        // cell's kind and not just at the remembered index.
        QTest::newRow("start painted over") << 3 << 4 << 3 << u"kein Start, Ziel Zeile 1, Spalte 5"_s;
    }
    void endsTextNamesTheSavedEnds()
    {
        QFETCH(int, start);
        QFETCH(int, goal);
        QFETCH(int, paintedOver);
        QFETCH(QString, said);
        Grid grid;
        if (start >= 0)
            grid.markStart(start);
        if (goal >= 0)
            grid.markGoal(goal);
        // Painting comes after the marking; the other way round, marking the start would colour
        // the cell as a start again.
        if (paintedOver >= 0)
            grid.setKind(paintedOver, CellKind::Wall);
        QCOMPARE(QString::fromStdString(endsText(grid)), said);
    }
};

// The tests need no event loop and no window, so this main creates no application object.
QTEST_APPLESS_MAIN(TestRoute)
#include "test_route.moc"
