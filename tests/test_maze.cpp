/*
 * Checks mazes by their cells: a seed gives a Grid through makeMaze or generateMaze, which is then
 * searched, counted or written as text. Rooms lie at even rows and columns, and latticeOf and
 * boxLatticeOf join them by union-find through the open cells between them, which reveals loops
 * and rooms cut off. Fixture files and SHA-256 sums pin exact bytes, so a changed order of random
 * draws shows even when the maze still keeps its rules. Further tables cover box geometry,
 * algorithm names and the parsing of whole numbers.
 */
#include "MapText.h"
#include "Maze.h"
#include "WholeNumber.h"
#include "Route.h"
#include "TestBoards.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

using namespace irrgarten;
using irrgarten::testing::routeSteps;

// QTest keeps table values by their meta type, so these types are declared before the slots that
// use them as columns. The declarations belong at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(irrgarten::MazeAlgorithm)
Q_DECLARE_METATYPE(irrgarten::MazeOptions)
Q_DECLARE_METATYPE(irrgarten::MazeBox)
Q_DECLARE_METATYPE(irrgarten::CellBox)
Q_DECLARE_METATYPE(std::optional<irrgarten::MazeBox>)

namespace {

std::string fixture(const QString& name)
{
    // Opened without text mode, so the CR LF pairs reach the comparison unchanged on every
    // platform. A missing file ends the whole run through qFatal, since an empty string would only
    // look like a wrong maze.
    QFile file(QStringLiteral(IRRGARTEN_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll().toStdString();
}

Grid maze(std::uint32_t seed)
{
    // A new state for each call makes the result depend on the seed alone. Tests that need two
    // mazes from one running state call makeMaze themselves.
    RandomState random{seed};
    return makeMaze(random);
}

Grid maze(std::uint32_t seed, const MazeOptions& options)
{
    // Callers often write the options as a braced list in the order algorithm, braid percentage,
    // farthest goal. What they leave out keeps its default, so {algorithm} is an unbraided maze
    // with the goal in the corner.
    RandomState random{seed};
    return makeMaze(random, options);
}

QString nameOf(MazeAlgorithm algorithm)
{
    const std::string_view name = mazeAlgorithmName(algorithm);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

/// A row name: the algorithm and a number.
QByteArray rowName(MazeAlgorithm algorithm, qint64 number)
{
    return (nameOf(algorithm) + u' ' + QString::number(number)).toLatin1();
}

bool isOpen(const Grid& grid, int row, int column)
{
    // The range is tested before the cell is read. Without the column test, column 85 of row 3
    // would pass as index 340, which is column 0 of row 4. Start and goal count as open, because
    // only walls are closed.
    return row >= 0 && row < 85 && column >= 0 && column < 85 && grid.kind(row * 85 + column) != CellKind::Wall;
}

/// Open cells with exactly one open neighbour, counted cell by cell.
int deadEnds(const Grid& grid)
{
    // The four answers are added as 0 or 1. Neighbours off the board count as closed, so a corner
    // such as cell 0 is a dead end when one of its two possible neighbours is open. An open cell
    // with no open neighbour is not counted.
    int count = 0;
    for (int row = 0; row < 85; ++row)
        for (int column = 0; column < 85; ++column)
            if (isOpen(grid, row, column)
                && isOpen(grid, row - 1, column) + isOpen(grid, row, column - 1) + isOpen(grid, row, column + 1)
                           + isOpen(grid, row + 1, column)
                       == 1)
                ++count;
    return count;
}

/// The steps from cell 0 to every cell, -1 where it cannot go: a plain breadth-first search.
std::vector<int> stepsFromStart(const Grid& grid)
{
    // The -1 also marks cells not yet seen. A cell gets its number before it is queued, so it
    // enters the queue only once, and the first number it gets is the smallest.
    std::vector<int> steps(85 * 85, -1);
    std::vector<int> queue{0};
    steps[0] = 0;
    // Nothing is removed from the queue; head moves along while the loop body appends. The size is
    // read anew on each pass, and cells are used by index, so a reallocation of the vector does no
    // harm.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int row = queue[head] / 85, column = queue[head] % 85;
        for (const auto& [dr, dc] : {std::pair{-1, 0}, {0, -1}, {0, 1}, {1, 0}}) {
            // This index may be nonsense at the edge: from row 0, column 5, the step up gives -80.
            // It is used only after isOpen has accepted the row and column, so the order of the
            // two conditions below matters.
            const int next = (row + dr) * 85 + column + dc;
            if (isOpen(grid, row + dr, column + dc) && steps[std::size_t(next)] < 0) {
                steps[std::size_t(next)] = steps[std::size_t(queue[head])] + 1;
                queue.push_back(next);
            }
        }
    }
    return steps;
}

/// Union-find over the 43 x 43 rooms.
struct Rooms {
    // Each room starts as its own parent, that is, as a group of one. The constructor fills in
    // these numbers before anything is joined.
    std::vector<int> parent = std::vector<int>(43 * 43);
    Rooms() { std::iota(parent.begin(), parent.end(), 0); }
    // Finds the root and hangs every room passed on the way directly under it. With 3 under 2 and
    // 2 under 1, find(3) returns 1 and leaves both 2 and 3 under 1, which keeps later searches
    // short.
    int find(int r) { return parent[std::size_t(r)] == r ? r : parent[std::size_t(r)] = find(parent[std::size_t(r)]); }
    /// False when both were joined already: the opening closes a loop.
    bool join(int a, int b)
    {
        a = find(a);
        b = find(b);
        // Both values are roots by now. If they are the same root, the assignment changes nothing,
        // and the comparison after it still sees the old roots.
        parent[std::size_t(a)] = b;
        return a != b;
    }
};

// Halving drops the odd part, so the room at row 4, column 6 is 2 * 43 + 3 = 89. Callers pass even
// rows and columns; other cells would be rounded down to the room above or to the left.
int room(int row, int column) { return (row / 2) * 43 + column / 2; }

/// What the test finds on the room lattice.
struct Lattice {
    QString broken;         ///< the first rule broken, empty if none
    int openings = 0;       ///< open cells between two rooms
    int loops = 0;          ///< openings between two rooms that others join already
    bool connected = false; ///< every room joined to every other
};

/// The rule a cell breaks: a room must be open, a cell at odd row and column a wall, and a cell
/// between two rooms a wall or a path (never start or goal).
QString ruleBroken(int row, int column, CellKind kind)
{
    // Parity counts from the maze's own top-left cell, not from the board's. The caller subtracts
    // the box's offset first, so a maze in a box at an odd row or column keeps the same rules.
    const bool evenRow = row % 2 == 0;
    const bool evenColumn = column % 2 == 0;
    const char* broken = nullptr;
    if (evenRow && evenColumn)
        broken = kind == CellKind::Wall ? "a room is a wall" : nullptr;
    else if (!evenRow && !evenColumn)
        broken = kind != CellKind::Wall ? "a corner cell is open" : nullptr;
    else
        broken = kind == CellKind::Start || kind == CellKind::Goal ? "start or goal between rooms" : nullptr;
    return broken ? QStringLiteral("%1 at row %2, column %3").arg(QLatin1StringView(broken)).arg(row).arg(column)
                  : QString();
}

Lattice latticeOf(const Grid& grid)
{
    Lattice found;
    Rooms rooms;
    for (int row = 0; row < 85; ++row) {
        for (int column = 0; column < 85; ++column) {
            const CellKind kind = grid.kind(row * 85 + column);
            // Asked only while no rule is broken, so the message names the first bad cell in
            // reading order and later ones do not replace it.
            if (found.broken.isEmpty())
                found.broken = ruleBroken(row, column, kind);
            // An even sum means a room or a corner cell, neither of which joins anything. What
            // remains lies between exactly two rooms, and counts as an opening unless it is a
            // wall.
            if ((row + column) % 2 == 0 || kind == CellKind::Wall)
                continue;
            ++found.openings;
            // On an even row the opening lies between the rooms to its left and right, on an odd
            // row between those above and below. Odd positions run from 1 to 83, so both
            // neighbours are on the board.
            const bool joined = row % 2 == 0 ? rooms.join(room(row, column - 1), room(row, column + 1))
                                             : rooms.join(room(row - 1, column), room(row + 1, column));
            found.loops += joined ? 0 : 1;
        }
    }
    // Connection is judged only after the last opening has been joined. From then on the roots
    // stay put, and one room with another root than room 0 is enough to make it false.
    const int root = rooms.find(0);
    found.connected = true;
    for (int r = 1; r < 43 * 43; ++r)
        found.connected = found.connected && rooms.find(r) == root;
    return found;
}


/// What the test finds on the room lattice of a maze's box, and whether everything outside it
/// is a wall.
struct BoxFound {
    Lattice lattice;
    bool enclosed = true; ///< every cell outside the box a wall
};

BoxFound boxLatticeOf(const Grid& grid, const MazeBox& box)
{
    BoxFound found;
    // A side of n cells holds (n + 1) / 2 rooms, as rooms stand at both ends: 5 cells give 3 rooms
    // and 85 give 43. The formula relies on odd sides.
    const int columns = (box.width + 1) / 2, rows = (box.height + 1) / 2;
    std::vector<int> parent(std::size_t(columns * rows));
    std::iota(parent.begin(), parent.end(), 0);
    // Walks up to the root without shortening the path as Rooms::find does. The results are the
    // same, and the room count is not tied to 43 x 43 here.
    const auto find = [&](int r) {
        while (parent[std::size_t(r)] != r)
            r = parent[std::size_t(r)];
        return r;
    };
    // Numbers the rooms by the box's own width. In a box 5 cells wide, the room at row 2, column 4
    // is 1 * 3 + 2 = 5.
    const auto at = [&](int row, int column) { return (row / 2) * columns + column / 2; };
    for (int cell = 0; cell < 85 * 85; ++cell) {
        // Offsets from the box's corner, negative for cells above it or to its left. The test
        // below needs all four sides for this reason.
        const int row = cell / 85 - box.top, column = cell % 85 - box.left;
        const CellKind kind = grid.kind(cell);
        if (row < 0 || column < 0 || row >= box.height || column >= box.width) {
            // A cell outside only has to be a wall. It is then skipped, because its offsets would
            // give room numbers beyond the parent list.
            found.enclosed = found.enclosed && kind == CellKind::Wall;
            continue;
        }
        if (found.lattice.broken.isEmpty())
            found.lattice.broken = ruleBroken(row, column, kind);
        if ((row + column) % 2 == 0 || kind == CellKind::Wall)
            continue;
        ++found.lattice.openings;
        // Both roots are taken before anything is changed. If they are equal, the opening closes a
        // loop and the assignment below has no effect; otherwise it puts one group under the
        // other.
        const int a = find(row % 2 == 0 ? at(row, column - 1) : at(row - 1, column));
        const int b = find(row % 2 == 0 ? at(row, column + 1) : at(row + 1, column));
        found.lattice.loops += a == b ? 1 : 0;
        parent[std::size_t(a)] = b;
    }
    found.lattice.connected = true;
    for (int r = 1; r < columns * rows; ++r)
        found.lattice.connected = found.lattice.connected && find(r) == find(0);
    return found;
}

/// Every box size at and near the limits, with the algorithms taking turns.
void boxRows()
{
    QTest::addColumn<MazeOptions>("options");
    QTest::addColumn<MazeBox>("box");
    // The sides run from the smallest, 5, to the largest, 85, with long narrow boxes both ways
    // round, so swapped width and height would show.
    const std::pair<int, int> sizes[] = {{5, 5}, {85, 5}, {5, 85}, {7, 7}, {9, 83}, {83, 9}, {21, 13}, {85, 85}, {41, 85}};
    int turn = 0;
    for (const auto& [width, height] : sizes)
        for (const MazeAlgorithm algorithm : kMazeAlgorithms) {
            ++turn;
            const MazeBox box{0, 0, width, height};
            // The running number makes the row names unique across sizes and algorithms, and the
            // size in the name tells which box failed.
            const QByteArray name = rowName(algorithm, turn) + ' ' + QByteArray::number(width) + 'x' + QByteArray::number(height);
            QTest::newRow(name) << MazeOptions{algorithm} << box;
            // The same box again with 60 % of its dead ends opened and the goal moved. Loops are
            // allowed in these rows, so the test judges them by fewer rules.
            QTest::newRow(name + " braided, farthest") << MazeOptions{algorithm, 60, true} << box;
        }
}

} // namespace

// Each table slot is paired with the test of the same name, which QTest runs once per row. A
// failed QCOMPARE or QVERIFY leaves the slot at once, so the checks after it do not run for that
// row.
class TestMaze : public QObject {
    Q_OBJECT

private slots:
    void everySeedGivesAPerfectMaze_data()
    {
        QTest::addColumn<MazeAlgorithm>("algorithm");
        QTest::addColumn<uint>("seed");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms) {
            // Wilson, the default algorithm, gets 1000 seeds and the others 300 each.
            const uint seeds = algorithm == MazeAlgorithm::Wilson ? 1000 : 300;
            for (uint seed = 0; seed < seeds; ++seed)
                QTest::newRow(rowName(algorithm, seed)) << algorithm << seed;
            // Large seeds beside the small ones: 2147483648 is the first with the top bit of 32
            // set, and the last two are the end of the range. A seed handled as a signed number
            // somewhere would show here.
            for (uint seed : {12345u, 2147483648u, 4294967294u, 4294967295u})
                QTest::newRow(rowName(algorithm, seed)) << algorithm << seed;
        }
    }
    void everySeedGivesAPerfectMaze()
    {
        QFETCH(MazeAlgorithm, algorithm);
        QFETCH(uint, seed);
        const Grid grid = maze(seed, {algorithm});

        QCOMPARE(grid.StartIndex(), 0);
        QCOMPARE(grid.GoalIndex(), 7224);
        QCOMPARE(grid.kind(0), CellKind::Start);
        QCOMPARE(grid.kind(7224), CellKind::Goal);
        QCOMPARE(grid.count(CellKind::Start), 1);
        QCOMPARE(grid.count(CellKind::Goal), 1);
        // Nothing left on record: a window showing the maze repaints it whole, not these cells.
        Grid copy = grid;
        // The record is taken from a copy because the grid itself is const and takeChanges alters
        // the board it is called on.
        QVERIFY(copy.takeChanges().empty());

        const Lattice lattice = latticeOf(grid);
        QVERIFY2(lattice.broken.isEmpty(), qPrintable(lattice.broken));
        // Having no loops is only half of a perfect maze, since a board with too few openings
        // passes this as well. The count of 1848 openings for 1849 rooms, checked next, closes
        // that gap.
        QCOMPARE(lattice.loops, 0);
        // As many openings as a tree has edges and no loop: all rooms are joined.
        QCOMPARE(lattice.openings, 43 * 43 - 1);
        QVERIFY(lattice.connected);
    }

    // Each algorithm keeps its texture on every seed, not just on average: the backtracker's long
    // corridors end in few dead ends, the others branch often.
    void texturesKeepTheirBounds_data()
    {
        QTest::addColumn<MazeAlgorithm>("algorithm");
        QTest::addColumn<int>("least"); // percent of the 1849 rooms that are dead ends
        QTest::addColumn<int>("most");
        // Division and binary tree have no row here, so their share of dead ends is not bounded by
        // this test.
        QTest::newRow("wilson") << MazeAlgorithm::Wilson << 25 << 100;
        QTest::newRow("backtracker") << MazeAlgorithm::Backtracker << 0 << 15;
        QTest::newRow("prim") << MazeAlgorithm::Prim << 25 << 100;
        QTest::newRow("kruskal") << MazeAlgorithm::Kruskal << 25 << 100;
    }
    void texturesKeepTheirBounds()
    {
        QFETCH(MazeAlgorithm, algorithm);
        QFETCH(int, least);
        QFETCH(int, most);
        for (uint seed = 0; seed < 500; ++seed) {
            const int found = deadEnds(maze(seed, {algorithm}));
            // Both sides are multiplied out to avoid rounding. For 25 % the right side is 46225,
            // so 462 dead ends fail and 463 pass; for 15 % it is 27735, so 277 is the most
            // allowed.
            QVERIFY2(found * 100 >= least * 43 * 43 && found * 100 <= most * 43 * 43,
                     qPrintable(QStringLiteral("seed %1: %2 dead ends").arg(seed).arg(found)));
        }
    }

    void seedsGiveDifferentMazes_data()
    {
        QTest::addColumn<MazeOptions>("options");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms)
            QTest::newRow(qPrintable(nameOf(algorithm))) << MazeOptions{algorithm};
        QTest::newRow("braided") << MazeOptions{MazeAlgorithm::Backtracker, 40};
        // The goal's place follows from the maze, so it differs between seeds here, while the
        // other rows keep it in the corner.
        QTest::newRow("farthest goal") << MazeOptions{MazeAlgorithm::BinaryTree, 0, true};
    }
    void seedsGiveDifferentMazes()
    {
        QFETCH(MazeOptions, options);
        QSet<QByteArray> seen;
        for (uint seed = 0; seed < 200; ++seed) {
            const QByteArray written = QByteArray::fromStdString(WriteMap(maze(seed, options)));
            // The maze is made a second time from the same seed and must give the same bytes.
            // Without this, a generator that ignored its seed and drew from elsewhere could still
            // give 200 different mazes.
            QVERIFY(written == QByteArray::fromStdString(WriteMap(maze(seed, options))));
            seen.insert(written);
        }
        // The set keeps equal texts once, so two seeds with the same maze would leave fewer than
        // 200 entries.
        QCOMPARE(seen.size(), 200);
    }

    // Whole files of a few seeds, made by a separate model of the draw order written in Maze.cpp:
    // a seed must write these bytes on every machine and in every later version.
    void sameSeedSameBytes_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("0") << 0u << QStringLiteral("maze_seed_0.map");
        QTest::newRow("1") << 1u << QStringLiteral("maze_seed_1.map");
        QTest::newRow("20240601") << 20240601u << QStringLiteral("maze_seed_20240601.map");
        QTest::newRow("4294967295") << 4294967295u << QStringLiteral("maze_seed_4294967295.map");
    }
    void sameSeedSameBytes()
    {
        QFETCH(uint, seed);
        QFETCH(QString, fixture);
        // The local QString has the same name as the helper and hides it, hence the leading
        // colons.
        const std::string expected = ::fixture(fixture);
        // The size is checked first, so a fixture that was cut short or had its line ends
        // converted is told apart from a wrong maze.
        QCOMPARE(expected.size(), std::size_t(21675));
        QVERIFY2(WriteMap(maze(seed)) == expected, qPrintable(fixture));
        // The options' defaults, given or written out, are today's maze.
        QVERIFY(WriteMap(maze(seed, {})) == expected);
        QVERIFY(WriteMap(maze(seed, {MazeAlgorithm::Wilson, 0, false})) == expected);
        Grid grid;
        // The other way in: generateMaze takes the seed itself and fills a given board. It must
        // agree byte for byte with makeMaze fed from a RandomState.
        generateMaze(grid, seed);
        QVERIFY(WriteMap(grid) == expected);
    }

    // More seeds and the other kinds, held as SHA-256 of the map text so the fixtures stay few.
    // Like the files above, the sums were made by a separate model of the draw orders written in
    // Maze.cpp, MazeAlgorithms.cpp and MazeBraid.cpp.
    void sameSeedSameHash_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<MazeOptions>("options");
        QTest::addColumn<QByteArray>("sha256");
        // Neighbouring pairs lie where a narrower number would overflow: 65535 and 65536 at 16
        // bits, 2147483647 and 2147483648 at 31. These rows use the default options only.
        const std::pair<uint, const char*> sums[] = {
            {2u, "ee814c9962aa31e69475c44a2f04f940a0218d9e63593b82ac4a39bd029a79cd"},
            {3u, "150b5ef645c4adb7b266a648c42860ecc4e07537a613675b27a6d863fd6e8ddc"},
            {42u, "78ae958639bdc611dbbfa90a2431391d80b16234f763520b3ccde28d6383b423"},
            {65535u, "52505b750cc9fea61ae051d963716bf31c1aeacc7b4b4da778f86b10dd2a8043"},
            {65536u, "31e90f6e7b80186e3de9663e50458c34e136f0b1661039b807fce576bbe3bccc"},
            {123456789u, "2b87ff1d5cfffc04584d1031b87c03b4f374e34c8640a4e81bb5f45a12516886"},
            {2147483647u, "f79c0135ff0e4530bfb6fd807e6135106a19d18e169a9bf0620e4ebdac77c956"},
            {2147483648u, "a41bf82bd8e96bfb3ef1e8174b5c499acae6e94977c24a818392c978382bab88"},
            {3000000000u, "5c46d41027abc1ff11ca0d0b23df3fe66be9865b42ca7d68dd9631360e81455e"},
            {4294967294u, "9782345f296e86544e9ff134ebd18c21ba1685428e7d8dec15ee0d843710209a"},
        };
        for (const auto& [seed, sum] : sums)
            QTest::newRow(qPrintable(QString::number(seed))) << seed << MazeOptions{} << QByteArray(sum);

        using A = MazeAlgorithm;
        // Keeps the rows below to one call each. The options are braced lists again: {A::Prim,
        // 100, true} is Prim with all dead ends opened and the goal on the farthest cell.
        const auto row = [](const char* name, uint seed, MazeOptions options, const char* sum) {
            QTest::newRow(name) << seed << options << QByteArray(sum);
        };
        row("backtracker 0", 0, {A::Backtracker}, "ce33d28a63a66318cacf16d8c5092e27d2fb34834c0fb2e6c99a3ea1cf984bb4");
        row("backtracker 4294967295", 4294967295u, {A::Backtracker},
            "693ea7e97c5fd620b36dc882f4b51d6422f18c75bcc9e214700fb6e37571305f");
        row("prim 0", 0, {A::Prim}, "928a657a7f113fc36b2ad0aeb87bb374bef1870c617e10c7d2a135b930fb0028");
        row("prim 4294967295", 4294967295u, {A::Prim}, "ecfa8b12e6a994115b2440c17435390a813453e652eda76c86138fc1df71f944");
        row("kruskal 0", 0, {A::Kruskal}, "f2025e933cc420d69a2e373b3eb99ebab9bc7ae0f8520acdfb5682d5fc0bd6fa");
        row("kruskal 4294967295", 4294967295u, {A::Kruskal},
            "a61e7c6d112eb98886296026797892cedce8e3f186db19f71e5b115449c1c019");
        row("division 0", 0, {A::Division}, "dc281e3afce10647c71a07597be290b2ad497ae9da682d667f20b81f1219104e");
        row("division 4294967295", 4294967295u, {A::Division},
            "b4b8d7b0e0d43cb22c4e92f000a98aabe23f99df23c6666d21b2b7cb4828a91b");
        row("binarytree 0", 0, {A::BinaryTree}, "b4d75daac326ccaba155e7fc65d2f02c08dd461e112536f1759ca90f8e663b2b");
        row("binarytree 4294967295", 4294967295u, {A::BinaryTree},
            "9907e33939263d27261e1a75c8ec3e59830b43e8f86b171471fdb97ba7f8ccae");
        // From here on braiding and the farthest goal come in, first one at a time and then
        // together, so a changed sum points to the stage that moved.
        row("wilson 0, braid 50", 0, {A::Wilson, 50}, "0113c8cb36e07bb50a34653cfab87378c1cf432fefd57cd147c6d40329d8e595");
        row("backtracker 42, braid 100", 42, {A::Backtracker, 100},
            "09102feef69a7f5aa869801f824a4458da0441dabd4b6e47740934f412d803a8");
        row("prim 7, braid 1", 7, {A::Prim, 1}, "a264703087ef5a6c7b1374d8b209870d524d4ca371dabd00ac1caf66d9cf2af9");
        row("kruskal 3000000000, braid 30", 3000000000u, {A::Kruskal, 30},
            "0764a1d15d4ea5ebafa410c588ffbeb50a846b94943a636c6e4b6fc267e9cde5");
        row("division 5, braid 75", 5, {A::Division, 75}, "e02c54ef7b78ca129688ebac04f30d7e66c2f53ecb7bd6c4154c6bd0a53de4c7");
        row("binarytree 9, braid 10", 9, {A::BinaryTree, 10},
            "0247f5c782c7f1053e41d5db1479976f4600b81fce44c12e83eabcbfc71eb201");
        row("wilson 42, farthest goal", 42, {A::Wilson, 0, true},
            "36bd3f1c9f22b21ce09dcb0abe68420d02ce716f681b7375500b2c58a0cf2ca6");
        row("division 1, braid 20, farthest goal", 1, {A::Division, 20, true},
            "5de8403bbd03481fd6cc3f0014e7ee524413579029d0a3f556cf1db11d5cad8c");
        row("binarytree 2, farthest goal", 2, {A::BinaryTree, 0, true},
            "34bdb70d694cd3e689eacf0fe4789f3efc89c8848175ed72768e2d6da4249d51");
        row("backtracker 3, farthest goal", 3, {A::Backtracker, 0, true},
            "6ecb183f924d0089b0a10c09e78518e404d0beb10f9a2d9395eda44617458daa");
        row("prim 65535, braid 100, farthest goal", 65535, {A::Prim, 100, true},
            "0f72572e1c25459c8242f5038bfb1db701a66df710f2df3da7fce7eeaa9758f7");
    }
    void sameSeedSameHash()
    {
        QFETCH(uint, seed);
        QFETCH(MazeOptions, options);
        QFETCH(QByteArray, sha256);
        const std::string written = WriteMap(maze(seed, options));
        // The hash covers the whole text including its line ends. toHex gives lower-case letters,
        // so the sums in the tables must be written that way too.
        QCOMPARE(QCryptographicHash::hash(QByteArray::fromStdString(written), QCryptographicHash::Sha256).toHex(),
                 sha256);
    }

    // The whole board as it was made before mazes could be smaller: every algorithm, plain and
    // braided with the farthest goal, for seeds spread over the range. Taken from the program's
    // own output at that time, so that the box of 85 x 85 cells cannot move a single draw.
    void wholeBoardAsBefore_data()
    {
        QTest::addColumn<MazeOptions>("options");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<QByteArray>("sha256");
        using A = MazeAlgorithm;
        // A plain table of values; the sums are string literals, so the pointers stay good after
        // the slot returns. Each algorithm has four seeds with two rows each, plain and with 35 %
        // braiding and the farthest goal, 48 in all.
        struct Row {
            A algorithm;
            uint seed;
            int braid;
            bool farthest;
            const char* sum;
        };
        const Row table[] = {
            {A::Wilson, 11u, 0, false, "2ac0e5d7ed0ba0b16739a02d1635aecf090d175e105269a245f7aa6c37b2540f"},
            {A::Wilson, 11u, 35, true, "739fafd0363274e06445db3548c4768cd1670c997fbb1dada8e280779a033016"},
            {A::Wilson, 777u, 0, false, "5e984172b9074bdd0c81288ed2c9e22d67b63a430154e88e7585adf3a57f4b54"},
            {A::Wilson, 777u, 35, true, "c1f742aae72b8eb792315edadd4b372e250c00d80ff433660f100cea4fd424b8"},
            {A::Wilson, 31337u, 0, false, "a650b3dc239556424e6aa9d3778598f29e4403be217ddb1a05905348401681a0"},
            {A::Wilson, 31337u, 35, true, "59295d5d970a6d116124eb6408a899bcbd6976687275c299a3d2446ea069340b"},
            {A::Wilson, 4000000000u, 0, false, "778393708681196d4869cd80649431dd4bbfb93f405d3002d0fce00c71aa960b"},
            {A::Wilson, 4000000000u, 35, true, "6778df96e1e02c628e5596bd383e4382cd5d6acba1da64eaf63233368c7f9fef"},
            {A::Backtracker, 11u, 0, false, "b4df7ab0c0618f0c3483569f28a8f452d764bc5c3c3c1dd0c5562125d8a49998"},
            {A::Backtracker, 11u, 35, true, "0f3adaafa3859f33e7cf0dc1c3fb6906d2d6338679adf666feb62f245098b4a0"},
            {A::Backtracker, 777u, 0, false, "fc3035663550bac73b1300405ee92115887d6610641bca9271386ec696bf158e"},
            {A::Backtracker, 777u, 35, true, "c5c1325223ad903520dce8f73a318800f5d39397aa787c8ba04dd749ca418737"},
            {A::Backtracker, 31337u, 0, false, "550468c3a17506e23fc77ddab06ac50a97facbd4299fc347de65ccdf31434196"},
            {A::Backtracker, 31337u, 35, true, "abc23ed9110d473554ccf8c5fdd547889b1668beda9f7e7512411a89e7dc8673"},
            {A::Backtracker, 4000000000u, 0, false, "a942d8a77d3d0a71b9ba3d3b1dd13e59d470bd8e2bab8ee45d8aa67c7cedcb63"},
            {A::Backtracker, 4000000000u, 35, true, "4df8672edc9e44bfeb5d80c37f6d204d31881a39d6349cf3ae2670a237eb9091"},
            {A::Prim, 11u, 0, false, "07f8fc7da5f76d8d50910e268ae90ccc8cd211dce7f7329dd149d4d6f82c8481"},
            {A::Prim, 11u, 35, true, "e900238c71d9dca57139a21ecae9190584e6487fd75865441b1bf990886294b2"},
            {A::Prim, 777u, 0, false, "588a96f742494372fb02ed4f265a3c32ba5d1cec3a21d0f36496e2421eba1d2f"},
            {A::Prim, 777u, 35, true, "d75055eda9317f2a68f41db44783171cf52a9ec0ecbe5067e3d1a08919674f6c"},
            {A::Prim, 31337u, 0, false, "9ab23524b99fb5b52ef383745f73619f3be828b3635067da43b642439ffdd6ec"},
            {A::Prim, 31337u, 35, true, "f472f26473a65e6545e89139ce118128242569b4a52adab7d7afe4b1a11f1aef"},
            {A::Prim, 4000000000u, 0, false, "12f255ea4df65e5d1c3fe36504826aab21bb0cfa162c92001c67133dd36da9f8"},
            {A::Prim, 4000000000u, 35, true, "cc1c75067aa866a8cb5efa43ac940e0c0bda377661f91717431d0f75faee250d"},
            {A::Kruskal, 11u, 0, false, "43bd29b06572016f9edf813ce66d33a7586530c38e62d884d56537cf27aa5749"},
            {A::Kruskal, 11u, 35, true, "678a34b15c995dcd9f86b2195216681deb7738b2275af4e36bbdf9de8e78777e"},
            {A::Kruskal, 777u, 0, false, "15efcd56b8161fd0f45d692120ef83b7ec76e03bc2d7c031f96784a1ac195640"},
            {A::Kruskal, 777u, 35, true, "58a98cc82a5b5e548a5774000a1c50cebf6f50944595a537620ac34c3c92f934"},
            {A::Kruskal, 31337u, 0, false, "bdba98b5ace583668063e575f5064c6120bd272b91e3ebbcd99295b4546754f0"},
            {A::Kruskal, 31337u, 35, true, "8ad1a2ca53af860850e173e380752888532fccbeae545881f69dc7fb8dedcd8b"},
            {A::Kruskal, 4000000000u, 0, false, "2ac251792f44ca673565c5f7e4b5b9743e94c44ec36ba468335e0e46bb5bb317"},
            {A::Kruskal, 4000000000u, 35, true, "4b7459fe0be8d1b7261ce69dc99700199374b6dca0820805488d9c4293ca8e20"},
            {A::Division, 11u, 0, false, "a8527ac77d89a3d73d3b99d1a3a92a935e22b894414191c85e34cd0d7e90ff51"},
            {A::Division, 11u, 35, true, "b8f56ba26f44e15e4b793550b04be2cdacc22242e8d1a185abb99ac3c0e8203f"},
            {A::Division, 777u, 0, false, "e797371980fc0d4f403339b345fbb2944f0702a37167f86a8fd79e4752b3af03"},
            {A::Division, 777u, 35, true, "ab0aa5f13f7eff7a98c14f458e5612b57ce746c3a341295e21068086eaae5802"},
            {A::Division, 31337u, 0, false, "5e7ba12b68e2319ce18874b56cd7658c2ec49e3994862a351e1ff89317c45c39"},
            {A::Division, 31337u, 35, true, "cba5541023b2052fd00587bb74665441539ade54615b58a1ac796244cbd9e4c5"},
            {A::Division, 4000000000u, 0, false, "9f5683148c1c708ee34dc32863a5123d21b267eab6ec8453c6178a3cd6ee7abd"},
            {A::Division, 4000000000u, 35, true, "e73f9253b8362fc49f223637aaf0155ca6d763f8ac879dea2fe4c3fdcd136763"},
            {A::BinaryTree, 11u, 0, false, "0c16fa0f4b41e7639bbe740ad8e77e56f98719536038cd3a0010282274c2b6db"},
            {A::BinaryTree, 11u, 35, true, "9cdf5ef2bf238f9f91261ac1c21bc7242286f337986d511ee93f8dfa0c67dc05"},
            {A::BinaryTree, 777u, 0, false, "38508cf702d314f59ff16193ca56280ea41dbe14562ab9ca21019446746cb835"},
            {A::BinaryTree, 777u, 35, true, "edb18a7a794d9e426bd7ba6a43a0e50f10a123727473573f80c013203cf1e62b"},
            {A::BinaryTree, 31337u, 0, false, "e1d0caf64e95f1bee87ddf9868b0c03d0618e7f8fa23c902491e4095be0ce05c"},
            {A::BinaryTree, 31337u, 35, true, "3980e9c29a52c4644b46596ce021fb9b91abebde673280fa059ab4e282c2ac5f"},
            {A::BinaryTree, 4000000000u, 0, false, "83bdf0357c76c5bbbd711498d02f646bebc54dacd619447c1ecb8685cf45e73e"},
            {A::BinaryTree, 4000000000u, 35, true, "7dc626084732bb1a7097005abfd109235c743e72ebfe60e760b576b373b39f78"},
        };
        for (const Row& r : table)
            QTest::newRow(rowName(r.algorithm, r.seed) + (r.braid ? " braided" : ""))
                << MazeOptions{r.algorithm, r.braid, r.farthest} << r.seed << QByteArray(r.sum);
    }
    void wholeBoardAsBefore()
    {
        QFETCH(MazeOptions, options);
        QFETCH(uint, seed);
        QFETCH(QByteArray, sha256);
        Grid grid;
        generateMaze(grid, seed, options);
        QCOMPARE(QCryptographicHash::hash(QByteArray::fromStdString(WriteMap(grid)), QCryptographicHash::Sha256).toHex(),
                 sha256);
        // The whole board named as a box, in both ways of treating what lies outside it.
        for (const OutsideBox outside : {OutsideBox::Walls, OutsideBox::Kept}) {
            Grid boxed;
            generateMaze(boxed, seed, options, MazeBox{0, 0, 85, 85}, outside);
            QVERIFY(boxed.kinds() == grid.kinds());
        }
    }

    // A box at the top left holds a maze by the whole board's rules: perfect unless braided,
    // every room joined, nothing open outside it, start and goal at its corners (or the goal on
    // the farthest cell, which lies inside too).
    void boxHoldsAMaze_data() { boxRows(); }
    void boxHoldsAMaze()
    {
        QFETCH(MazeOptions, options);
        QFETCH(MazeBox, box);
        for (uint seed : {0u, 1u, 99u, 4294967295u}) {
            // The state starts over for each seed, so a failure can be repeated from the seed and
            // the row alone.
            RandomState random{seed};
            const Grid grid = makeMaze(random, options, box);
            const BoxFound found = boxLatticeOf(grid, box);
            QVERIFY(found.enclosed);
            QVERIFY2(found.lattice.broken.isEmpty(), qPrintable(found.lattice.broken));
            QVERIFY(found.lattice.connected);
            // A 5 x 5 box has 3 * 3 = 9 rooms, and a tree over them has 8 openings. Braiding adds
            // openings, so both counts below are checked only for unbraided rows.
            const int rooms = ((box.width + 1) / 2) * ((box.height + 1) / 2);
            if (options.braid == 0) {
                QCOMPARE(found.lattice.loops, 0);
                QCOMPARE(found.lattice.openings, rooms - 1);
            }
            QCOMPARE(grid.StartIndex(), 0);
            QCOMPARE(grid.kind(0), CellKind::Start);
            QCOMPARE(grid.count(CellKind::Start), 1);
            QCOMPARE(grid.count(CellKind::Goal), 1);
            // The search starts at cell 0, which fits because these boxes lie at the top left and
            // the start was just checked to be there. Cells it cannot reach hold -1 and never win
            // as the maximum.
            const std::vector<int> steps = stepsFromStart(grid);
            const int goal = grid.GoalIndex();
            QCOMPARE(grid.kind(goal), CellKind::Goal);
            // Only the distance is compared, so any of several equally far cells would pass here;
            // which one it must be is tested separately. Otherwise the goal is the box's last
            // cell, 4 * 85 + 4 = 344 for 5 x 5.
            if (options.farthestGoal)
                QCOMPARE(steps[std::size_t(goal)], *std::max_element(steps.begin(), steps.end()));
            else
                QCOMPARE(goal, (box.height - 1) * 85 + box.width - 1);
            QVERIFY(box.contains(goal));
        }
    }

    // Anywhere on the board, a box holds the maze it holds at the top left, moved; the cells
    // outside it become walls or keep their kinds, but a start or goal outside gives way.
    void boxMovesItsMaze_data()
    {
        QTest::addColumn<MazeOptions>("options");
        QTest::addColumn<MazeBox>("box");
        // The numbers are left, top, width and height. The second box reaches exactly to the last
        // row and column (50 + 35 and 72 + 13 are both 85), and the third leaves a border of one
        // cell all round.
        QTest::newRow("wilson 5x5 in the middle") << MazeOptions{} << MazeBox{40, 40, 5, 5};
        QTest::newRow("division at the bottom right") << MazeOptions{MazeAlgorithm::Division, 30, true} << MazeBox{50, 72, 35, 13};
        QTest::newRow("prim on an odd corner") << MazeOptions{MazeAlgorithm::Prim} << MazeBox{1, 1, 83, 83};
    }
    void boxMovesItsMaze()
    {
        QFETCH(MazeOptions, options);
        QFETCH(MazeBox, box);
        const std::uint32_t seed = 4711;
        RandomState random{seed};
        // The pattern to compare with: same seed, options and size, but at the top left. The draws
        // may depend on the size of the box, never on its place.
        const Grid atTopLeft = makeMaze(random, options, {0, 0, box.width, box.height});
        Grid walled;
        generateMaze(walled, seed, options, box);
        Grid kept;
        // The start and the goal sit in two corners that none of the three boxes covers, so they
        // are outside and must go. The wall in the last corner is outside too, except for the box
        // at the bottom right, which builds over it.
        kept.markStart(indexOf(84, 0));
        kept.markGoal(indexOf(0, 84));
        kept.setKind(indexOf(84, 84), CellKind::Wall);
        generateMaze(kept, seed, options, box, OutsideBox::Kept);
        // Moving the box moves each cell's index by the same amount, 40 * 85 + 40 = 3440 for the
        // first row. This holds because a box never runs over the right edge into the next row.
        const int shift = box.top * 85 + box.left;
        for (int cell = 0; cell < 85 * 85; ++cell) {
            if (box.contains(cell)) {
                QCOMPARE(walled.kind(cell), atTopLeft.kind(cell - shift));
                QCOMPARE(kept.kind(cell), atTopLeft.kind(cell - shift));
            } else {
                QCOMPARE(walled.kind(cell), CellKind::Wall);
                // Outside, the old start and goal have turned into paths and the one wall is still
                // a wall. A board keeps a single start and goal that way, which the counts below
                // confirm.
                QCOMPARE(kept.kind(cell), cell == indexOf(84, 84) ? CellKind::Wall : CellKind::Path);
            }
        }
        for (const Grid* grid : {&walled, &kept}) {
            QCOMPARE(grid->StartIndex(), shift);
            QCOMPARE(grid->GoalIndex(), atTopLeft.GoalIndex() + shift);
            QCOMPARE(grid->count(CellKind::Start), 1);
            QCOMPARE(grid->count(CellKind::Goal), 1);
        }
    }

    void boxSides_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("allowed");
        // Refused for being under 5, over 85 or even. 84 is in range and fails by parity alone,
        // while 87 is odd and fails by size alone.
        for (int side : {-1, 0, 1, 3, 4, 6, 84, 86, 87})
            QTest::newRow(qPrintable(QString::number(side))) << side << false;
        for (int side : {5, 7, 43, 83, 85})
            QTest::newRow(qPrintable(QString::number(side))) << side << true;
    }
    void boxSides()
    {
        QFETCH(int, side);
        QFETCH(bool, allowed);
        QCOMPARE(isMazeSide(side), allowed);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((MazeBox{0, 0, side, 5}.valid()), allowed);
        QCOMPARE((MazeBox{0, 0, 5, side}.valid()), allowed);
        if (allowed) {
            // Moves the box until it touches the right edge and then one cell further: a side of 5
            // fits at left 80 and no longer at 81. A side of 85 fits only at 0. The third check
            // does the same at the bottom.
            QCOMPARE((MazeBox{85 - side, 0, side, 5}.valid()), true);
            QCOMPARE((MazeBox{86 - side, 0, side, 5}.valid()), false);
            QCOMPARE((MazeBox{0, 86 - side, 5, side}.valid()), false);
        }
    }

    // A selection's maze keeps its top-left cell and shrinks each side to the odd number at or
    // below it; under 5 cells after that, there is none.
    void boxInASelection_data()
    {
        QTest::addColumn<CellBox>("cells");
        QTest::addColumn<std::optional<MazeBox>>("box");
        // Each side is cut on its own and the top-left cell stays: 20 x 12 at column 10, row 20
        // becomes 19 x 11 at the same place, losing its last column and row.
        QTest::newRow("odd sides as they are") << CellBox::sized(3, 4, 7, 5) << std::optional(MazeBox{3, 4, 7, 5});
        QTest::newRow("even sides one less") << CellBox::sized(10, 20, 20, 12) << std::optional(MazeBox{10, 20, 19, 11});
        // Also requires that a MazeBox made without values equals the box of the whole board.
        QTest::newRow("the whole board") << CellBox::board() << std::optional(MazeBox{});
        QTest::newRow("84 at the bottom right") << CellBox::sized(1, 1, 84, 84) << std::optional(MazeBox{1, 1, 83, 83});
        QTest::newRow("6 x 6 is 5 x 5") << CellBox::sized(79, 79, 6, 6) << std::optional(MazeBox{79, 79, 5, 5});
        // The height of 4 shrinks to 3, which is under 5, so there is no maze although the width
        // would do. One short side is enough to refuse, as the next row shows the other way round.
        QTest::newRow("5 wide, 4 high") << CellBox::sized(0, 0, 5, 4) << std::optional<MazeBox>();
        QTest::newRow("4 wide, 85 high") << CellBox::sized(0, 0, 4, 85) << std::optional<MazeBox>();
        QTest::newRow("one cell") << CellBox::sized(42, 42, 1, 1) << std::optional<MazeBox>();
    }
    void boxInASelection()
    {
        QFETCH(CellBox, cells);
        QFETCH(std::optional<MazeBox>, box);
        QCOMPARE(mazeBoxIn(cells), box);
    }

    void drawsOnlyFromTheGivenState_data()
    {
        QTest::addColumn<MazeOptions>("options");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms)
            QTest::newRow(qPrintable(nameOf(algorithm))) << MazeOptions{algorithm, 50, true};
    }
    void drawsOnlyFromTheGivenState()
    {
        QFETCH(MazeOptions, options);
        // Two mazes in a row from one state differ from each other, and the second is the one
        // that the state left by the first gives: nothing but the state carries over.
        RandomState random{7};
        const std::string first = WriteMap(makeMaze(random, options));
        // A copy taken between the two mazes. It has to be made here, since the next call moves
        // the state on.
        const RandomState after = random;
        const std::string second = WriteMap(makeMaze(random, options));
        QVERIFY(first != second);
        RandomState again = after;
        QVERIFY(WriteMap(makeMaze(again, options)) == second);
        // The end states must match too, not just the mazes, so whatever is drawn next from either
        // state would also be the same.
        QCOMPARE(again.state, random.state);
    }

    // Braiding opens P % of the dead ends (rounded), each into a room it was not joined to:
    // the maze stays whole, gains one loop per opening, and keeps at most (100 - P) % of its dead
    // ends and at least half of that.
    void braidingOpensItsShareOfDeadEnds_data()
    {
        QTest::addColumn<MazeAlgorithm>("algorithm");
        QTest::addColumn<int>("percent");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms)
            for (const int percent : {0, 1, 10, 50, 90, 99, 100})
                QTest::newRow(rowName(algorithm, percent)) << algorithm << percent;
    }
    void braidingOpensItsShareOfDeadEnds()
    {
        QFETCH(MazeAlgorithm, algorithm);
        QFETCH(int, percent);
        for (uint seed = 0; seed < 40; ++seed) {
            // The two mazes share seed and algorithm, so the plain one is the tree the braided one
            // started from, and any difference between them comes from braiding.
            const Grid plain = maze(seed, {algorithm});
            const Grid braided = maze(seed, {algorithm, percent});
            const int before = deadEnds(plain);
            // Adding 50 before the division rounds to the nearest whole number, halves upwards: 10
            // % of 185 dead ends is (1850 + 50) / 100 = 19. At 100 % it is all of them, at 0 %
            // none.
            const int opened = (percent * before + 50) / 100;
            const int left = deadEnds(braided);
            const Lattice lattice = latticeOf(braided);
            const QByteArray where = "seed " + QByteArray::number(seed);
            QVERIFY2(lattice.broken.isEmpty(), qPrintable(lattice.broken));
            QVERIFY2(lattice.connected, where);
            // Only openings added: every loop is one more open cell than the tree had.
            QCOMPARE(lattice.openings, 43 * 43 - 1 + lattice.loops);
            // Compared cell by cell: where the two boards differ, the plain one must have had a
            // wall. Braiding may open walls but not close a passage or move the start or goal.
            for (int i = 0; i < kCellCount; ++i)
                QVERIFY2(braided.kind(i) == plain.kind(i) || plain.kind(i) == CellKind::Wall, where);
            // Fewer loops than the share are allowed, because one opening between two dead ends
            // takes care of both. There must be at least one when anything was to be opened, and
            // none when the share is zero.
            QVERIFY2(lattice.loops <= opened && (opened == 0 || lattice.loops > 0), where);
            // With 100 dead ends and 50 %, between 25 and 50 may be left. At 100 % the first bound
            // becomes zero, so not a single dead end may remain.
            QVERIFY2(left <= before - opened && 2 * left >= before - opened, where);
            QVERIFY2(routeSteps(braided, braided.StartIndex(), braided.GoalIndex()), where);
            if (percent == 0)
                QVERIFY(WriteMap(braided) == WriteMap(plain));
        }
    }

    // The goal lies on the open cell farthest from the start, the lowest index among equals;
    // nothing else moves. Among these mazes many have several cells equally far.
    void farthestGoalIsTheFarthestOpenCell_data()
    {
        QTest::addColumn<MazeAlgorithm>("algorithm");
        QTest::addColumn<int>("braid");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms)
            for (const int braid : {0, 30})
                QTest::newRow(rowName(algorithm, braid)) << algorithm << braid;
    }
    void farthestGoalIsTheFarthestOpenCell()
    {
        QFETCH(MazeAlgorithm, algorithm);
        QFETCH(int, braid);
        for (uint seed = 0; seed < 20; ++seed) {
            const Grid plain = maze(seed, {algorithm, braid});
            const Grid grid = maze(seed, {algorithm, braid, true});
            // Searched on the maze with the goal still in the corner. That gives the right
            // distances, since start, goal and path are all open and moving the goal opens or
            // closes nothing.
            const std::vector<int> steps = stepsFromStart(plain);
            // max_element returns the first of several equal maxima, which is the lowest index,
            // just the choice the goal has to follow.
            const int farthest = int(std::max_element(steps.begin(), steps.end()) - steps.begin());
            QCOMPARE(grid.GoalIndex(), farthest);
            QCOMPARE(grid.kind(farthest), CellKind::Goal);
            QCOMPARE(grid.count(CellKind::Goal), 1);
            QCOMPARE(grid.StartIndex(), 0);
            // The route finder must reach the goal in the same number of steps as the plain search
            // above, so two independent searches confirm the distance.
            QCOMPARE(routeSteps(grid, 0, farthest), std::optional(steps[std::size_t(farthest)]));
            for (int i = 0; i < kCellCount; ++i)
                if (i != farthest && i != 7224)
                    QCOMPARE(grid.kind(i), plain.kind(i));
            // The corner the goal left must be a path again, neither a wall nor a second goal. If
            // the corner is itself the farthest cell, the goal stays there.
            QCOMPARE(grid.kind(7224), farthest == 7224 ? CellKind::Goal : CellKind::Path);
        }
    }

    // The command line's names, exactly as written.
    void algorithmsByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("algorithm"); // -1: none
        QTest::newRow("wilson") << QByteArray("wilson") << int(MazeAlgorithm::Wilson);
        QTest::newRow("backtracker") << QByteArray("backtracker") << int(MazeAlgorithm::Backtracker);
        QTest::newRow("prim") << QByteArray("prim") << int(MazeAlgorithm::Prim);
        QTest::newRow("kruskal") << QByteArray("kruskal") << int(MazeAlgorithm::Kruskal);
        QTest::newRow("division") << QByteArray("division") << int(MazeAlgorithm::Division);
        QTest::newRow("binarytree") << QByteArray("binarytree") << int(MazeAlgorithm::BinaryTree);
        // Near misses that must not be accepted: names are matched whole and by exact case, with
        // no blanks trimmed.
        QTest::newRow("capital") << QByteArray("Wilson") << -1;
        QTest::newRow("blank after") << QByteArray("prim ") << -1;
        QTest::newRow("with a dash") << QByteArray("binary-tree") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void algorithmsByName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, algorithm);
        const std::optional<MazeAlgorithm> found = mazeAlgorithmNamed(std::string_view(name.constData(), std::size_t(name.size())));
        QCOMPARE(found ? int(*found) : -1, algorithm);
        // The way back: the name given for the algorithm must be the one it was found by, so the
        // two lookups cannot drift apart.
        if (found)
            QCOMPARE(nameOf(*found).toLatin1(), name);
    }

    // The one rule for a seed that the command line and the seed dialog share.
    void seedsAsTyped_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A 64-bit column, because all 32-bit values are real seeds and -1 has to lie outside
        // them.
        QTest::addColumn<qint64>("seed"); // -1: refused
        QTest::newRow("0") << QByteArray("0") << qint64(0);
        QTest::newRow("largest") << QByteArray("4294967295") << qint64(4294967295);
        QTest::newRow("one past the largest") << QByteArray("4294967296") << qint64(-1);
        QTest::newRow("leading zeros") << QByteArray("00001") << qint64(1);
        // Leading zeros of any count; what they lead to keeps its range.
        QTest::newRow("20 digits") << QByteArray("00000000000000000042") << qint64(42);
        // The largest 64-bit number has 20 digits, so from here on the text is longer than any
        // such number, and a limit on its length would wrongly refuse it.
        QTest::newRow("21 digits") << QByteArray("000000000000000000042") << qint64(42);
        QTest::newRow("22 digits") << QByteArray("0000000000000000000042") << qint64(42);
        QTest::newRow("only zeros") << QByteArray(25, '0') << qint64(0);
        QTest::newRow("the largest after a million zeros") << QByteArray(1000000, '0') + "4294967295" << qint64(4294967295);
        QTest::newRow("one past the largest after zeros") << QByteArray(50, '0') + "4294967296" << qint64(-1);
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << qint64(-1);
        // This is 2 to the power of 64, which would wrap round to 0 in a 64-bit sum. It must be
        // refused and not taken for seed 0.
        QTest::newRow("beyond 64 bits after zeros") << QByteArray(50, '0') + "18446744073709551616" << qint64(-1);
        QTest::newRow("a million nines") << QByteArray(1000000, '9') << qint64(-1);
        // The text has to be read to its end: a million good digits do not make up for one letter
        // after them.
        QTest::newRow("a letter after a million zeros") << QByteArray(1000000, '0') + "x" << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
        QTest::newRow("plus") << QByteArray("+5") << qint64(-1);
        QTest::newRow("minus") << QByteArray("-1") << qint64(-1);
        QTest::newRow("blank before") << QByteArray(" 5") << qint64(-1);
        QTest::newRow("blank after") << QByteArray("5 ") << qint64(-1);
        // The leading zero is fine, but the x is no digit, so the text is refused and not read as
        // 16 or cut off to 0.
        QTest::newRow("hexadecimal") << QByteArray("0x10") << qint64(-1);
    }
    void seedsAsTyped()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, seed);
        const std::optional<std::uint32_t> parsed = parseSeed(std::string_view(text.constData(), std::size_t(text.size())));
        QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), seed);
    }

    // The same rule within other ranges: the bounds count after the zeros, up to 64 bits.
    void wholeNumbersInRange_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<quint64>("min");
        QTest::addColumn<quint64>("max");
        QTest::addColumn<std::optional<quint64>>("value");
        const quint64 top = std::numeric_limits<quint64>::max();
        // Forty zeros are twice the length of the largest 64-bit number, so the range can only be
        // judged by what follows them.
        const QByteArray zeros(40, '0');
        const std::optional<quint64> refused;
        // The text is a proper number, 0, but lies below the least value of 1, so leading zeros
        // are no way round the lower bound.
        QTest::newRow("zeros below the least") << QByteArray("000") << quint64(1) << quint64(64) << refused;
        QTest::newRow("the least after zeros") << QByteArray("0001") << quint64(1) << quint64(64)
                                               << std::optional<quint64>(1);
        QTest::newRow("the most after zeros") << zeros + "64" << quint64(1) << quint64(64) << std::optional<quint64>(64);
        QTest::newRow("past the most after zeros") << zeros + "65" << quint64(1) << quint64(64) << refused;
        // The upper bound is the largest value the type can hold. A parser that checked for
        // overflow too early would refuse this row, and one that checked too late would accept the
        // last one, which is larger by 1.
        QTest::newRow("64 bits after zeros") << zeros + "18446744073709551615" << quint64(0) << top
                                             << std::optional<quint64>(top);
        QTest::newRow("past 64 bits after zeros") << zeros + "18446744073709551616" << quint64(0) << top << refused;
    }
    void wholeNumbersInRange()
    {
        QFETCH(QByteArray, text);
        QFETCH(quint64, min);
        QFETCH(quint64, max);
        QFETCH(std::optional<quint64>, value);
        const std::optional<std::uint64_t> parsed =
            parseWholeNumber(std::string_view(text.constData(), std::size_t(text.size())), min, max);
        // Whether there is a value is compared first. A mismatch leaves the slot here, so the
        // expected value below is read only when it exists.
        QCOMPARE(parsed.has_value(), value.has_value());
        if (parsed)
            QCOMPARE(quint64(*parsed), *value);
    }
};

// The main function made here sets up no application object, so these tests have to do without an
// event loop or windows.
QTEST_APPLESS_MAIN(TestMaze)
#include "test_maze.moc"
