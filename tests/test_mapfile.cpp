/*
 * Checks both directions of the map text, in which a board of 7225 cells is one digit and CR LF
 * per cell. WriteMap is compared with literal text and sizes. ReadMap is checked on boards that
 * already hold something, since a read may change only the cells its text names. Short
 * hand-written texts pin down line ends and skipped lines. Whole maps are then read twice, by
 * ReadMap and by the line-by-line reference reader, and both boards must agree down to their
 * record of changes.
 */
#include "MapText.h"
#include "ReferenceReader.h"
#include "TestBoards.h"
#include "TestMazes.h"

#include <QTest>

#include <algorithm>
#include <string>

using namespace irrgarten;

namespace {

/// The kinds of the first n cells as map digits, for compact comparisons.
std::string firstDigits(const Grid& grid, int n)
{
    std::string digits;
    for (int i = 0; i < n; ++i)
        digits += mapDigit(grid.kind(i));
    return digits;
}

/// A board with walls on cells 0 to 9, so that skipped lines show as an unchanged "1".
Grid wallsUpFront()
{
    // Cells from 10 on stay paths, which lines() checks after the read to catch a write past the
    // short text.
    Grid grid;
    for (int i = 0; i < 10; ++i)
        grid.setKind(i, CellKind::Wall);
    return grid;
}

// The size is passed on explicitly, so NUL bytes inside the string survive; a conversion through a
// plain C string would stop at the first one.
QByteArray bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

/// A board with one cell changed to another kind.
Grid changed(Grid grid, int cell, CellKind kind)
{
    grid.setKind(cell, kind);
    // The record of changes is taken here, before the board becomes a table row. The test copies
    // that row for both readers, so their records start from the same point.
    grid.takeChanges();
    return grid;
}

} // namespace

// Lets a Grid travel in a QTest table column. The macro specialises a global template of Qt, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(irrgarten::Grid)

namespace {

} // namespace

// QTest runs a slot ending in _data first, to fill a table, and then the slot of the same name
// once per row. The column names there must match the QFETCH names here, and the types too.
class TestMapFile : public QObject {
    Q_OBJECT

private slots:
    void freshBoardWritesZeroLines()
    {
        const std::string text = WriteMap(Grid{});
        // 7225 cells at three bytes each (digit, CR, LF) make 21675.
        QCOMPARE(text.size(), std::size_t{21675});
        std::string expected;
        for (int i = 0; i < kCellCount; ++i)
            expected += "0\r\n";
        QVERIFY(text == expected);
    }

    void roundTripOfAVariedBoard()
    {
        const Grid grid = testing::variedBoard();
        const std::string text = WriteMap(grid);
        QCOMPARE(text.size(), kMapBytes);
        QCOMPARE(text.substr(0, 12), std::string("0\r\n3\r\n2\r\n1\r\n"));

        Grid read;
        // The target board is not blank: its last cell starts as a wall, and the last line of the
        // text has to decide it.
        read.setKind(7224, CellKind::Wall);
        ReadMap(text, read);
        for (int i = 0; i < kCellCount; ++i)
            QCOMPARE(read.kind(i), grid.kind(i));
        QCOMPARE(WriteMap(read), text);
        // Several start and goal lines: each cell shows the colour, the index ends on the last.
        int lastStart = -1, lastGoal = -1;
        // The scan goes upwards and overwrites, so it ends on the highest start and goal cells, as
        // a reader that sets the index at each such line would.
        for (int i = 0; i < kCellCount; ++i) {
            if (grid.kind(i) == CellKind::Start)
                lastStart = i;
            if (grid.kind(i) == CellKind::Goal)
                lastGoal = i;
        }
        QCOMPARE(read.StartIndex(), lastStart);
        QCOMPARE(read.GoalIndex(), lastGoal);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("first10");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<int>("goalIndex");
        using namespace std::string_literals;
        QTest::newRow("CR LF") << QByteArray("0\r\n2\r\n0\r\n3\r\n") << QByteArray("0203111111") << 1 << 3;
        QTest::newRow("lone LF") << QByteArray("0\n2\n0\n3\n") << QByteArray("0203111111") << 1 << 3;
        QTest::newRow("lone CR") << QByteArray("0\r2\r0\r3\r") << QByteArray("0203111111") << 1 << 3;
        QTest::newRow("mixed endings") << QByteArray("0\r\n0\n0\r0") << QByteArray("0000111111") << -1 << -1;
        QTest::newRow("LF CR ends two lines") << QByteArray("0\n\r0\n") << QByteArray("0101111111") << -1 << -1;
        QTest::newRow("CR CR LF is an empty line") << QByteArray("0\r\r\n0") << QByteArray("0101111111") << -1 << -1;
        QTest::newRow("no break after the last line") << QByteArray("0\r\n2") << QByteArray("0211111111") << 1 << -1;
        QTest::newRow("empty lines are skipped") << QByteArray("\r\n\r\n0\r\n") << QByteArray("1101111111") << -1 << -1;
        QTest::newRow("blank before the digit") << QByteArray(" 0\r\n0\r\n") << QByteArray("1011111111") << -1 << -1;
        QTest::newRow("blank after the digit") << QByteArray("0 \r\n0\r\n") << QByteArray("1011111111") << -1 << -1;
        QTest::newRow("two digits") << QByteArray("00\r\n0\r\n") << QByteArray("1011111111") << -1 << -1;
        QTest::newRow("other digits and letters") << QByteArray("4\r\n9\r\na\r\n0\r\n") << QByteArray("1110111111") << -1 << -1;
        QTest::newRow("long line is one line") << QByteArray("0000000000\r\n0\r\n") << QByteArray("1011111111") << -1 << -1;
        QTest::newRow("NUL ends the text") << bytes("0\r\n0\0\r\n0\r\n0\r\n"s) << QByteArray("0011111111") << -1 << -1;
        // An octal escape takes at most three digits, so this is "2", a NUL and the character "3".
        // The digit before the NUL still counts and makes cell 1 the start; nothing after it is
        // read.
        QTest::newRow("NUL inside a line") << bytes("0\r\n2\0003\r\n0\r\n"s) << QByteArray("0211111111") << 1 << -1;
        QTest::newRow("only NUL bytes") << bytes("\0\0\0"s) << QByteArray("1111111111") << -1 << -1;
        QTest::newRow("empty text") << QByteArray() << QByteArray("1111111111") << -1 << -1;
        QTest::newRow("several starts, the last is remembered")
            << QByteArray("2\r\n2\r\n3\r\n2\r\n3\r\n") << QByteArray("2232311111") << 3 << 4;
    }
    void lines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, first10);
        QFETCH(int, startIndex);
        QFETCH(int, goalIndex);
        Grid grid = wallsUpFront();
        ReadMap(std::string_view(text.constData(), std::size_t(text.size())), grid);
        QCOMPARE(QByteArray::fromStdString(firstDigits(grid, 10)), first10);
        QCOMPARE(grid.StartIndex(), startIndex);
        QCOMPARE(grid.GoalIndex(), goalIndex);
        for (int i = 10; i < kCellCount; ++i)
            QCOMPARE(grid.kind(i), CellKind::Path);
    }

    // A map as Save writes it is read whole, eight lines at a time: onto any board it makes
    // the same cells, indices, counts and record of changes as the rules line by line, and only
    // such a text is reported as one.
    void writtenMapReadsAsLineByLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Grid>("before");
        QTest::addColumn<bool>("written");
        const Grid maze = testing::mazeOfSeed(3);
        const Grid varied = testing::variedBoard();
        const QByteArray mazeText = bytes(WriteMap(maze));
        const QByteArray variedText = bytes(WriteMap(varied));
        QTest::newRow("a maze onto a fresh board") << mazeText << Grid{} << true;
        QTest::newRow("a varied board onto a maze") << variedText << maze << true;
        QTest::newRow("the board it holds") << variedText << varied << true;
        QTest::newRow("three cells differ") << variedText
                                            << changed(changed(changed(varied, 0, CellKind::Wall), 84, CellKind::Goal),
                                                       7224, CellKind::Start)
                                            << true;
        QTest::newRow("lines after the last") << variedText + "2\r\n3\r\nx" << maze << true;
        for (const int line : {0, 7, 8, 7223, 7224}) {
            // "/" and ":" are the neighbours of the digits in ASCII, and "4" is one past the
            // largest map digit. The two-byte entry is a good "2" followed by a high byte, which
            // also shifts the later lines by one.
            for (const char* wrong : {"4", ":", "\x32\xb0", "/"}) {
                QByteArray text = mazeText;
                text.replace(3 * line, 1, wrong);
                QTest::addRow("%s on line %d", wrong, line) << text << varied << false;
            }
            QByteArray lineFeed = variedText;
            // Only the CR goes, at offset 3 * line + 1. The lines still read the same by the
            // rules, but the text is no longer in the written form, hence false.
            lineFeed.remove(3 * line + 1, 1);
            QTest::addRow("a lone LF on line %d", line) << lineFeed << maze << false;
        }
        QTest::newRow("one byte short") << mazeText.chopped(1) << varied << false;
        // The length is right here and only the last byte differs, so a check of the size alone
        // would not tell this text from a written one.
        QTest::newRow("a NUL for the last LF") << mazeText.chopped(1) + '\0' << varied << false;
    }
    void writtenMapReadsAsLineByLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(Grid, before);
        QFETCH(bool, written);
        const std::string_view view(text.constData(), std::size_t(text.size()));
        // Both boards start from the same copy. This one takes each line the reference reader
        // reports, and the index is set along with the kind, so the last start or goal line wins.
        Grid expected = before;
        testing::readByTheRules(view, [&](int line, CellKind kind) {
            expected.setKind(line, kind);
            if (kind == CellKind::Start)
                expected.setStartIndex(line);
            if (kind == CellKind::Goal)
                expected.setGoalIndex(line);
        });
        Grid grid = before;
        QCOMPARE(ReadMap(view, grid), written);

        QVERIFY(grid.kinds() == expected.kinds());
        QCOMPARE(grid.StartIndex(), expected.StartIndex());
        QCOMPARE(grid.GoalIndex(), expected.GoalIndex());
        for (const CellKind kind : {CellKind::Path, CellKind::Wall, CellKind::Start, CellKind::Goal})
            QCOMPARE(grid.count(kind), expected.count(kind));
        const ChangedCells got = grid.takeChanges();
        const ChangedCells want = expected.takeChanges();
        QCOMPARE(got.count, want.count);
        // The single indices are compared only when the record lists them; otherwise the count and
        // the bounding rows and columns have to do.
        if (got.listed())
            QVERIFY(std::equal(got.indices.begin(), got.indices.begin() + got.count, want.indices.begin()));
        QCOMPARE((QList<int>{got.minRow, got.maxRow, got.minColumn, got.maxColumn}),
                 (QList<int>{want.minRow, want.maxRow, want.minColumn, want.maxColumn}));
    }

    void shortTextLeavesTheRest()
    {
        Grid grid;
        for (int i = 0; i < kCellCount; ++i)
            grid.setKind(i, CellKind::Wall);
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "0\r\n";
        ReadMap(text, grid);
        QCOMPARE(grid.count(CellKind::Path), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(grid.kind(i), CellKind::Path);
        QCOMPARE(grid.kind(100), CellKind::Wall);
    }

    void readerNeverClearsNorForgets()
    {
        Grid grid;
        grid.markStart(50);
        grid.markGoal(60);
        std::string text;
        for (int i = 0; i < kCellCount; ++i)
            text += i == 50 ? "1\r\n" : "x\r\n";
        ReadMap(text, grid);
        // No "2" line: the index stays, even though its cell is now a wall.
        QCOMPARE(grid.kind(50), CellKind::Wall);
        QCOMPARE(grid.StartIndex(), 50);
        QCOMPARE(grid.kind(60), CellKind::Goal);
        QCOMPARE(grid.GoalIndex(), 60);
    }

    void linesAfterTheLastCellAreIgnored()
    {
        // The three extra lines would name cells 7225 to 7227, which do not exist. Neither a kind
        // nor an index may come from them.
        std::string text = WriteMap(Grid{});
        text += "2\r\n3\r\n1\r\n";
        Grid grid;
        ReadMap(text, grid);
        QCOMPARE(grid.count(CellKind::Path), kCellCount);
        QCOMPARE(grid.StartIndex(), -1);
        QCOMPARE(grid.GoalIndex(), -1);
    }
};

QTEST_APPLESS_MAIN(TestMapFile)
#include "test_mapfile.moc"
