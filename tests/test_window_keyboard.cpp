// The board by keyboard alone, through real key events on the real window, offscreen: reaching
// the board and leaving it, the cursor keys, clicks and sweeps by keys and their undo steps,
// the cursor on the screen, and the board as Qt's accessibility interfaces show it.
#include "CellRects.h"
#include "BoardAccessible.h"
#include "BoardView.h"
#include "History.h"
#include "MazeDialogs.h"
#include "PaintCounter.h"
#include "Route.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "ui_Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;
using namespace Qt::StringLiterals;

namespace {

/// The shown, active window, keys sent through its window as the window system sends them
/// (shortcuts first, then the focused control), and the board's cursor moved by keys.
/// What Qt's AT-SPI bridge does with keys while a screen reader listens: each key press and
/// release that reaches the program is held back, and a copy of it is posted later (replay()).
class KeyReplayer : public QObject {
public:
    KeyReplayer() { qApp->installEventFilter(this); }
    ~KeyReplayer() override { qApp->removeEventFilter(this); }
    void replay()
    {
        for (const Held& held : mHeld)
            if (held.target)
                QCoreApplication::postEvent(held.target, new QKeyEvent(held.type, held.key, held.modifiers));
        mHeld.clear();
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !event->spontaneous())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        mHeld.push_back({watched, key->type(), key->key(), key->modifiers()});
        return true;
    }

private:
    struct Held {
        QPointer<QObject> target;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<Held> mHeld;
};

struct Fixture : testing::WindowFixture {
    Fixture()
    {
        activate();
    }
    BoardView* board() const { return f.Board; }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }
    void keys(Qt::Key which, int times)
    {
        for (int i = 0; i < times; ++i)
            key(which);
    }
    /// F6, then the cursor to a cell by Strg+Pos1, Bild ab, and the arrows with Shift (which
    /// never paint).
    void cursorTo(int row, int column)
    {
        key(Qt::Key_F6);
        key(Qt::Key_Home, Qt::ControlModifier);
        keys(Qt::Key_PageDown, row / 10);
        for (int i = 0; i < row % 10; ++i)
            key(Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < column; ++i)
            key(Qt::Key_Right, Qt::ShiftModifier);
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    /// One cell as the screen shows it.
    QImage cellImage(int index) const { return f.Board->grab(unzoomedCellRect(index)).toImage(); }
    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(f.Board); }
    QAccessibleInterface* cellAt(int row, int column) const { return table()->tableInterface()->cellAt(row, column); }
};

/// Something the user does, as a test row's data.
using Action = std::function<void(Fixture&)>;

/// Whether every pixel of the image in `rect` has this colour.
bool allOf(const QImage& image, const QRect& rect, QColor colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

/// The contrast ratio of two colours as WCAG defines it (1 to 21).
double contrast(QColor a, QColor b)
{
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestWindowKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTest puts 500 ms between a release and the next press; a longer desktop setting
        // would make two clicks on one cell a double-click.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
    }

    // ---- reaching the board and leaving it ----

    void menuItemAndF6GiveTheBoardTheFocus()
    {
        Fixture fx;
        const QList<QAction*> items = fx.f.Map1->actions();
        QCOMPARE(items.first(), fx.f.zurcksetzen1);
        // A group of its own after the commands before it ("Drucken…" came later).
        const qsizetype at = items.indexOf(fx.f.BrettmitTastaturbedienen1);
        QVERIFY(at > items.indexOf(fx.f.AlsBildspeichern1) + 1);
        QVERIFY(items[at - 1]->isSeparator() && items[at + 1]->isSeparator());
        QCOMPARE(fx.f.BrettmitTastaturbedienen1->text(), u"Brett mit &Tastatur bedienen"_s);
        QCOMPARE(fx.f.BrettmitTastaturbedienen1->shortcut(), QKeySequence(Qt::Key_F6));

        fx.f.Button2->setFocus();
        fx.key(Qt::Key_F6);
        QCOMPARE(fx.focused(), fx.board());
        QCOMPARE(fx.board()->cursor(), 0);
        fx.key(Qt::Key_Escape);
        QCOMPARE(fx.focused(), fx.f.Button2);
        // The menu item, chosen with the mouse or from the keyboard.
        fx.f.BrettmitTastaturbedienen1->trigger();
        QCOMPARE(fx.focused(), fx.board());
        fx.key(Qt::Key_Escape);
        fx.key(Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(fx.f.Map1->isVisible());
        QTest::keyClick(fx.f.Map1, Qt::Key_T);
        QTRY_VERIFY(!fx.f.Map1->isVisible());
        QTRY_COMPARE(fx.focused(), fx.board());
        fx.key(Qt::Key_Escape);
        QCOMPARE(fx.focused(), fx.f.Button2);
    }

    // Without a mouse the first tool can be chosen only on the board: W, M, S, Z and E, D
    // choose as a click on the button would, with the same coupling of tool and mode; the
    // focus stays on the board, so a maze can be drawn from the keyboard alone.
    void lettersChooseToolAndMode()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_M);
        fx.key(Qt::Key_E);
        QVERIFY(fx.f.RadioGroup1Item1->isChecked());
        QVERIFY(fx.f.RadioGroup2Item0->isChecked());
        QCOMPARE(fx.focused(), fx.board());
        fx.key(Qt::Key_Space);
        QCOMPARE(fx.form.grid().kind(0), CellKind::Wall);
        QCOMPARE(fx.form.history().undoLabel(), std::string("Mauer zeichnen"));
        // Dauerfärben: the arrows paint.
        fx.key(Qt::Key_W);
        fx.key(Qt::Key_D);
        QVERIFY(fx.f.RadioGroup2Item1->isChecked());
        fx.form.grid().setKind(1, CellKind::Wall);
        fx.form.guarded([] {});
        fx.key(Qt::Key_Right);
        QCOMPARE(fx.form.grid().kind(1), CellKind::Path);
        // Ziel locks the mode to Einzelfeld: D then changes nothing.
        fx.key(Qt::Key_Z);
        QVERIFY(fx.f.RadioGroup2Item0->isChecked());
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.key(Qt::Key_D);
        QVERIFY(fx.f.RadioGroup2Item0->isChecked());
        fx.key(Qt::Key_Return);
        QCOMPARE(fx.form.grid().GoalIndex(), 1);
        fx.key(Qt::Key_S);
        fx.key(Qt::Key_Down, Qt::ShiftModifier);
        fx.key(Qt::Key_Space);
        QCOMPARE(fx.form.grid().StartIndex(), 86);
        // Other letters, and letters with a modifier, choose nothing.
        fx.key(Qt::Key_X);
        fx.key(Qt::Key_W, Qt::ShiftModifier);
        QVERIFY(fx.f.RadioGroup1Item2->isChecked());
        QCOMPARE(fx.focused(), fx.board());
    }

    void cursorStaysWhereItWasLeft()
    {
        Fixture fx;
        fx.cursorTo(3, 4);
        fx.key(Qt::Key_Escape);
        fx.key(Qt::Key_F6);
        QCOMPARE(fx.board()->cursor(), indexOf(3, 4));
    }

    void focusGoesBackToTheControlBefore()
    {
        Fixture fx;
        fx.f.Button2->setFocus();
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_Tab);
        QCOMPARE(fx.focused(), fx.f.TrackBar1); // the control after Button2
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(fx.focused(), fx.f.Button2); // the one before TrackBar1
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_Escape);
        QCOMPARE(fx.focused(), fx.f.Button2);
    }

    // Where the control that had the focus cannot take it back, hidden or disabled while the
    // board had it, the first of the tab order gets it: with nothing chosen that is Button1,
    // once a tool is chosen its item.
    void focusGoesToTheFirstControlWhereNoneCanTakeItBack_data()
    {
        QTest::addColumn<Action>("before"); // gives a control the focus
        QTest::addColumn<Action>("meanwhile"); // on the board, after F6
        QTest::addColumn<QString>("first");
        const Action onButton3 = [](Fixture& fx) { fx.f.Button3->setFocus(); };
        const Action hideButton3 = [](Fixture& fx) { fx.f.Button3->hide(); };
        QTest::newRow("hidden, nothing chosen") << onButton3 << hideButton3 << u"Button1"_s;
        QTest::newRow("hidden, a tool chosen") << Action([onButton3](Fixture& fx) {
            fx.f.RadioGroup1Item1->setChecked(true);
            onButton3(fx);
        }) << hideButton3 << u"RadioGroup1Item1"_s;
        // Ziel locks the mode, which disables the group that "Dauerfärben" lies in.
        QTest::newRow("Dauerfärben, disabled by Ziel")
            << Action([](Fixture& fx) { fx.mode(ModeSweep); }) << Action([](Fixture& fx) { fx.key(Qt::Key_Z); })
            << u"RadioGroup1Item3"_s;
    }
    void focusGoesToTheFirstControlWhereNoneCanTakeItBack()
    {
        QFETCH(Action, before);
        QFETCH(Action, meanwhile);
        QFETCH(QString, first);
        Fixture fx;
        before(fx);
        QWidget* had = fx.focused();
        QVERIFY(had);
        fx.key(Qt::Key_F6);
        QCOMPARE(fx.focused(), fx.board());
        meanwhile(fx);
        QVERIFY(!had->isVisible() || !had->isEnabled());
        fx.key(Qt::Key_Escape);
        QVERIFY(fx.focused());
        QCOMPARE(fx.focused()->objectName(), first);
    }

    void tabNeverReachesTheBoardAndClicksMoveNoFocus()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.f.Button1->setFocus();
        for (int i = 0; i < 40; ++i) {
            fx.key(Qt::Key_Tab);
            QVERIFY(fx.focused() != fx.board());
        }
        fx.f.Button2->setFocus();
        fx.clickCell(indexOf(5, 5));
        QCOMPARE(fx.form.grid().kind(indexOf(5, 5)), CellKind::Wall);
        QCOMPARE(fx.focused(), fx.f.Button2);
        // A click keeps the board's focus too, and its cursor where it is.
        fx.key(Qt::Key_F6);
        fx.clickCell(indexOf(6, 6));
        QCOMPARE(fx.focused(), fx.board());
        QCOMPARE(fx.board()->cursor(), 0);
    }

    void windowShortcutsWorkOnTheBoard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Strg+Z") << u"Rckgngig1"_s << QKeySequence(u"Ctrl+Z"_s);
        QTest::newRow("Strg+Y") << u"Wiederholen1"_s << QKeySequence(u"Ctrl+Y"_s);
        QTest::newRow("Strg+S") << u"Speichern1"_s << QKeySequence(QKeySequence::Save);
        QTest::newRow("Strg+O") << u"ffnen1"_s << QKeySequence(QKeySequence::Open);
    }
    void windowShortcutsWorkOnTheBoard()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_Space);
        if (action == u"Wiederholen1"_s)
            fx.form.Rckgngig1Click();
        QSignalSpy triggered(fx.form.findChild<QAction*>(action), &QAction::triggered);
        QTest::keySequence(fx.window(), keys);
        QCOMPARE(triggered.count(), 1);
    }

    // A screen reader gets each key first: Qt's bridge swallows it and sends a copy once the
    // screen reader has answered, while a shortcut fires at once. The late copy of Alt must not
    // close the menu that Alt+M opened; an Alt pressed while the menu is open still closes it.
    void lateAltCopyLeavesTheMenuOpen()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        KeyReplayer replayer;
        QWindow* window = fx.form.windowHandle();
        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(window, Qt::Key_M, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_M, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_Alt);
        QCOMPARE(QApplication::activePopupWidget(), fx.f.Map1);
        replayer.replay();
        QCOMPARE(QApplication::activePopupWidget(), fx.f.Map1);

        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_Alt);
        replayer.replay();
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // ---- the keys on the board ----

    void cursorKeys_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("right") << 0 << 0 << Qt::Key_Right << none << 0 << 1;
        QTest::newRow("right at the edge") << 5 << 84 << Qt::Key_Right << none << 5 << 84;
        QTest::newRow("left") << 5 << 3 << Qt::Key_Left << none << 5 << 2;
        QTest::newRow("left at the edge") << 5 << 0 << Qt::Key_Left << none << 5 << 0;
        QTest::newRow("up at the edge") << 0 << 7 << Qt::Key_Up << none << 0 << 7;
        QTest::newRow("down") << 3 << 7 << Qt::Key_Down << none << 4 << 7;
        QTest::newRow("down at the edge") << 84 << 7 << Qt::Key_Down << none << 84 << 7;
        QTest::newRow("keypad right") << 0 << 0 << Qt::Key_Right << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0 << 1;
        QTest::newRow("shift up") << 2 << 2 << Qt::Key_Up << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 2;
        QTest::newRow("Pos1") << 6 << 40 << Qt::Key_Home << none << 6 << 0;
        QTest::newRow("Ende") << 6 << 40 << Qt::Key_End << none << 6 << 84;
        QTest::newRow("Bild ab") << 3 << 9 << Qt::Key_PageDown << none << 13 << 9;
        QTest::newRow("Bild ab near the edge") << 80 << 9 << Qt::Key_PageDown << none << 84 << 9;
        QTest::newRow("Bild auf") << 25 << 9 << Qt::Key_PageUp << none << 15 << 9;
        QTest::newRow("Bild auf near the edge") << 4 << 9 << Qt::Key_PageUp << none << 0 << 9;
        QTest::newRow("Strg+Pos1") << 40 << 40 << Qt::Key_Home << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 0;
        QTest::newRow("Strg+Ende") << 40 << 40 << Qt::Key_End << Qt::KeyboardModifiers(Qt::ControlModifier) << 84 << 84;
        QTest::newRow("Strg+right moves nothing") << 40 << 40 << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ControlModifier) << 40 << 40;
    }
    void cursorKeys()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        Fixture fx;
        fx.cursorTo(row, column);
        QCOMPARE(fx.board()->cursor(), indexOf(row, column));
        fx.key(key, modifiers);
        QCOMPARE(fx.board()->cursor(), indexOf(toRow, toColumn));
        QCOMPARE(fx.focused(), fx.board());
        // The frame goes with it, and nothing else changes on the board.
        QCoreApplication::processEvents();
        QCOMPARE(fx.cellImage(indexOf(toRow, toColumn)).pixelColor(0, 0), QColor(Qt::black));
        if (toRow != row || toColumn != column)
            QVERIFY(allOf(fx.cellImage(indexOf(row, column)), QRect(0, 0, kCellSize, kCellSize),
                          BoardView::colorOf(CellKind::Path)));
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
    }

    // F7 and F8 go to the start and the goal as a saved map has them, wherever the
    // cursor is, and paint nothing, also in Dauerfärben.
    void jumpsToStartAndGoal()
    {
        Fixture fx;
        fx.form.grid().markStart(indexOf(30, 7));
        fx.form.grid().markGoal(indexOf(60, 70));
        fx.form.guarded([] {});
        fx.tool(ToolWall);
        fx.mode(ModeSweep);
        fx.cursorTo(2, 2);
        fx.key(Qt::Key_F7);
        QCOMPARE(fx.board()->cursor(), indexOf(30, 7));
        fx.key(Qt::Key_F8);
        QCOMPARE(fx.board()->cursor(), indexOf(60, 70));
        fx.key(Qt::Key_F7);
        QCOMPARE(fx.board()->cursor(), indexOf(30, 7));
        fx.key(Qt::Key_F8, Qt::ControlModifier); // not a jump
        QCOMPARE(fx.board()->cursor(), indexOf(30, 7));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        QCOMPARE(fx.focused(), fx.board());
        // A goal painted over is no goal: the cursor stays.
        fx.form.grid().setKind(indexOf(60, 70), CellKind::Path);
        fx.form.guarded([] {});
        fx.key(Qt::Key_F8);
        QCOMPARE(fx.board()->cursor(), indexOf(30, 7));
    }

    void cursorMoveRepaintsOnlyTheTwoCells()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        QCoreApplication::processEvents();
        PaintCounter spy(fx.board());
        fx.key(Qt::Key_Right);
        QTRY_COMPARE(spy.paints, 1);
        QCOMPARE(spy.region, QRegion(unzoomedCellRect(0)) | unzoomedCellRect(1));
        spy.clear();
        fx.key(Qt::Key_Up); // at the edge: nothing moves, nothing is painted
        QCoreApplication::processEvents();
        QCOMPARE(spy.paints, 0);
    }

    // Space and Return on the cursor's cell do what a mouse click on it does, the same step
    // included: compared with a second window that gets the click from the mouse.
    void spaceAndReturnAreClicks_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("wall on a path, Space") << int(ToolWall) << int(ModeSingle) << 4 << Qt::Key_Space;
        QTest::newRow("path on a wall, Return") << int(ToolPath) << int(ModeSingle) << 3 << Qt::Key_Return;
        QTest::newRow("path on the start, keypad Enter") << int(ToolPath) << int(ModeSingle) << 2 << Qt::Key_Enter;
        QTest::newRow("start on a wall") << int(ToolStart) << int(ModeSingle) << 3 << Qt::Key_Space;
        QTest::newRow("start on the goal") << int(ToolStart) << int(ModeSingle) << 5 << Qt::Key_Space;
        QTest::newRow("goal on a path") << int(ToolGoal) << int(ModeSingle) << 4 << Qt::Key_Space;
        QTest::newRow("wall in Dauerfärben") << int(ToolWall) << int(ModeSweep) << 4 << Qt::Key_Space;
    }
    void spaceAndReturnAreClicks()
    {
        QFETCH(int, tool);
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(Qt::Key, key);
        Fixture byKeys;
        Fixture byMouse;
        for (Fixture* fx : {&byKeys, &byMouse}) {
            fx->form.grid().markStart(indexOf(2, 2));
            fx->form.grid().markGoal(indexOf(2, 5));
            fx->form.grid().setKind(indexOf(2, 3), CellKind::Wall);
            fx->form.guarded([] {});
            fx->mode(mode);
            fx->tool(tool);
        }
        QApplication::setActiveWindow(&byKeys.form);
        byKeys.cursorTo(2, column);
        byKeys.key(key);
        byMouse.clickCell(indexOf(2, column));
        QCOMPARE(BoardState::of(byKeys.form.grid()), BoardState::of(byMouse.form.grid()));
        QCOMPARE(byKeys.form.history().undoCount(), byMouse.form.history().undoCount());
        QCOMPARE(byKeys.form.history().undoLabel(), byMouse.form.history().undoLabel());
    }

    void arrowsPaintInDauerfaerbenAsThePointerDoes()
    {
        Fixture fx;
        fx.mode(ModeSweep);
        fx.tool(ToolWall);
        fx.key(Qt::Key_F6);
        fx.keys(Qt::Key_Right, 4);
        fx.key(Qt::Key_Down);
        for (int column = 1; column <= 4; ++column)
            QCOMPARE(fx.form.grid().kind(indexOf(0, column)), CellKind::Wall);
        QCOMPARE(fx.form.grid().kind(indexOf(1, 4)), CellKind::Wall);
        QCOMPARE(fx.form.grid().kind(0), CellKind::Path); // where the cursor started: not entered
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 5);
        QTRY_COMPARE(fx.cellImage(indexOf(0, 2)).pixelColor(5, 5), BoardView::colorOf(CellKind::Wall));
        QCOMPARE(fx.form.history().undoCount(), 0); // the sweep is still open...
        QVERIFY(fx.f.Rckgngig1->isEnabled());       // ...and undone as a whole
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Dauerfärben (Mauer)"_s);

        // Shift and the jumps move without painting.
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_End);
        fx.key(Qt::Key_PageDown);
        fx.key(Qt::Key_Home, Qt::ControlModifier);
        fx.key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 5);
        // The same cells by the pointer give the same board.
        Fixture pointer;
        pointer.mode(ModeSweep);
        pointer.tool(ToolWall);
        for (int cell : {indexOf(0, 1), indexOf(0, 2), indexOf(0, 3), indexOf(0, 4), indexOf(1, 4)})
            pointer.moveTo(pointer.cellCentre(cell));
        QCOMPARE(BoardState::of(fx.form.grid()), BoardState::of(pointer.form.grid()));
    }

    // A run of painting keys is one step, ended as a pointer sweep is: by any other key, by
    // leaving the board, by anything else the user does. Three cells are painted, the run is
    // ended, then two more are painted.
    void paintingRunEndsAsASweepDoes_data()
    {
        QTest::addColumn<Action>("end");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("wallsOfItsOwn");
        QTest::newRow("nothing ends it") << Action([](Fixture&) {}) << 1 << 0;
        QTest::newRow("Shift with an arrow key") << Action([](Fixture& fx) { fx.key(Qt::Key_Down, Qt::ShiftModifier); }) << 2 << 0;
        QTest::newRow("a jump") << Action([](Fixture& fx) { fx.key(Qt::Key_PageDown); }) << 2 << 0;
        QTest::newRow("Escape") << Action([](Fixture& fx) { fx.key(Qt::Key_Escape); }) << 2 << 0;
        QTest::newRow("Tab") << Action([](Fixture& fx) { fx.key(Qt::Key_Tab); }) << 2 << 0;
        QTest::newRow("a letter") << Action([](Fixture& fx) { fx.key(Qt::Key_X); }) << 2 << 0;
        QTest::newRow("a slider moved") << Action([](Fixture& fx) { fx.f.TrackBar1->setValue(5); }) << 2 << 0;
        QTest::newRow("another window active for a while") << Action([](Fixture& fx) { fx.visitAnotherWindow(); }) << 2 << 0;
        QTest::newRow("the pointer over a cell")
            << Action([](Fixture& fx) { fx.moveTo(fx.cellCentre(indexOf(50, 50))); }) << 3 << 1;
    }
    void paintingRunEndsAsASweepDoes()
    {
        QFETCH(Action, end);
        QFETCH(int, steps);
        QFETCH(int, wallsOfItsOwn);
        Fixture fx;
        fx.mode(ModeSweep);
        fx.tool(ToolWall);
        fx.moveTo(fx.inWindow(fx.f.GroupBox3, {100, 100})); // the pointer off the board
        fx.key(Qt::Key_F6);
        fx.keys(Qt::Key_Right, 3);
        end(fx);
        if (!fx.board()->hasFocus())
            fx.key(Qt::Key_F6);
        fx.keys(Qt::Key_Right, 2);
        fx.form.guarded([] {}); // ends the last run
        QCOMPARE(fx.form.history().undoCount(), steps);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 5 + wallsOfItsOwn);
        fx.form.Rckgngig1Click();
        QCOMPARE(fx.form.grid().count(CellKind::Wall), steps == 1 ? 0 : 3 + wallsOfItsOwn);
    }

    // ---- the cursor on the screen ----

    void cursorFrameShowsOnEveryColour_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("route");
        QTest::newRow("Weg") << int(CellKind::Path) << false;
        QTest::newRow("Mauer") << int(CellKind::Wall) << false;
        QTest::newRow("Start") << int(CellKind::Start) << false;
        QTest::newRow("Ziel") << int(CellKind::Goal) << false;
        QTest::newRow("the route's yellow") << int(CellKind::Path) << true;
    }
    void cursorFrameShowsOnEveryColour()
    {
        QFETCH(int, kind);
        QFETCH(bool, route);
        Fixture fx;
        const int cell = indexOf(0, 1);
        if (route) {
            fx.form.grid().markStart(indexOf(0, 0));
            fx.form.grid().markGoal(indexOf(0, 2));
            fx.f.Weganzeigen1->setChecked(true);
        }
        fx.form.grid().setKind(cell, static_cast<CellKind>(kind));
        fx.form.guarded([] {});
        QCoreApplication::processEvents();
        const QColor colour = fx.cellImage(cell).pixelColor(5, 5);
        QCOMPARE(colour, route ? BoardView::routeColor() : BoardView::colorOf(static_cast<CellKind>(kind)));
        const QImage before = fx.board()->grab().toImage();

        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        const QImage shown = fx.cellImage(cell);
        const QRect whole(0, 0, kCellSize, kCellSize);
        QVERIFY(allOf(shown, whole.adjusted(2, 2, -2, -2), colour)); // the centre keeps its colour
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(9, 4), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(4, 8), QColor(Qt::white));
        // One of the rings stands out clearly (3:1, as for parts of controls) on each colour.
        QVERIFY(std::max(contrast(Qt::black, colour), contrast(Qt::white, colour)) >= 3.0);
        // Only that cell shows it; without the focus, the board looks as before.
        QImage expected = before;
        for (int y = 0; y < kCellSize; ++y)
            for (int x = 0; x < kCellSize; ++x)
                expected.setPixelColor(unzoomedCellRect(cell).left() + x, y, shown.pixelColor(x, y));
        QCOMPARE(fx.board()->grab().toImage(), expected);
        fx.key(Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(fx.board()->grab().toImage(), before);
    }

    // Where the window is smaller than the board, the panel scrolls to keep the cursor in view.
    void cursorStaysInView()
    {
        Fixture fx;
        fx.form.resize(700, 500);
        QTRY_VERIFY(fx.f.ScrollArea->verticalScrollBar()->isVisible());
        const auto inView = [&] {
            const QRect cell(fx.board()->mapTo(fx.f.ScrollArea->viewport(), unzoomedCellRect(fx.board()->cursor()).topLeft()),
                             QSize(kCellSize, kCellSize));
            return fx.f.ScrollArea->viewport()->rect().contains(cell);
        };
        fx.key(Qt::Key_F6);
        QVERIFY(inView());
        fx.key(Qt::Key_End, Qt::ControlModifier);
        QVERIFY(inView());
        fx.key(Qt::Key_Home);
        QVERIFY(inView());
        fx.key(Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(inView());
        // Keys that move no cursor do not scroll the panel away from it either.
        const QPoint scrolled(fx.f.ScrollArea->horizontalScrollBar()->value(), fx.f.ScrollArea->verticalScrollBar()->value());
        fx.key(Qt::Key_Right, Qt::ControlModifier);
        fx.key(Qt::Key_Down, Qt::AltModifier);
        fx.key(Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(QPoint(fx.f.ScrollArea->horizontalScrollBar()->value(), fx.f.ScrollArea->verticalScrollBar()->value()), scrolled);
        QCOMPARE(fx.board()->cursor(), 0);
    }

    // ---- the board to assistive technology, through Qt's interfaces ----

    void boardIsATableOfNamedCells()
    {
        Fixture fx;
        QAccessibleInterface* table = fx.table();
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), u"Spielfeld"_s);
        QVERIFY(table->tableInterface());
        QCOMPARE(table->tableInterface()->rowCount(), 85);
        QCOMPARE(table->tableInterface()->columnCount(), 85);
        QCOMPARE(table->childCount(), kCellCount);
        QAccessibleInterface* cell = fx.cellAt(2, 4);
        // A list item, not a cell: a screen reader reads a whole row of a table on reaching a
        // cell of another row (BoardAccessible.h), but one item.
        QCOMPARE(cell->role(), QAccessible::ListItem);
        QCOMPARE(cell->text(QAccessible::Name), u"Weg, Zeile 3, Spalte 5"_s);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), 2);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), 4);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), indexOf(2, 4));
        QCOMPARE(table->child(indexOf(2, 4)), cell);
        QCOMPARE(cell->rect(), QRect(fx.board()->mapToGlobal(QPoint(40, 20)), QSize(10, 10)));
        QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(indexOf(2, 4));
        QCOMPARE(cell->text(QAccessible::Name), u"Mauer, Zeile 3, Spalte 5"_s);
        fx.tool(ToolStart);
        fx.clickCell(indexOf(0, 0));
        fx.tool(ToolGoal);
        fx.clickCell(indexOf(0, 84));
        QCOMPARE(fx.cellAt(0, 0)->text(QAccessible::Name), u"Start, Zeile 1, Spalte 1"_s);
        QCOMPARE(fx.cellAt(0, 84)->text(QAccessible::Name), u"Ziel, Zeile 1, Spalte 85"_s);
        // While the route is shown, its cells say so.
        fx.f.Weganzeigen1->trigger();
        QCOMPARE(fx.cellAt(0, 1)->text(QAccessible::Name), u"Weg, Zeile 1, Spalte 2, auf dem Weg"_s);
        QCOMPARE(fx.cellAt(1, 1)->text(QAccessible::Name), u"Weg, Zeile 2, Spalte 2"_s);
        fx.f.Weganzeigen1->trigger();
        QCOMPARE(fx.cellAt(0, 1)->text(QAccessible::Name), u"Weg, Zeile 1, Spalte 2"_s);
    }

    // The window has no title, yet a name for assistive technology; the board says how it is
    // used; "Verfahren" carries its value where a screen reader looks for it.
    void windowBoardAndAlgorithmAreDescribed()
    {
        Fixture fx;
        QCOMPARE(fx.form.windowTitle(), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(&fx.form)->text(QAccessible::Name), u"Irrgarten"_s);
        const QString usage = fx.table()->text(QAccessible::Description);
        const QStringList keys{u"F6"_s, u"Pfeiltasten"_s, u"F7: zum Start"_s, u"F8: zum Ziel"_s, u"W Weg"_s, u"D Dauerfärben"_s,
                               u"L Linie"_s, u"A Auswahl"_s, u"rot Mauer"_s};
        for (const QString& key : keys)
            QVERIFY2(usage.contains(key), qPrintable(key));
        // Another palette changes the colours' words, not how the board is used.
        fx.f.HoherKontrast1->trigger();
        const QString inContrast = fx.table()->text(QAccessible::Description);
        QVERIFY(inContrast.contains(u"weiß Mauer"_s));
        QVERIFY(inContrast.startsWith(usage.left(usage.indexOf(u"Farben:"_s))));
        fx.f.Wievorgegeben1->trigger();

        SeedDialog dialog(7, {});
        auto* algorithm = dialog.findChild<QComboBox*>(u"AlgorithmBox"_s);
        QCOMPARE(algorithm->accessibleDescription(), algorithm->currentText());
        algorithm->setCurrentIndex(algorithm->currentIndex() + 1);
        QCOMPARE(algorithm->accessibleDescription(), algorithm->currentText());
    }

    void cursorCellIsTheFocusedOne()
    {
        Fixture fx;
        QAccessibleInterface* table = fx.table();
        QCOMPARE(table->focusChild(), nullptr);
        QVERIFY(!fx.cellAt(0, 0)->state().focused);
        QVERIFY(fx.cellAt(0, 0)->state().focusable);
        fx.key(Qt::Key_F6);
        QVERIFY(table->state().focused);
        QCOMPARE(table->focusChild(), fx.cellAt(0, 0));
        QVERIFY(fx.cellAt(0, 0)->state().focused);
        fx.key(Qt::Key_Down);
        QCOMPARE(table->focusChild(), fx.cellAt(1, 0));
        QVERIFY(fx.cellAt(1, 0)->state().focused);
        QVERIFY(!fx.cellAt(0, 0)->state().focused);
        fx.key(Qt::Key_Escape);
        QCOMPARE(table->focusChild(), nullptr);
        QVERIFY(!fx.cellAt(1, 0)->state().focused);
    }

    // Nothing of the cells exists until something asks for one, not even with the board and
    // its cursor used; and they go with the window.
    void cellsAreMadeOnlyWhenAskedFor()
    {
        QAccessible::Id id = 0;
        {
            Fixture fx;
            QCOMPARE(BoardAccessible::cellInterfaces(), 0);
            QCOMPARE(fx.table()->tableInterface()->rowCount(), 85);
            fx.key(Qt::Key_F6);
            fx.keys(Qt::Key_Right, 3);
            fx.f.Weganzeigen1->trigger();
            QCOMPARE(BoardAccessible::cellInterfaces(), 0);
            id = QAccessible::uniqueId(fx.cellAt(4, 4));
            QCOMPARE(BoardAccessible::cellInterfaces(), 1);
        }
        QCOMPARE(BoardAccessible::cellInterfaces(), 0);
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }

    // What crashes Qt 6.4's AT-SPI bridge: a null cell for any place it asks for, a focused
    // child without a current cell, and a cell kept by pointer after Qt deleted it.
    void bridgeNeverGetsANullOrDeletedCell()
    {
        Fixture fx;
        QAccessibleTableInterface* table = fx.table()->tableInterface();
        for (QAccessibleInterface* off : {table->cellAt(-3, 200), table->cellAt(85, 85)}) {
            QVERIFY(off && off->isValid());
            QVERIFY(off->tableCellInterface());
        }
        QCOMPARE(fx.table()->child(kCellCount), nullptr);
        QCOMPARE(fx.table()->child(-1), nullptr);
        QCOMPARE(fx.table()->focusChild(), nullptr);
        QAccessibleInterface* cell = fx.cellAt(7, 8);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
        QAccessibleInterface* again = fx.cellAt(7, 8);
        QVERIFY(again && again->isValid());
        QCOMPARE(again->text(QAccessible::Name), u"Weg, Zeile 8, Spalte 9"_s);
        QCOMPARE(QAccessible::accessibleInterface(QAccessible::uniqueId(again)), again);
    }

    // Any int may come over the bus as an index: only the board's own name anything.
    void indicesOffTheBoardNameNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("column");
        QTest::newRow("first") << 0 << u"Zeile 1"_s << u"Spalte 1"_s;
        QTest::newRow("last") << kRows - 1 << u"Zeile 85"_s << u"Spalte 85"_s;
        QTest::newRow("-1") << -1 << QString() << QString();
        QTest::newRow("85") << kRows << QString() << QString();
        QTest::newRow("7225") << kCellCount << QString() << QString();
        QTest::newRow("INT_MAX") << std::numeric_limits<int>::max() << QString() << QString();
        QTest::newRow("INT_MIN") << std::numeric_limits<int>::min() << QString() << QString();
    }
    void indicesOffTheBoardNameNothing()
    {
        QFETCH(int, index);
        QFETCH(QString, row);
        QFETCH(QString, column);
        Fixture fx;
        QAccessibleInterface* board = fx.table();
        QAccessibleTableInterface* table = board->tableInterface();
        QCOMPARE(table->rowDescription(index), row);
        QCOMPARE(table->columnDescription(index), column);
        const bool onBoard = !row.isEmpty();
        for (const auto& [r, c] : {std::pair{index, 0}, std::pair{0, index}, std::pair{index, index}}) {
            QAccessibleInterface* cell = table->cellAt(r, c);
            QVERIFY(cell && cell->tableCellInterface());
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            if (onBoard) {
                QCOMPARE(place->rowIndex(), r);
                QCOMPARE(place->columnIndex(), c);
                QCOMPARE(board->indexOfChild(cell), indexOf(r, c));
                QCOMPARE(cell->text(QAccessible::Name), u"Weg, "_s + QString::fromUtf8(placeText(indexOf(r, c))));
                continue;
            }
            QCOMPARE(cell->text(QAccessible::Name), QString());
            QCOMPARE(place->rowIndex(), -1);
            QCOMPARE(place->columnIndex(), -1);
            QCOMPARE(place->rowExtent(), 0);
            QCOMPARE(place->columnExtent(), 0);
            QCOMPARE(board->indexOfChild(cell), -1);
            QVERIFY(cell->rect().isEmpty());
            QVERIFY(!cell->state().focusable);
        }
        QCOMPARE(board->child(index) != nullptr, index >= 0 && index < kCellCount);
        QVERIFY(!table->isRowSelected(index));
        QVERIFY(!table->isColumnSelected(index));
        QVERIFY(!table->selectRow(index) && !table->selectColumn(index));
        QVERIFY(!table->unselectRow(index) && !table->unselectColumn(index));
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestWindowKeyboard)
#include "test_window_keyboard.moc"
