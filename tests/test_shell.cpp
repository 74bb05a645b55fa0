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
        QTest::newRow("first letter kept, rest lowered") << u"/opt/IrrGARTEN"_s << u"Irrgarten"_s;
        QTest::newRow("cut at the first full stop") << u"/x/Irr.Garten.exe"_s << u"Irr"_s;
        QTest::newRow("dots in the folder do not count") << u"/a.b/Maze"_s << u"Maze"_s;
        QTest::newRow("no folder") << u"ÜBER"_s << u"Über"_s;
    }
    void applicationTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFromPath(path), title);
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
