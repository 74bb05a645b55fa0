// The maze's figures and the board's overlays, against hand-made boards at the edge of each
// definition and against a plain computation over many random boards.
#include "BoardLook.h"
#include "Difficulty.h"
#include "Figures.h"
#include "Route.h"
#include "StartSearch.h"
#include "TestBoards.h"
#include "TestMazes.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace irrgarten;
using irrgarten::testing::drawnBoard;

Q_DECLARE_METATYPE(irrgarten::Grid)

namespace {

/// A board drawn in its top-left corner, everything else wall (see drawnBoard).
Grid board(const std::vector<const char*>& picture)
{
    return drawnBoard(picture, CellKind::Wall);
}

MazeFigures figuresOf(const Grid& grid)
{
    return mazeFigures(grid, endsAsSaved(grid));
}

/// The figures as one list in the order of check's keys, -1 for none.
QList<int> listed(const MazeFigures& f)
{
    return {f.open,
            f.components,
            f.deadEnds,
            f.junctions,
            f.crossings,
            f.loops,
            f.reachable.value_or(-1),
            f.farthest.value_or(-1),
            f.routeTurns.value_or(-1),
            f.routeDecisions.value_or(-1),
            f.routeLength.value_or(-1)};
}

std::vector<int> neighbours(int cell)
{
    std::vector<int> found;
    if (rowOf(cell) > 0)
        found.push_back(cell - kColumns);
    if (columnOf(cell) > 0)
        found.push_back(cell - 1);
    if (columnOf(cell) < kColumns - 1)
        found.push_back(cell + 1);
    if (rowOf(cell) < kRows - 1)
        found.push_back(cell + kColumns);
    return found;
}

bool isOpen(const Grid& grid, int cell) { return grid.kind(cell) != CellKind::Wall; }

/// Steps from `from` to every open cell, -1 where none lead: a textbook breadth-first search.
std::vector<int> plainSteps(const Grid& grid, int from)
{
    std::vector<int> steps(kCellCount, -1);
    std::deque<int> queue{from};
    steps[std::size_t(from)] = 0;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        for (const int n : neighbours(cell))
            if (isOpen(grid, n) && steps[std::size_t(n)] < 0) {
                steps[std::size_t(n)] = steps[std::size_t(cell)] + 1;
                queue.push_back(n);
            }
    }
    return steps;
}

/// The figures as the definitions say them, one cell at a time, with the route of the
/// existing route search.
MazeFigures plainFigures(const Grid& grid, RouteEnds ends)
{
    MazeFigures f;
    int joins = 0;
    std::vector<int> group(kCellCount, -1);
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (!isOpen(grid, cell))
            continue;
        ++f.open;
        int open = 0;
        for (const int n : neighbours(cell))
            open += isOpen(grid, n);
        joins += open;
        f.deadEnds += open == 1;
        f.junctions += open == 3;
        f.crossings += open == 4;
        if (group[std::size_t(cell)] < 0) {
            const std::vector<int> steps = plainSteps(grid, cell);
            for (int other = 0; other < kCellCount; ++other)
                if (steps[std::size_t(other)] >= 0)
                    group[std::size_t(other)] = f.components;
            ++f.components;
        }
    }
    f.loops = joins / 2 - f.open + f.components;
    // A start on a wall (a remembered one painted over) is no start.
    if (ends.start >= 0 && isOpen(grid, ends.start)) {
        const std::vector<int> steps = plainSteps(grid, ends.start);
        f.reachable = int(std::count_if(steps.begin(), steps.end(), [](int s) { return s >= 0; }));
        f.farthest = *std::max_element(steps.begin(), steps.end());
    }
    const std::vector<int> route = shortestRoute(grid, ends.start, ends.goal);
    if (route.empty())
        return f;
    f.routeLength = int(route.size()) - 1;
    f.routeTurns = 0;
    f.routeDecisions = 0;
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        if (k > 0 && route[k] - route[k - 1] != route[k + 1] - route[k])
            ++*f.routeTurns;
        int open = 0;
        for (const int n : neighbours(route[k]))
            open += isOpen(grid, n);
        if (open >= (k == 0 ? 2 : 3))
            ++*f.routeDecisions;
    }
    return f;
}

/// The random walker's expected steps from `start` to `goal`, exactly as defined: the linear
/// system h(v) = 1 + mean of h over v's open neighbours, h(goal) = 0, over the cells the start
/// reaches, solved densely by Gaussian elimination with partial pivoting. For small groups.
double plainRandomWalk(const Grid& grid, int start, int goal)
{
    const std::vector<int> steps = plainSteps(grid, start);
    std::vector<int> cells;
    std::map<int, int> unknown;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (steps[std::size_t(cell)] >= 0 && cell != goal) {
            unknown[cell] = int(cells.size());
            cells.push_back(cell);
        }
    const std::size_t n = cells.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<int> open;
        for (const int m : neighbours(cells[i]))
            if (isOpen(grid, m))
                open.push_back(m);
        a[i][i] = 1.0;
        a[i][n] = 1.0;
        for (const int m : open)
            if (m != goal)
                a[i][std::size_t(unknown[m])] -= 1.0 / double(open.size());
    }
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        std::swap(a[col], a[pivot]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            const double factor = a[r][col] / a[col][col];
            for (std::size_t c = col; c <= n; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    const std::size_t s = std::size_t(unknown[start]);
    return a[s][n] / a[s][s];
}

/// Rounded to a whole number, halves up (halves that the elimination misses by rounding too).
int rounded(double steps)
{
    return int(std::floor(steps + 0.5 + 1e-9 * std::max(1.0, steps)));
}

/// The solver's steps as defined: a depth-first search from `start` that tries the unvisited
/// open neighbours by their Manhattan distance to the goal (ties up, left, right, down),
/// counting every step in and every step back, until it stands on the goal.
int plainDetour(const Grid& grid, int start, int goal)
{
    std::vector<bool> visited(kCellCount);
    int steps = 0;
    const auto distance = [&](int cell) {
        return std::abs(rowOf(cell) - rowOf(goal)) + std::abs(columnOf(cell) - columnOf(goal));
    };
    const std::function<bool(int)> explore = [&](int cell) {
        visited[std::size_t(cell)] = true;
        if (cell == goal)
            return true;
        std::vector<int> ways = neighbours(cell); // up, left, right, down
        std::stable_sort(ways.begin(), ways.end(), [&](int x, int y) { return distance(x) < distance(y); });
        for (const int next : ways) {
            if (!isOpen(grid, next) || visited[std::size_t(next)])
                continue;
            ++steps;
            if (explore(next))
                return true;
            ++steps;
        }
        return false;
    };
    explore(start);
    return steps;
}

/// The two measures as defined, where the route exists and the start's group is small
/// enough for the dense solve.
void addPlainDifficulty(const Grid& grid, RouteEnds ends, MazeFigures& f)
{
    if (!f.routeLength)
        return;
    f.detourSteps = plainDetour(grid, ends.start, ends.goal);
    if (f.reachable && *f.reachable <= 600)
        f.randomWalk = rounded(plainRandomWalk(grid, ends.start, ends.goal));
}

/// Small boards of every sort, in the top-left corner, the rest wall: random walls at any
/// density, or a maze in a small box, perfect or braided; start and goal on open cells.
std::vector<Grid> smallBoards(int count)
{
    std::mt19937 random(4711);
    std::vector<Grid> boards;
    while (int(boards.size()) < count) {
        const int k = int(boards.size());
        Grid grid;
        if (k % 3 == 0) {
            RandomState state{std::uint32_t(k)};
            const int width = 5 + 2 * int(random() % 8), height = 5 + 2 * int(random() % 8);
            const int braid = k % 6 == 0 ? int(random() % 101) : 0;
            grid = makeMaze(state, {kMazeAlgorithms[std::size_t(k / 3) % kMazeAlgorithms.size()], braid, k % 4 == 0},
                            {0, 0, width, height});
        } else {
            const int width = 1 + int(random() % 16), height = 1 + int(random() % 16);
            const int walls = int(random() % 50);
            std::vector<int> open;
            for (int cell = 0; cell < kCellCount; ++cell) {
                const bool inside = rowOf(cell) < height && columnOf(cell) < width;
                const bool wall = !inside || int(random() % 100) < walls;
                grid.setKind(cell, wall ? CellKind::Wall : CellKind::Path);
                if (!wall)
                    open.push_back(cell);
            }
            if (open.size() < 2)
                continue;
            const int start = open[random() % open.size()];
            int goal = start;
            while (goal == start)
                goal = open[random() % open.size()];
            grid.setKind(start, CellKind::Start);
            grid.setKind(goal, CellKind::Goal);
        }
        boards.push_back(grid);
    }
    return boards;
}

/// Boards of every sort: few walls to nothing but walls, zero to three start- and goal-
/// coloured cells, now and then a perfect maze with cells knocked out of it, and remembered
/// start and goal cells that walls may have covered since.
std::vector<Grid> randomBoards(int count)
{
    std::mt19937 random(20240601);
    std::vector<Grid> boards;
    for (int k = 0; k < count; ++k) {
        Grid grid = k % 10 == 0 ? testing::mazeOfSeed(std::uint32_t(k)) : Grid{};
        if (k % 3 == 1) {
            grid.markStart(int(random() % kCellCount));
            grid.markGoal(int(random() % kCellCount));
        }
        const int wallsInHundred = int(random() % 101);
        for (int cell = 0; cell < kCellCount; ++cell)
            if (int(random() % 100) < (k % 10 == 0 ? wallsInHundred / 20 : wallsInHundred))
                grid.setKind(cell, k % 10 == 0 ? CellKind::Path : CellKind::Wall);
        for (const CellKind kind : {CellKind::Start, CellKind::Goal})
            for (int n = int(random() % 4); n > 0; --n)
                grid.setKind(int(random() % kCellCount), kind);
        boards.push_back(grid);
    }
    return boards;
}

/// Rec. 709 luma of a colour, 0 to 255.
double luma(Rgb c)
{
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

} // namespace

class TestFigures : public QObject {
    Q_OBJECT

private slots:
    // Each definition at its edge. Columns: open, components, dead ends, junctions, crossings,
    // loops, reachable, farthest, turns, decisions, route length; -1 for none.
    void figuresAtTheEdges_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QList<int>>("figures");

        QTest::newRow("no start") << board({"..Z"}) << QList<int>{3, 1, 2, 0, 0, 0, -1, -1, -1, -1, -1};
        QTest::newRow("start painted over is no start")
            << board({"X.Z"}) << QList<int>{2, 1, 2, 0, 0, 0, -1, -1, -1, -1, -1};
        QTest::newRow("no goal") << board({"S.."}) << QList<int>{3, 1, 2, 0, 0, 0, 3, 2, -1, -1, -1};
        QTest::newRow("all walls") << board({}) << QList<int>{0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1};
        QTest::newRow("a start alone") << board({"S"}) << QList<int>{1, 1, 0, 0, 0, 0, 1, 0, -1, -1, -1};
        QTest::newRow("adjacent start and goal") << board({"SZ"}) << QList<int>{2, 1, 2, 0, 0, 0, 2, 1, 0, 0, 1};
        // One loop round the block; the start may go two ways: a decision, and one turn.
        QTest::newRow("a 2 x 2 block") << board({"S.",
                                                 ".Z"})
                                       << QList<int>{4, 1, 0, 0, 0, 1, 4, 2, 1, 1, 2};
        // A ring round a walled-in cell: the cell is a group of its own, and no dead end.
        QTest::newRow("a pocket") << board({"S....",
                                            ".###.",
                                            ".#.#.",
                                            ".###.",
                                            "....Z"})
                                  << QList<int>{17, 2, 0, 0, 0, 1, 16, 8, 1, 1, 8};
        // The last start-coloured cell is the start; the other one is an open cell like any.
        QTest::newRow("two starts") << board({"s.S.Z"}) << QList<int>{5, 1, 2, 0, 0, 0, 5, 2, 0, 1, 2};
        QTest::newRow("walls between start and goal")
            << board({"S.#.Z"}) << QList<int>{4, 2, 4, 0, 0, 0, 2, 1, -1, -1, -1};
        QTest::newRow("a crossing on the route") << board({"#S#",
                                                           "...",
                                                           "#Z#"})
                                                 << QList<int>{5, 1, 4, 0, 1, 0, 5, 2, 0, 1, 2};
        QTest::newRow("a junction and two turns") << board({"S..",
                                                            "#.#",
                                                            "#.Z"})
                                                  << QList<int>{6, 1, 3, 1, 0, 0, 6, 4, 2, 1, 4};
        Grid open;
        open.markStart(0);
        open.markGoal(kCellCount - 1);
        // Right along the top, then down: each cell on the way has three ways or more.
        QTest::newRow("open board") << open << QList<int>{7225, 1, 0, 332, 6889, 7056, 7225, 168, 1, 167, 168};
    }
    void figuresAtTheEdges()
    {
        QFETCH(Grid, grid);
        QFETCH(QList<int>, figures);
        QCOMPARE(listed(figuresOf(grid)), figures);
        MazeFigures plain = plainFigures(grid, endsAsSaved(grid));
        addPlainDifficulty(grid, endsAsSaved(grid), plain);
        MazeFigures found = figuresOf(grid);
        // The open board is too large for the dense solve; the sparse one is checked below.
        if (!plain.randomWalk)
            found.randomWalk.reset();
        QCOMPARE(found, plain);
    }

    // The two measures on boards small enough to count by hand: a corridor (the walker needs
    // (n - 1)^2 steps), a side branch the solver tries first because its tie rule says right
    // before down, a fork the walker strays into, a ring, and no route at all.
    void difficultyByHand_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("randomWalk"); // -1: none
        QTest::addColumn<int>("detour");
        QTest::newRow("neighbours") << board({"SZ"}) << 1 << 1;
        QTest::newRow("corridor of 3") << board({"S.Z"}) << 4 << 2;
        QTest::newRow("corridor of 7, bent") << board({"S..", "##.", "Z.."}) << 36 << 6;
        QTest::newRow("fork") << board({"S.Z", "#.#"}) << 6 << 2;
        QTest::newRow("side branch tried first") << board({"S.", ".#", ".Z"}) << 15 << 5;
        QTest::newRow("a ring of four") << board({"S.", ".Z"}) << 4 << 2;
        QTest::newRow("a ring with a tail") << board({"S.", ".Z", "#.", "#."}) << 4 << 2;
        QTest::newRow("no route") << board({"S#Z"}) << -1 << -1;
        QTest::newRow("no goal") << board({"S.."}) << -1 << -1;
    }
    void difficultyByHand()
    {
        QFETCH(Grid, grid);
        QFETCH(int, randomWalk);
        QFETCH(int, detour);
        const MazeFigures figures = figuresOf(grid);
        QCOMPARE(figures.randomWalk.value_or(-1), randomWalk);
        QCOMPARE(figures.detourSteps.value_or(-1), detour);
    }

    // On hundreds of small boards, with and without loops, the measures are those of a dense
    // exact solve of the walker's system and of a plain depth-first search.
    void difficultyAgreesWithAnExactSolve()
    {
        int withLoops = 0, withRoute = 0;
        for (const Grid& grid : smallBoards(600)) {
            const RouteEnds ends = endsAsSaved(grid);
            const MazeFigures figures = mazeFigures(grid, ends);
            if (!figures.routeLength) {
                QVERIFY(!figures.randomWalk && !figures.detourSteps);
                continue;
            }
            ++withRoute;
            withLoops += figures.loops > 0;
            const double exact = plainRandomWalk(grid, ends.start, ends.goal);
            QVERIFY2(figures.randomWalk && std::abs(*figures.randomWalk - exact) <= 0.5 + 1e-6,
                     qPrintable(QStringLiteral("%1 for %2").arg(figures.randomWalk.value_or(-1)).arg(exact)));
            QVERIFY2(figures.randomWalk == std::optional<int>(rounded(exact)), qPrintable(QString::number(exact, 'g', 17)));
            QCOMPARE(figures.detourSteps, std::optional<int>(plainDetour(grid, ends.start, ends.goal)));
        }
        // Both kinds of board were there.
        QVERIFY2(withRoute > 300 && withLoops > 100 && withRoute - withLoops > 100, qPrintable(QStringLiteral("%1 %2").arg(withRoute).arg(withLoops)));
    }

    // On whole boards: the closed form for trees is the solve of the walker's system, and the
    // tree walk for the solver its plain search, on perfect mazes of every algorithm; with
    // loops (braided mazes, the random boards) the solver's steps are the plain search's.
    void difficultyOnWholeBoards()
    {
        for (const MazeAlgorithm algorithm : kMazeAlgorithms)
            for (std::uint32_t seed = 0; seed < 4; ++seed) {
                RandomState random{seed};
                const Grid grid = makeMaze(random, {algorithm, 0, seed % 2 == 1});
                const RouteEnds ends = endsAsSaved(grid);
                const StartSearch search(grid, ends.start);
                const std::vector<int> route = search.routeTo(ends.goal);
                QVERIFY(reachedCellsFormATree(search));
                const Difficulty closed = difficulty(search, route, true);
                QCOMPARE(closed, difficulty(search, route, false));
                QCOMPARE(closed.detourSteps, plainDetour(grid, ends.start, ends.goal));
                QCOMPARE(mazeFigures(grid, ends).randomWalk, std::optional<int>(closed.randomWalk));
            }
        for (std::uint32_t seed = 0; seed < 6; ++seed) {
            RandomState random{seed};
            const Grid grid = makeMaze(random, {MazeAlgorithm::Wilson, int(seed) * 20, false});
            const RouteEnds ends = endsAsSaved(grid);
            QCOMPARE(mazeFigures(grid, ends).detourSteps, std::optional<int>(plainDetour(grid, ends.start, ends.goal)));
        }
        for (const Grid& grid : randomBoards(60)) {
            const RouteEnds ends = endsAsSaved(grid);
            const MazeFigures figures = mazeFigures(grid, ends);
            QCOMPARE(figures.detourSteps.has_value(), figures.routeLength.has_value());
            if (figures.routeLength)
                QCOMPARE(*figures.detourSteps, plainDetour(grid, ends.start, ends.goal));
        }
    }

    void figuresAgreeWithAPlainCount()
    {
        for (const Grid& grid : randomBoards(300)) {
            const RouteEnds ends = endsAsSaved(grid);
            const MazeFigures figures = mazeFigures(grid, ends);
            QCOMPARE(listed(figures), listed(plainFigures(grid, ends)));
            // Any ends, also the remembered ones a map read back would not name.
            const RouteEnds remembered{grid.StartIndex(), grid.GoalIndex()};
            QCOMPARE(listed(mazeFigures(grid, remembered)), listed(plainFigures(grid, remembered)));
        }
    }

    void perfectMazesHaveNoLoops()
    {
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const MazeFigures figures = figuresOf(testing::mazeOfSeed(seed));
            QCOMPARE(figures.loops, 0);
            QCOMPARE(figures.components, 1);
            QCOMPARE(figures.reachable.value_or(-1), figures.open);
        }
    }

    // The search's route is the route search's, tie rule included, from any open cell.
    void searchGivesTheShortestRoute()
    {
        std::mt19937 random(7);
        for (const Grid& grid : randomBoards(100)) {
            const int start = int(random() % kCellCount);
            const StartSearch search(grid, start);
            const std::vector<int> steps = isOpen(grid, start) ? plainSteps(grid, start) : std::vector<int>(kCellCount, -1);
            for (int goal = 0; goal < kCellCount; goal += 97)
                QCOMPARE(search.routeTo(goal), shortestRoute(grid, start, goal));
            for (int cell = 0; cell < kCellCount; ++cell)
                QCOMPARE(search.steps(cell), steps[std::size_t(cell)]);
        }
    }

    void boxText_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a route") << board({"S..",
                                                "#.#",
                                                "#.Z"})
                                      << QStringLiteral("Lösbar: 4 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 3, "
                                                        "Spalte 3).\n\nSackgassen: 3\nAbzweigungen: 1\nKreuzungen: 0\n"
                                                        "Schleifen: 0\nVom Start erreichbar: 6 von 6 offenen Feldern\n"
                                                        "Weitestes Feld: 4 Schritte vom Start\n"
                                                        "Auf dem Weg: 2 Richtungswechsel, 1 Entscheidung\n"
                                                        "Zufallsweg: 22 Schritte im Mittel\nUmwege: 6 Schritte");
        QTest::newRow("one of each") << board({"SZ"})
                                     << QStringLiteral("Lösbar: 1 Schritt vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 1, "
                                                       "Spalte 2).\n\nSackgassen: 2\nAbzweigungen: 0\nKreuzungen: 0\n"
                                                       "Schleifen: 0\nVom Start erreichbar: 2 von 2 offenen Feldern\n"
                                                       "Weitestes Feld: 1 Schritt vom Start\n"
                                                       "Auf dem Weg: 0 Richtungswechsel, 0 Entscheidungen\n"
                                                       "Zufallsweg: 1 Schritt im Mittel\nUmwege: 1 Schritt");
        QTest::newRow("no route") << board({"S#Z"})
                                  << QStringLiteral("Nicht lösbar: Mauern trennen Start (Zeile 1, Spalte 1) und Ziel "
                                                    "(Zeile 1, Spalte 3).\n\nSackgassen: 0\nAbzweigungen: 0\n"
                                                    "Kreuzungen: 0\nSchleifen: 0\nVom Start erreichbar: 1 von 2 "
                                                    "offenen Feldern\nWeitestes Feld: 0 Schritte vom Start");
        QTest::newRow("a start alone") << board({"S"})
                                       << QStringLiteral("Nicht lösbar: kein Ziel.\n\nSackgassen: 0\nAbzweigungen: 0\n"
                                                         "Kreuzungen: 0\nSchleifen: 0\nVom Start erreichbar: 1 von 1 "
                                                         "offenen Feld\nWeitestes Feld: 0 Schritte vom Start");
        QTest::newRow("no start") << Grid{}
                                  << QStringLiteral("Nicht lösbar: weder Start noch Ziel.\n\nSackgassen: 0\n"
                                                    "Abzweigungen: 332\nKreuzungen: 6889\nSchleifen: 7056");
    }
    void boxText()
    {
        QFETCH(Grid, grid);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(routeReport(grid)), text);
    }

    void checkText_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a route") << board({"S..",
                                                "#.#",
                                                "#.Z"})
                                      << QStringLiteral("6 offene Felder in 1 Gebiet, 6 vom Start erreichbar, das "
                                                        "weiteste 4 Schritte vom Start; 3 Sackgassen, 1 Abzweigung, "
                                                        "0 Kreuzungen, 0 Schleifen; auf dem Weg 2 Richtungswechsel, "
                                                        "1 Entscheidung; Zufallsweg: 22 Schritte im Mittel, Umwege: "
                                                        "6 Schritte");
        QTest::newRow("ones") << board({"S.",
                                        ".Z",
                                        "#.",
                                        "#."})
                              << QStringLiteral("6 offene Felder in 1 Gebiet, 6 vom Start erreichbar, das weiteste 4 "
                                                "Schritte vom Start; 1 Sackgasse, 1 Abzweigung, 0 Kreuzungen, "
                                                "1 Schleife; auf dem Weg 1 Richtungswechsel, 1 Entscheidung; "
                                                "Zufallsweg: 4 Schritte im Mittel, Umwege: 2 Schritte");
        QTest::newRow("no start") << board({".", "#", "."})
                                  << QStringLiteral("2 offene Felder in 2 Gebieten; 0 Sackgassen, 0 Abzweigungen, "
                                                    "0 Kreuzungen, 0 Schleifen");
        QTest::newRow("one cell") << board({"S"})
                                  << QStringLiteral("1 offenes Feld in 1 Gebiet, 1 vom Start erreichbar, das weiteste "
                                                    "0 Schritte vom Start; 0 Sackgassen, 0 Abzweigungen, 0 Kreuzungen, "
                                                    "0 Schleifen");
    }
    void checkText()
    {
        QFETCH(Grid, grid);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(figureClauses(figuresOf(grid))), text);
    }

    // The ramp: greys that no kind or route has, one lightness a shade and darker as it goes,
    // the nearest and the farthest far apart.
    void distanceRamp()
    {
        const std::vector<Rgb> fixed{cellColor(CellKind::Path), cellColor(CellKind::Wall), cellColor(CellKind::Start),
                                     cellColor(CellKind::Goal), kRouteColor};
        for (int shade = 0; shade < kShades; ++shade) {
            const Rgb c = lookColor(LookEntry(kFirstShade + shade));
            QVERIFY(std::find(fixed.begin(), fixed.end(), c) == fixed.end());
            if (shade > 0)
                QVERIFY(luma(c) <= luma(lookColor(LookEntry(kFirstShade + shade - 1))) + 0.5);
        }
        QVERIFY(luma(lookColor(kFirstShade)) - luma(lookColor(LookEntry(kFirstShade + kShades - 1))) >= 100);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(lookColor(LookEntry(k)), cellColor(CellKind(k)));
        QCOMPARE(lookColor(kRouteEntry), kRouteColor);

        // Nearest and farthest at the ends, however far apart, and never decreasing between.
        for (const int farthest : {1, 2, 3, 100, 168, 169, 170, 3696}) {
            QCOMPARE(distanceShade(1, 1, farthest), 0);
            QCOMPARE(distanceShade(farthest, 1, farthest), farthest > 1 ? kShades - 1 : 0);
            for (int steps = 2; steps <= farthest; ++steps)
                QVERIFY(distanceShade(steps, 1, farthest) >= distanceShade(steps - 1, 1, farthest));
        }
    }

    // Exactly the path cells the start reaches are shaded, each by its steps alone; the
    // nearest lightest, the farthest darkest; the route on top.
    void distanceOverlay()
    {
        for (const Grid& grid : randomBoards(120)) {
            const RouteEnds ends = endsAsSaved(grid);
            const std::vector<int> steps = ends.start >= 0 ? plainSteps(grid, ends.start) : std::vector<int>(kCellCount, -1);
            const BoardLook look = boardLook(grid, {.distances = true});
            std::map<int, LookEntry> shadeOfSteps;
            std::map<LookEntry, std::pair<int, int>> stepsOfShade; // nearest and farthest with the shade
            for (int cell = 0; cell < kCellCount; ++cell) {
                const LookEntry entry = look[std::size_t(cell)];
                const int s = steps[std::size_t(cell)];
                if (grid.kind(cell) != CellKind::Path || s < 0) {
                    QCOMPARE(entry, LookEntry(grid.kind(cell)));
                    continue;
                }
                QVERIFY(entry >= kFirstShade && entry < kFirstShade + kShades);
                QCOMPARE(shadeOfSteps.emplace(s, entry).first->second, entry);
            }
            // Farther never lighter.
            for (auto it = shadeOfSteps.begin(); it != shadeOfSteps.end() && std::next(it) != shadeOfSteps.end(); ++it)
                QVERIFY(std::next(it)->second >= it->second);
            if (shadeOfSteps.size() > 1) {
                QCOMPARE(shadeOfSteps.begin()->second, kFirstShade);
                QCOMPARE(shadeOfSteps.rbegin()->second, LookEntry(kFirstShade + kShades - 1));
            }

            std::optional<std::vector<int>> route;
            const BoardLook both = boardLook(grid, {.route = true, .distances = true}, &route);
            QCOMPARE(route, routeBetween(grid, ends.start, ends.goal));
            const std::vector<int> yellow = route.value_or(std::vector<int>{});
            for (int cell = 0; cell < kCellCount; ++cell) {
                const bool onRoute = std::find(yellow.begin(), yellow.end(), cell) != yellow.end();
                QCOMPARE(both[std::size_t(cell)], onRoute ? kRouteEntry : look[std::size_t(cell)]);
            }
        }
    }

    // The board as shown, followed change by change: each answer is exactly the cells whose
    // colour changed, which is all a view repaints.
    void shownBoardAnswersTheCellsThatChanged()
    {
        Grid grid;
        grid.markStart(0);
        grid.markGoal(4);
        grid.takeChanges();
        ShownBoard shown;
        const auto changedSince = [&](const BoardLook& before) {
            std::vector<int> cells;
            for (int cell = 0; cell < kCellCount; ++cell)
                if (before[std::size_t(cell)] != shown.look()[std::size_t(cell)])
                    cells.push_back(cell);
            return cells;
        };
        BoardLook before = shown.look();
        const std::vector<int> first = shown.show(grid, {.route = true});
        QCOMPARE(first, changedSince(before));
        QCOMPARE(shown.route(), (std::vector<int>{1, 2, 3}));
        QCOMPARE(shown.show(grid, {.route = true}), std::vector<int>{});
        // A wall on the route moves it: the wall and the cells that leave or join it.
        before = shown.look();
        grid.setKind(2, CellKind::Wall);
        const std::vector<int> moved = shown.follow(grid, grid.takeChanges());
        QCOMPARE(moved, changedSince(before));
        QVERIFY(moved.size() > 3);
        // Without an overlay the listed cells are answered, each once, also one changed back.
        before = shown.look();
        shown.show(grid, {});
        grid.setKind(10, CellKind::Wall);
        grid.setKind(11, CellKind::Wall);
        grid.setKind(11, CellKind::Path);
        QCOMPARE(shown.follow(grid, grid.takeChanges()), (std::vector<int>{10, 11}));
        QCOMPARE(shown.look(), boardLook(grid, {}));
        // With the distances, every shade that moves is answered.
        shown.show(grid, {.distances = true});
        before = shown.look();
        grid.setKind(7000, CellKind::Wall);
        const std::vector<int> shades = shown.follow(grid, grid.takeChanges());
        QCOMPARE(shades, changedSince(before));
        QCOMPARE(shown.look(), boardLook(grid, {.distances = true}));
    }

    // The steps the distances are shaded by, kept for the status lines, from the same search.
    void shownBoardKeepsTheStepsOfItsDistances()
    {
        Grid grid = testing::variedBoard();
        ShownBoard shown;
        shown.show(grid, {.route = true});
        for (int cell = 0; cell < kCellCount; ++cell)
            QCOMPARE(shown.steps(cell), -1);
        shown.show(grid, {.distances = true});
        const auto compare = [&] {
            const StartSearch search(grid, endsAsSaved(grid).start);
            for (int cell = 0; cell < kCellCount; ++cell)
                if (shown.steps(cell) != search.steps(cell))
                    return cell;
            return -1;
        };
        QVERIFY(endsAsSaved(grid).start >= 0);
        QCOMPARE(compare(), -1);
        grid.setKind(endsAsSaved(grid).start + 1, CellKind::Wall);
        shown.follow(grid, grid.takeChanges());
        QCOMPARE(compare(), -1);
        StepCounts steps;
        steps.fill(7);
        boardLook(grid, {}, nullptr, &steps);
        QVERIFY(std::all_of(steps.begin(), steps.end(), [](int s) { return s == -1; }));
        shown.show(grid, {});
        QCOMPARE(shown.steps(endsAsSaved(grid).start), -1);
    }

    void noOverlayShowsTheKinds()
    {
        const Grid grid = testing::variedBoard();
        std::optional<std::vector<int>> route = std::vector<int>{1, 2, 3};
        const BoardLook look = boardLook(grid, {}, &route);
        QVERIFY(!route);
        for (int cell = 0; cell < kCellCount; ++cell)
            QCOMPARE(look[std::size_t(cell)], LookEntry(grid.kind(cell)));
    }
};

QTEST_APPLESS_MAIN(TestFigures)
#include "test_figures.moc"
