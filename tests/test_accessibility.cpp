// What the board tells assistive technology as the user goes: the focus events of the cursor's
// cells and the name changes of the cells, caught where Qt hands its accessibility events to the
// platform. Qt sends none unless its platform accessibility is active, so this runs under X11
// with an AT-SPI bus (with_accessibility_bus.sh), not offscreen.
#include "Areas.h"
#include "BoardView.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "ui_Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

using namespace irrgarten;
using namespace Qt::StringLiterals;

namespace {

/// One accessibility event as the platform would get it: its kind, its object (none for a
/// cell) and the name of what it is about at that moment.
struct Event {
    QAccessible::Event type;
    QObject* object;
    QString name;
};

QList<Event> gEvents;

void record(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::NameChanged
        && event->type() != QAccessible::SelectionWithin)
        return;
    // The status lines' labels name their own changes; these tests listen to the board.
    if (event->object() && event->object()->parent() && event->object()->parent()->inherits("irrgarten::StatusLines"))
        return;
    const QAccessibleInterface* about = event->accessibleInterface();
    gEvents.append({event->type(), event->object(), about ? about->text(QAccessible::Name) : QString()});
}

/// The names of the events of one kind since the last clear, in order.
QStringList names(QAccessible::Event type)
{
    QStringList result;
    for (const Event& event : gEvents)
        if (event.type == type)
            result << event.name;
    return result;
}

struct Fixture : testing::WindowFixture {
    Fixture()
    {
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("window not active");
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }
    QString nameOf(int index) const { return f.Board->cellName(index); }
};

} // namespace

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
        // The bridge turns active once it has found the bus, after the event loop has run.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "Qt's accessibility did not become active", 30000);
        QAccessible::installUpdateHandler(record);
    }
    void init() { gEvents.clear(); }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    // Qt announces the board itself after its focusInEvent; the cursor's cell comes after that,
    // so a screen reader ends on the cell.
    void f6AnnouncesTheCursorCellAfterTheBoard()
    {
        Fixture fx;
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.key(Qt::Key_F6);
        QTRY_VERIFY(names(QAccessible::Focus).contains(u"Weg, Zeile 1, Spalte 1"_s));
        const auto board = std::find_if(gEvents.cbegin(), gEvents.cend(), [&](const Event& e) {
            return e.type == QAccessible::Focus && e.object == fx.f.Board;
        });
        QVERIFY(board != gEvents.cend());
        QCOMPARE(board->name, u"Spielfeld"_s);
        QCOMPARE(names(QAccessible::Focus).last(), u"Weg, Zeile 1, Spalte 1"_s);
        QCOMPARE(names(QAccessible::Focus).count(u"Weg, Zeile 1, Spalte 1"_s), 1);
    }

    void everyMoveAnnouncesTheNewCell_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("announced");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("right") << Qt::Key_Right << none << u"Weg, Zeile 1, Spalte 2"_s;
        QTest::newRow("down") << Qt::Key_Down << none << u"Weg, Zeile 2, Spalte 1"_s;
        QTest::newRow("shift right") << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ShiftModifier) << u"Weg, Zeile 1, Spalte 2"_s;
        QTest::newRow("Ende") << Qt::Key_End << none << u"Weg, Zeile 1, Spalte 85"_s;
        QTest::newRow("Bild ab") << Qt::Key_PageDown << none << u"Weg, Zeile 11, Spalte 1"_s;
        QTest::newRow("Strg+Ende") << Qt::Key_End << Qt::KeyboardModifiers(Qt::ControlModifier) << u"Weg, Zeile 85, Spalte 85"_s;
        QTest::newRow("left at the edge: no move") << Qt::Key_Left << none << QString();
    }
    void everyMoveAnnouncesTheNewCell()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, announced);
        Fixture fx;
        fx.key(Qt::Key_F6);
        QTRY_COMPARE(names(QAccessible::Focus).last(), u"Weg, Zeile 1, Spalte 1"_s);
        gEvents.clear();
        fx.key(key, modifiers);
        QCoreApplication::processEvents();
        QCOMPARE(names(QAccessible::Focus), announced.isEmpty() ? QStringList() : QStringList{announced});
    }

    void paintedCellsAnnounceTheirNewNames()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.key(Qt::Key_F6);
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_Space); // a wall already: no new name
        fx.clickCell(indexOf(4, 4));
        QCOMPARE(names(QAccessible::NameChanged), (QStringList{u"Mauer, Zeile 1, Spalte 1"_s, u"Mauer, Zeile 5, Spalte 5"_s}));

        // A painting move: the cell's new name first, then the focus on it, so a screen reader
        // speaks the cell once, as it now is.
        fx.mode(ModeSweep);
        fx.key(Qt::Key_F6);
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.key(Qt::Key_Right);
        QCOMPARE(gEvents.size(), 2);
        QCOMPARE(gEvents[0].type, QAccessible::NameChanged);
        QCOMPARE(gEvents[0].name, u"Mauer, Zeile 1, Spalte 2"_s);
        QCOMPARE(gEvents[1].type, QAccessible::Focus);
        QCOMPARE(gEvents[1].name, u"Mauer, Zeile 1, Spalte 2"_s);
    }

    // Joining or leaving the route shown renames a cell as much as a new kind does.
    void routeCellsAnnounceJoiningAndLeaving()
    {
        Fixture fx;
        fx.form.grid().markStart(indexOf(0, 0));
        fx.form.grid().markGoal(indexOf(0, 4));
        fx.form.guarded([] {});
        gEvents.clear();
        fx.f.Weganzeigen1->trigger();
        const std::vector<int> straight = fx.f.Board->routeCells();
        QCOMPARE(straight.size(), std::size_t(3)); // between start and goal
        QStringList expected;
        for (const int cell : straight)
            expected << fx.nameOf(cell);
        QStringList got = names(QAccessible::NameChanged);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
        QVERIFY(got.contains(u"Weg, Zeile 1, Spalte 3, auf dem Weg"_s));

        // A wall in the way: the route steps round it; the wall and every cell that joined or
        // left the route are renamed, no other.
        gEvents.clear();
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(indexOf(0, 2));
        // routeCells is in walking order; the difference needs them sorted.
        std::vector<int> before = straight, after = fx.f.Board->routeCells();
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        std::set<int> renamed{indexOf(0, 2)};
        std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                      std::inserter(renamed, renamed.end()));
        expected.clear();
        for (const int cell : renamed)
            expected << fx.nameOf(cell);
        got = names(QAccessible::NameChanged);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
    }

    void wholeBoardChangeAnnouncesEachChangedCell()
    {
        Fixture fx;
        for (int i = 0; i < kCellCount; i += 97)
            fx.form.grid().setKind(i, CellKind::Wall);
        fx.form.guarded([] {});
        const int walls = fx.form.grid().count(CellKind::Wall);
        gEvents.clear();
        fx.f.zurcksetzen1->trigger();
        const QStringList got = names(QAccessible::NameChanged);
        QCOMPARE(got.size(), walls);
        QVERIFY(std::all_of(got.cbegin(), got.cend(), [](const QString& name) { return name.startsWith(u"Weg, "_s); }));
    }

    // An area is many cells at once: each changed one is renamed, as after a click, and a new
    // selection is told to the table.
    void areasAnnounceTheirCellsAndTheSelection()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.choose(fx.f.RadioGroup3Item2); // Rahmen
        QCoreApplication::processEvents();
        gEvents.clear();
        const int a = indexOf(2, 2), b = indexOf(5, 6);
        fx.press(fx.cellCentre(a));
        fx.moveTo(fx.cellCentre(b));
        fx.release(fx.cellCentre(b));
        QStringList expected;
        for (const int cell : frameCells(a, b))
            expected << fx.nameOf(cell);
        QStringList got = names(QAccessible::NameChanged);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);

        fx.choose(fx.f.RadioGroup3Item4); // Auswahl
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.clickCell(indexOf(9, 9));
        QCOMPARE(gEvents.size(), 1);
        QCOMPARE(gEvents[0].type, QAccessible::SelectionWithin);
        QCOMPARE(gEvents[0].object, fx.f.Board);
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
