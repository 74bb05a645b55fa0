#include "MapText.h"
#include "RandomTools.h"

#include <QFile>
#include <QTest>

using namespace irrgarten;

namespace {

std::string fixture(const char* name)
{
    QFile file(QStringLiteral(IRRGARTEN_TEST_DATA "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll().toStdString();
}

bool isWholeColumn(const Grid& grid, int column)
{
    for (int row = 0; row < kRows; ++row)
        if (grid.kind(indexOf(row, column)) != CellKind::Wall)
            return false;
    return true;
}

bool isWholeRow(const Grid& grid, int row)
{
    for (int column = 0; column < kColumns; ++column)
        if (grid.kind(indexOf(row, column)) != CellKind::Wall)
            return false;
    return true;
}

} // namespace

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void firstDrawIsZeroForAnyRange_data()
    {
        QTest::addColumn<uint>("n");
        for (uint n : {1u, 2u, 85u, 7225u, 4294967295u})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void firstDrawIsZeroForAnyRange()
    {
        QFETCH(uint, n);
        RandomState random;
        QCOMPARE(RandomBelow(random, n), 0u);
        QVERIFY(RandomBelow(random, n) < n);
    }

    void sequenceMatchesTheWorkedOutDraws()
    {
        // Worked out once by a separate model of the recurrence.
        const uint expected[] = {0, 226, 6221, 1463, 1971, 4852, 2302, 1168, 2689, 3075, 592, 3430};
        RandomState random;
        for (uint e : expected)
            QCOMPARE(RandomBelow(random, 7225), e);
    }

    void randomStartAndGoalOnAFreshBoard()
    {
        Grid grid;
        RandomState random;
        PlaceRandomStart(grid, random);
        PlaceRandomGoal(grid, random);
        QCOMPARE(grid.StartIndex(), 0);
        QCOMPARE(grid.kind(0), CellKind::Start);
        QCOMPARE(grid.GoalIndex(), 226);
        QCOMPARE(grid.kind(226), CellKind::Goal);
        // Pressed again, the start moves and its old cell is a path again.
        PlaceRandomStart(grid, random);
        QCOMPARE(grid.StartIndex(), 6221);
        QCOMPARE(grid.kind(0), CellKind::Path);
    }

    void randomStartOnlyTakesPathCells()
    {
        Grid grid;
        for (int i = 0; i < kCellCount; ++i)
            grid.setKind(i, CellKind::Wall);
        grid.setKind(4000, CellKind::Path);
        RandomState random;
        PlaceRandomStart(grid, random);
        QCOMPARE(grid.StartIndex(), 4000);
        QCOMPARE(grid.kind(4000), CellKind::Start);

        // The remembered start painted over as a wall turns back into a path.
        grid.setKind(4000, CellKind::Wall);
        grid.setKind(17, CellKind::Path);
        PlaceRandomStart(grid, random);
        QCOMPARE(grid.StartIndex(), 17);
        QCOMPARE(grid.kind(4000), CellKind::Path);
    }

    void noPathCellMeansNothingHappensAndNoDraw()
    {
        Grid grid;
        for (int i = 0; i < kCellCount; ++i)
            grid.setKind(i, i % 2 ? CellKind::Wall : CellKind::Goal);
        RandomState random;
        random.state = 12345;
        PlaceRandomStart(grid, random);
        PlaceRandomGoal(grid, random);
        QCOMPARE(random.state, 12345u);
        QCOMPARE(grid.StartIndex(), -1);
        QCOMPARE(grid.count(CellKind::Wall), kCellCount / 2);
    }

    void scatterMakesAttemptsPlusOneDraws()
    {
        Grid grid;
        RandomState random;
        ScatterWalls(grid, random, 0);
        QCOMPARE(grid.count(CellKind::Wall), 1);
        QCOMPARE(grid.kind(0), CellKind::Wall);
        // The next four draws are 226, 6221, 1463, 1971; a hit on a non-path cell is spent.
        grid.markStart(6221);
        ScatterWalls(grid, random, 3);
        QCOMPARE(grid.count(CellKind::Wall), 4);
        QCOMPARE(grid.kind(6221), CellKind::Start);
        QCOMPARE(grid.kind(1971), CellKind::Wall);
        QCOMPARE(grid.kind(1463), CellKind::Wall);

        // Openings only turn walls into paths: 4852 is a path and stays one, 2302 is a wall.
        grid.setKind(2302, CellKind::Wall);
        ScatterOpenings(grid, random, 1);
        QCOMPARE(grid.kind(4852), CellKind::Path);
        QCOMPARE(grid.kind(2302), CellKind::Path);
        QCOMPARE(grid.count(CellKind::Wall), 4);
    }

    void lineCountIsHalfTheSetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("lines");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1 draws nothing") << 1 << 0;
        QTest::newRow("7 gives three and three") << 7 << 3;
        QTest::newRow("100") << 100 << 50;
    }
    void lineCountIsHalfTheSetting()
    {
        QFETCH(int, setting);
        QFETCH(int, lines);
        Grid grid;
        RandomState random;
        DrawWallLines(grid, random, setting, 0);
        // Single-cell lines: at most one wall per line, exactly one draw per line here since
        // every column fits a line of one cell.
        RandomState reference;
        for (int k = 0; k < 2 * lines; ++k)
            RandomBelow(reference, 7225);
        QCOMPARE(random.state, reference.state);
        QVERIFY(grid.count(CellKind::Wall) <= 2 * lines);
        QVERIFY(grid.count(CellKind::Wall) >= (lines > 0 ? 1 : 0));
    }

    void wholeBoardLines_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("84") << 84;
        QTest::newRow("85 draws as 84") << 85;
    }
    void wholeBoardLines()
    {
        QFETCH(int, length);
        Grid grid;
        grid.markStart(indexOf(40, 40));
        RandomState random;
        DrawWallLines(grid, random, 2, length);
        // One vertical line from row 0 and one horizontal line from column 0, both full.
        int columns = 0, rows = 0;
        for (int k = 0; k < kColumns; ++k) {
            columns += isWholeColumn(grid, k);
            rows += isWholeRow(grid, k);
        }
        QCOMPARE(columns, 1);
        QCOMPARE(rows, 1);
        QCOMPARE(grid.count(CellKind::Wall), 85 + 85 - 1);
        QCOMPARE(grid.StartIndex(), indexOf(40, 40));
    }

    void lineThroughTheStartThenARandomStart()
    {
        Grid grid;
        RandomState random;
        RandomBelow(random, 1);
        // The second draw of the sequence, taken from 85 top cells, is column 2 of row 0.
        const int start = indexOf(50, 2);
        grid.markStart(start);
        DrawWallLines(grid, random, 2, 84);
        QVERIFY(isWholeColumn(grid, 2));
        QCOMPARE(grid.kind(start), CellKind::Wall);
        QCOMPARE(grid.StartIndex(), start);
        PlaceRandomStart(grid, random);
        QCOMPARE(grid.kind(start), CellKind::Path);
        QVERIFY(grid.StartIndex() != start);
        QCOMPARE(grid.kind(grid.StartIndex()), CellKind::Start);
    }

    void aFixedSequenceGivesTheWorkedOutBoard()
    {
        // Start, goal, walls at 1000, openings at 500, lines at 7 and 3, start again, lines at
        // 100 and 85, goal again; the expected map was computed once by a separate model.
        Grid grid;
        RandomState random;
        PlaceRandomStart(grid, random);
        PlaceRandomGoal(grid, random);
        ScatterWalls(grid, random, 1000);
        ScatterOpenings(grid, random, 500);
        DrawWallLines(grid, random, 7, 3);
        PlaceRandomStart(grid, random);
        DrawWallLines(grid, random, 100, 85);
        PlaceRandomGoal(grid, random);
        QVERIFY(WriteMap(grid) == fixture("random_sequence.map"));
        QCOMPARE(grid.StartIndex(), 2641);
        QCOMPARE(grid.GoalIndex(), 3518);
        QCOMPARE(random.state, 2091557813u);
    }
};

QTEST_APPLESS_MAIN(TestRandom)
#include "test_random.moc"
