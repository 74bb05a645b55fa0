// What the board tells assistive technology as the user goes: the focus events of the cursor's
// cells and the name changes of the cells, caught where Qt hands its accessibility events to the
// platform. Qt sends none unless its platform accessibility is active, so this runs under X11
// with an AT-SPI bus (with_accessibility_bus.sh), not offscreen.
#include "Areas.h"
#include "BoardAccessible.h"
#include "BoardView.h"
#include "Route.h"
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
    switch (event->type()) {
    case QAccessible::Focus:
    case QAccessible::NameChanged:
    case QAccessible::ObjectShow:
    case QAccessible::SelectionWithin:
    case QAccessible::TableModelChanged: break;
    default: return;
    }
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

/// The sentences said to a screen reader since the last clear: the names of the notifications
/// shown (other objects shown meanwhile, such as a scroll bar after a zoom, have no name).
QStringList said()
{
    QStringList sentences = names(QAccessible::ObjectShow);
    sentences.removeAll(QString());
    return sentences;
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
        const std::vector<int> straight = fx.form.display().shown().route();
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
        // The route is in walking order; the difference needs them sorted.
        std::vector<int> before = straight, after = fx.form.display().shown().route();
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

    // What a key does without moving the focus is said in one sentence: the cell a key
    // painted, the tool or mode a letter chose, the step undone or redone, where a random start
    // or goal went, where a jump finds nothing.
    void keysAreSaid()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.key(Qt::Key_M);
        fx.key(Qt::Key_E);
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_S);
        fx.key(Qt::Key_D); // Start locks the mode: it stays Einzelfeld
        fx.key(Qt::Key_Z, Qt::ControlModifier);
        fx.key(Qt::Key_Y, Qt::ControlModifier);
        fx.key(Qt::Key_F8);
        QTRY_COMPARE(said(), (QStringList{u"Werkzeug: Mauer"_s, u"Modus: Einzelfeld"_s, u"Mauer, Zeile 1, Spalte 1"_s,
                                          u"Werkzeug: Start"_s, u"Modus: Einzelfeld"_s,
                                          u"Rückgängig: Mauer zeichnen"_s, u"Wiederholt: Mauer zeichnen"_s,
                                          u"Kein Ziel auf dem Brett"_s}));
        gEvents.clear();
        fx.f.Button1->click();
        const int start = fx.form.grid().StartIndex();
        QVERIFY(start >= 0);
        QTRY_COMPARE(said(), QStringList{u"Start: "_s + QString::fromUtf8(placeText(start))});
    }

    // An area drawn by keys says where it begins, what it drew, what Escape dropped and which
    // cells a selection spans.
    void areaKeysAreSaid()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_M);
        fx.key(Qt::Key_L);
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_Escape);
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_Down, Qt::ShiftModifier);
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_A);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_Escape);
        QTRY_COMPARE(said(), (QStringList{u"Von Zeile 1, Spalte 1"_s, u"Verworfen"_s, u"Von Zeile 1, Spalte 2"_s,
                                          u"Linie: 2 Felder Mauer"_s, u"Modus: Auswahl"_s,
                                          u"Auswahl: Zeile 2, Spalte 2 bis Zeile 2, Spalte 3"_s,
                                          u"Auswahl aufgehoben"_s}));
    }

    // Zoom keys on the board and a copy change nothing a cell's name says: a sentence does.
    void zoomAndCopyAreSaid()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_A);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_Down, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        gEvents.clear();
        fx.key(Qt::Key_C, Qt::ControlModifier);
        fx.key(Qt::Key_Plus, Qt::ControlModifier);
        fx.key(Qt::Key_Minus, Qt::ControlModifier);
        fx.key(Qt::Key_Minus, Qt::ControlModifier);
        fx.key(Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(said(), (QStringList{u"Kopiert: 4 Felder"_s, u"Feldgröße: 15 Pixel"_s, u"Feldgröße: 10 Pixel"_s,
                                          u"Feldgröße: 7 Pixel"_s, u"Feldgröße: 10 Pixel"_s}));
    }

    // While the distances show, each cell the start reaches says how far it is.
    void distancesAreInTheNames()
    {
        Fixture fx;
        fx.form.grid().markStart(indexOf(0, 0));
        fx.form.grid().setKind(indexOf(0, 1), CellKind::Wall);
        fx.form.guarded([] {});
        fx.f.Entfernungenanzeigen1->trigger();
        QCOMPARE(fx.nameOf(indexOf(0, 0)), u"Start, Zeile 1, Spalte 1"_s);
        QCOMPARE(fx.nameOf(indexOf(1, 0)), u"Weg, Zeile 2, Spalte 1, 1 Schritt vom Start"_s);
        QCOMPARE(fx.nameOf(indexOf(0, 2)), u"Weg, Zeile 1, Spalte 3, 4 Schritte vom Start"_s);
        QCOMPARE(fx.nameOf(indexOf(0, 1)), u"Mauer, Zeile 1, Spalte 2"_s);
        // An edit changes the steps at once.
        fx.form.grid().setKind(indexOf(0, 1), CellKind::Path);
        fx.form.guarded([] {});
        QCOMPARE(fx.nameOf(indexOf(0, 2)), u"Weg, Zeile 1, Spalte 3, 2 Schritte vom Start"_s);
        fx.f.Entfernungenanzeigen1->trigger();
        QCOMPARE(fx.nameOf(indexOf(0, 2)), u"Weg, Zeile 1, Spalte 3"_s);
    }

    // Thousands of name changes keep a screen reader busy for seconds; a whole-board change is
    // one model change of the table, and one sentence says what happened.
    void wholeBoardChangeIsOneModelChange()
    {
        Fixture fx;
        for (int i = 0; i < kCellCount; i += 50) // more cells than a row
            fx.form.grid().setKind(i, CellKind::Wall);
        fx.form.guarded([] {});
        gEvents.clear();
        fx.f.zurcksetzen1->trigger();
        QVERIFY(names(QAccessible::NameChanged).isEmpty());
        QCOMPARE(names(QAccessible::TableModelChanged), QStringList{u"Spielfeld"_s});
        QCOMPARE(said(), QStringList{u"Zurückgesetzt: alle Felder Weg"_s});

        // Afterwards single cells are renamed one by one again, as they change.
        gEvents.clear();
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(indexOf(1, 1));
        QCOMPARE(names(QAccessible::NameChanged), QStringList{u"Mauer, Zeile 2, Spalte 2"_s});

        // A map opened: the same, with where its start and goal are.
        gEvents.clear();
        fx.form.openFile(QStringLiteral(IRRGARTEN_TEST_DATA "/maze_seed_0.map"));
        QVERIFY(fx.form.grid().count(CellKind::Wall) > BoardAccessible::kMostNameChanges);
        QVERIFY(names(QAccessible::NameChanged).isEmpty());
        QCOMPARE(names(QAccessible::TableModelChanged), QStringList{u"Spielfeld"_s});
        QCOMPARE(said(), QStringList{u"Karte geöffnet: "_s + QString::fromUtf8(endsText(fx.form.grid()))});
        QVERIFY(said().front().contains(u"Start Zeile"_s));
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
        // One sentence says what the area did: a frame of 4 x 5 cells has 14 on its border.
        QTRY_COMPARE(said(), QStringList{u"Rahmen: 14 Felder Mauer"_s});
        gEvents.clear();
        fx.choose(fx.f.RadioGroup3Item3); // Füllen, inside the frame: already walls there
        fx.clickCell(a);
        QTRY_COMPARE(said(), QStringList{u"Füllen: nichts geändert"_s});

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
