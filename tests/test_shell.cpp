// The start-up pieces that need no window.
#include "Shell.h"

#include <QTest>

using namespace irrgarten;
using namespace Qt::StringLiterals;

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // The window title and the error box's title come from the program file's name.
    void applicationTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << u"/usr/bin/irrgarten"_s << u"irrgarten"_s;
        // Only the first letter keeps its case: "IrrGARTEN" becomes "Irrgarten", while "irrgarten"
        // above stays small. "ÜBER" below shows that lowering works beyond ASCII.
        QTest::newRow("first letter kept, rest lowered") << u"/opt/IrrGARTEN"_s << u"Irrgarten"_s;
        QTest::newRow("cut at the first full stop") << u"/x/Irr.Garten.exe"_s << u"Irr"_s;
        QTest::newRow("dots in the folder do not count") << u"/a.b/Maze"_s << u"Maze"_s;
        QTest::newRow("no folder") << u"ÜBER"_s << u"Über"_s;
        QTest::newRow("a hidden file: nothing before the full stop") << u"/usr/bin/.irrgarten"_s << QString();
    }
    void applicationTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFromPath(path), title);
    }

    // A window frame 1369 x 948 at 188, 192 on free areas of several screens; a panel at the
    // top or left shows as an area that starts after 0.
    void fitOnScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("fits: unchanged") << QRect(0, 0, 1920, 1200) << QRect(188, 192, 1369, 948);
        // 188 + 1369 = 1557 and 192 + 948 = 1140, so the frame ends exactly at the area's edges.
        QTest::newRow("fits exactly") << QRect(0, 0, 1557, 1140) << QRect(188, 192, 1369, 948);
        QTest::newRow("one pixel short: up by one") << QRect(0, 0, 1920, 1139) << QRect(188, 191, 1369, 948);
        // The lowest top that still fits is 1080 - 948 = 132; the left edge need not move.
        QTest::newRow("too low: up just enough") << QRect(0, 0, 1920, 1080) << QRect(188, 132, 1369, 948);
        QTest::newRow("too far right: left just enough") << QRect(0, 0, 1500, 1200) << QRect(131, 192, 1369, 948);
        QTest::newRow("too small: shrunk to the area") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 768);
        QTest::newRow("too narrow only") << QRect(0, 0, 1280, 1200) << QRect(0, 192, 1280, 948);
        // 900 rows are too few for 948, so the frame takes the area's full height and starts at
        // its top, 300, not at 0.
        QTest::newRow("panel at the top") << QRect(0, 300, 1920, 900) << QRect(188, 300, 1369, 900);
        QTest::newRow("panel at the left") << QRect(200, 0, 1720, 1200) << QRect(200, 192, 1369, 948);
        // Both directions at once: right to the area's left edge at 1920, and up to 132.
        QTest::newRow("second screen to the right") << QRect(1920, 0, 1920, 1080) << QRect(1920, 132, 1369, 948);
    }
    void fitOnScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        // The namespace must be written out: inside the class the bare name would find this slot
        // and not the function under test.
        QCOMPARE(irrgarten::fitOnScreen(QRect(188, 192, 1369, 948), available), fitted);
    }
};

// Strings and rectangles need only QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
