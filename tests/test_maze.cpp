#include "MapText.h"
#include "Maze.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTest>

#include <numeric>
#include <utility>
#include <vector>

using namespace irrgarten;

namespace {

std::string fixture(const QString& name)
{
    QFile file(QStringLiteral(IRRGARTEN_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll().toStdString();
}

Grid maze(std::uint32_t seed)
{
    RandomState random{seed};
    return makeMaze(random);
}

/// Union-find over the 43 x 43 rooms.
struct Rooms {
    std::vector<int> parent = std::vector<int>(43 * 43);
    Rooms() { std::iota(parent.begin(), parent.end(), 0); }
    int find(int r) { return parent[std::size_t(r)] == r ? r : parent[std::size_t(r)] = find(parent[std::size_t(r)]); }
    /// False when both were joined already: the opening closes a loop.
    bool join(int a, int b)
    {
        a = find(a);
        b = find(b);
        parent[std::size_t(a)] = b;
        return a != b;
    }
};

int room(int row, int column) { return (row / 2) * 43 + column / 2; }

} // namespace

class TestMaze : public QObject {
    Q_OBJECT

private slots:
    void everySeedGivesAPerfectMaze_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed = 0; seed < 1000; ++seed)
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
        for (uint seed : {12345u, 2147483648u, 4294967294u, 4294967295u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void everySeedGivesAPerfectMaze()
    {
        QFETCH(uint, seed);
        const Grid grid = maze(seed);

        QCOMPARE(grid.StartIndex(), 0);
        QCOMPARE(grid.GoalIndex(), 7224);
        QCOMPARE(grid.kind(0), CellKind::Start);
        QCOMPARE(grid.kind(7224), CellKind::Goal);
        QCOMPARE(grid.count(CellKind::Start), 1);
        QCOMPARE(grid.count(CellKind::Goal), 1);
        // Nothing left on record: a window showing the maze repaints it whole, not these cells.
        Grid copy = grid;
        QVERIFY(copy.takeChanges().empty());

        Rooms rooms;
        int openings = 0;
        for (int row = 0; row < 85; ++row) {
            for (int column = 0; column < 85; ++column) {
                const CellKind kind = grid.kind(row * 85 + column);
                const bool evenRow = row % 2 == 0;
                const bool evenColumn = column % 2 == 0;
                if (evenRow && evenColumn) {
                    QVERIFY2(kind != CellKind::Wall, "a room is a wall");
                } else if (!evenRow && !evenColumn) {
                    QVERIFY2(kind == CellKind::Wall, "a corner cell is open");
                } else if (kind != CellKind::Wall) {
                    QCOMPARE(kind, CellKind::Path);
                    ++openings;
                    const bool loop = evenRow ? !rooms.join(room(row, column - 1), room(row, column + 1))
                                              : !rooms.join(room(row - 1, column), room(row + 1, column));
                    QVERIFY2(!loop, qPrintable(QStringLiteral("loop closed at row %1, column %2").arg(row).arg(column)));
                }
            }
        }
        QCOMPARE(openings, 43 * 43 - 1);
        // As many openings as a tree has edges and no loop: all rooms are joined.
        const int root = rooms.find(0);
        for (int r = 1; r < 43 * 43; ++r)
            QCOMPARE(rooms.find(r), root);
    }

    void seedsGiveDifferentMazes()
    {
        QSet<QByteArray> seen;
        for (uint seed = 0; seed < 200; ++seed)
            seen.insert(QByteArray::fromStdString(WriteMap(maze(seed))));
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
        const std::string expected = ::fixture(fixture);
        QCOMPARE(expected.size(), std::size_t(21675));
        const std::string written = WriteMap(maze(seed));
        QVERIFY2(written == expected, qPrintable(fixture));
    }

    // More seeds, held as SHA-256 of the map text so the fixtures stay few. Like the files
    // above, the sums were made by a separate model of the draw order written in Maze.cpp.
    void sameSeedSameHash_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<QByteArray>("sha256");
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
            QTest::newRow(qPrintable(QString::number(seed))) << seed << QByteArray(sum);
    }
    void sameSeedSameHash()
    {
        QFETCH(uint, seed);
        QFETCH(QByteArray, sha256);
        const std::string written = WriteMap(maze(seed));
        QCOMPARE(QCryptographicHash::hash(QByteArray::fromStdString(written), QCryptographicHash::Sha256).toHex(),
                 sha256);
    }

    void drawsOnlyFromTheGivenState()
    {
        // Two mazes in a row from one state differ from each other, and the second is the one
        // that the state left by the first gives: nothing but the state carries over.
        RandomState random{7};
        const std::string first = WriteMap(makeMaze(random));
        const RandomState after = random;
        const std::string second = WriteMap(makeMaze(random));
        QVERIFY(first != second);
        RandomState again = after;
        QVERIFY(WriteMap(makeMaze(again)) == second);
        QCOMPARE(again.state, random.state);
    }

    // The one rule for a seed that the command line and the seed dialog share.
    void seedsAsTyped_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("seed"); // -1: refused
        QTest::newRow("0") << QByteArray("0") << qint64(0);
        QTest::newRow("largest") << QByteArray("4294967295") << qint64(4294967295);
        QTest::newRow("one past the largest") << QByteArray("4294967296") << qint64(-1);
        QTest::newRow("leading zeros") << QByteArray("00001") << qint64(1);
        QTest::newRow("20 digits") << QByteArray("00000000000000000042") << qint64(42);
        QTest::newRow("21 digits") << QByteArray("000000000000000000042") << qint64(-1);
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
        QTest::newRow("plus") << QByteArray("+5") << qint64(-1);
        QTest::newRow("minus") << QByteArray("-1") << qint64(-1);
        QTest::newRow("blank before") << QByteArray(" 5") << qint64(-1);
        QTest::newRow("blank after") << QByteArray("5 ") << qint64(-1);
        QTest::newRow("hexadecimal") << QByteArray("0x10") << qint64(-1);
    }
    void seedsAsTyped()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, seed);
        const std::optional<std::uint32_t> parsed = parseSeed(std::string_view(text.constData(), std::size_t(text.size())));
        QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), seed);
    }
};

QTEST_APPLESS_MAIN(TestMaze)
#include "test_maze.moc"
