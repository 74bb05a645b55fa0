// Undo and redo: the history on its own, and the real window driven through real events,
// offscreen.
#include "CellRects.h"
#include "BoardView.h"
#include "History.h"
#include "StepRecorder.h"
#include "PaintCounter.h"
#include "ScriptedUi.h"
#include "TestBoards.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "ui_Unit1.h"

#include <QApplication>

#include <set>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;
using irrgarten::testing::ScriptedUi;
using irrgarten::testing::variedBoard;
using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t kEightMiB = 8u << 20;

/// The first way `got` differs from `want`, empty when it does not.
QString difference(const BoardState& want, const BoardState& got)
{
    for (int i = 0; i < kCellCount; ++i)
        if (want.kinds[std::size_t(i)] != got.kinds[std::size_t(i)])
            return u"cell %1 is %2, expected %3"_s.arg(i).arg(int(got.kinds[std::size_t(i)]))
                .arg(int(want.kinds[std::size_t(i)]));
    // The remembered indices are compared apart from the cells because a start or goal that was
    // painted over no longer shows in any cell's kind.
    if (want.start != got.start || want.goal != got.goal)
        return u"start %1 goal %2, expected %3 %4"_s.arg(got.start).arg(got.goal).arg(want.start).arg(want.goal);
    return {};
}

// A macro and not a function, because QVERIFY2 fails by returning from the function it stands in;
// inside a helper it would leave only the helper and the test would run on. The do-while makes it
// one statement, so it also works as the body of an unbraced if.
#define COMPARE_BOARD(want, got)                                                                  \
    do {                                                                                          \
        const QString d = difference(want, got);                                                  \
        QVERIFY2(d.isEmpty(), qPrintable(d));                                                     \
    } while (false)

/// A board with a start and a goal remembered, the start painted over.
Grid markedBoard()
{
    Grid grid = variedBoard();
    grid.markStart(100);
    grid.markGoal(200);
    // Comes after markStart, which would otherwise colour the cell as a start again. The result is
    // a board whose remembered start, 100, is a wall: a state that cell kinds alone cannot
    // describe.
    grid.setKind(100, CellKind::Wall);
    grid.takeChanges();
    return grid;
}

/// One shown, active window per test, with helpers that send input through the window system
/// (the pointer grab after a press, enter and leave are Qt's own) and keys to the window.
struct Fixture : testing::WindowFixture {
    // Ctrl+Z and its companions are shortcuts, and Qt matches those only in the active window, so
    // undo() and redo() would do nothing without this wait. A constructor cannot fail a test by
    // returning, hence qFatal.
    Fixture()
    {
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("window not active");
    }
    BoardState state() { return BoardState::of(form.grid()); }
    /// A point beside the board, in the empty group box: the pointer leaves the board.
    QPoint offTheBoard() const { return f.GroupBox3->mapTo(&form, QPoint(100, 100)); }

    void clickCell(int index)
    {
        // Moves first, as a real pointer would. In sweep mode this move can still paint as part of
        // an open sweep, before the click ends it.
        moveTo(cellCentre(index));
        press(cellCentre(index));
        release(cellCentre(index));
    }
    /// Moves the pointer over the cells, one after the other.
    void sweep(std::initializer_list<int> cells)
    {
        for (int cell : cells)
            moveTo(cellCentre(cell));
    }
    void undo() { QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void redoWithY() { QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier); }

    /// The first cell whose colour on the screen is not its kind's, once the window has painted.
    QString screenDifference()
    {
        QCoreApplication::processEvents();
        const QPoint topLeft = f.Board->mapTo(&form, QPoint(0, 0));
        const QImage image = form.screen()->grabWindow(form.winId(), topLeft.x(), topLeft.y(), kBoardWidth,
                                                       kBoardHeight).toImage();
        const qreal ratio = image.devicePixelRatio();
        for (int i = 0; i < kCellCount; ++i) {
            const QPoint p = unzoomedCellRect(i).center();
            const QColor shown = image.pixelColor(int(p.x() * ratio), int(p.y() * ratio));
            if (shown != BoardView::colorOf(form.grid().kind(i)))
                return u"screen: cell %1 shows %2"_s.arg(i).arg(shown.name());
        }
        return {};
    }
};

#define VERIFY_SCREEN(fx)                                                                         \
    do {                                                                                          \
        const QString d = (fx).screenDifference();                                                \
        QVERIFY2(d.isEmpty(), qPrintable(d));                                                     \
    } while (false)

enum class Action { ClickWall, ClickPathOverStart, ClickStart, ClickGoal, Sweep, SweepPath, Button1, Button2, Button3, Button4, Button5, Reset, Open };

} // namespace

// Specialises a Qt template, so it has to stand outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Action)

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTest puts 500 ms between a release and the next press; a longer desktop setting
        // would make two clicks on one cell a double-click.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
    }

    // ---- the history on its own ----

    void stepsRoundTrip_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("movesStart");
        QTest::newRow("start moved, no cell") << 0 << true;
        QTest::newRow("one cell") << 1 << false;
        QTest::newRow("903 cells, the most listed") << 903 << false;
        QTest::newRow("904 cells, stored whole") << 904 << false;
        QTest::newRow("3612 cells, stored whole") << 3612 << false;
        QTest::newRow("every cell and the start") << kCellCount << true;
    }
    void stepsRoundTrip()
    {
        QFETCH(int, cells);
        QFETCH(bool, movesStart);
        Grid grid = markedBoard();
        const BoardState before = BoardState::of(grid);
        History history;
        history.begin(grid, "Schritt");
        // Every kind to every other, spread over the board.
        for (int n = 0; n < cells; ++n) {
            const int i = int((std::int64_t{n} * 7919) % kCellCount);
            grid.setKind(i, static_cast<CellKind>((int(grid.kind(i)) + 1 + n % 3) % 4));
        }
        if (movesStart)
            grid.setStartIndex(4321);
        const BoardState after = BoardState::of(grid);
        QVERIFY(history.commit(grid));
        QCOMPARE(history.undoLabel(), std::string("Schritt"));
        // A few cells as a list of 4 bytes each, many as 4 bits for every cell: the list only
        // while it is the smaller, so that no step holds more than 3,613 bytes of cells.
        History bare;
        Grid moved = markedBoard();
        bare.begin(moved, "Schritt");
        moved.setStartIndex(4321);
        QVERIFY(bare.commit(moved));
        QCOMPARE(history.bytes(), bare.bytes() + (cells < 904 ? std::size_t(cells) * 4 : std::size_t(3613)));

        QVERIFY(history.undo(grid));
        COMPARE_BOARD(before, BoardState::of(grid));
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redoLabel(), std::string("Schritt"));
        QVERIFY(history.redo(grid));
        COMPARE_BOARD(after, BoardState::of(grid));
        QVERIFY(history.undo(grid));
        COMPARE_BOARD(before, BoardState::of(grid));
    }

    // Each label names its own step, however far undo has gone back.
    void labelsFollowUndoAndRedo()
    {
        Grid grid = markedBoard();
        History history;
        int cell = 1000;
        for (const char* label : {"erster", "zweiter", "dritter"}) {
            history.begin(grid, label);
            grid.setKind(cell, grid.kind(cell) == CellKind::Wall ? CellKind::Path : CellKind::Wall);
            ++cell;
            QVERIFY(history.commit(grid));
        }
        const auto labels = [&] { return std::pair{history.undoLabel(), history.redoLabel()}; };
        QCOMPARE(labels(), (std::pair<std::string, std::string>{"dritter", ""}));
        QVERIFY(history.undo(grid));
        QCOMPARE(labels(), (std::pair<std::string, std::string>{"zweiter", "dritter"}));
        QVERIFY(history.undo(grid));
        QCOMPARE(labels(), (std::pair<std::string, std::string>{"erster", "zweiter"}));
        QVERIFY(history.undo(grid));
        QCOMPARE(labels(), (std::pair<std::string, std::string>{"", "erster"}));
        QVERIFY(history.redo(grid));
        QCOMPARE(labels(), (std::pair<std::string, std::string>{"erster", "zweiter"}));
    }

    // The rule of a step without a window: nested work is one step, a sweep is one step per
    // kind of move, anything else ends it, and a step that failed halfway is kept.
    void recorderMakesOneStepPerAction()
    {
        using Work = StepRecorder::Work;
        Grid grid = markedBoard();
        StepRecorder steps;
        const auto paint = [&](Work work, int cell, const char* label = "") {
            steps.start(grid, work, label);
            grid.setKind(cell, grid.kind(cell) == CellKind::Wall ? CellKind::Path : CellKind::Wall);
            return steps.finish(grid);
        };
        // Work inside work: one step, named by the inner label.
        steps.start(grid, Work::Step, "außen");
        QVERIFY(!paint(Work::Step, 10, "innen"));
        QVERIFY(steps.busy());
        steps.endSweep(grid); // nothing while work runs
        QVERIFY(!paint(Work::Step, 11));
        QVERIFY(steps.history().openStepChanged(grid));
        QVERIFY(steps.finish(grid));
        QCOMPARE(steps.history().undoCount(), 1);
        QCOMPARE(steps.history().undoLabel(), std::string("innen"));
        // Three pointer moves are one sweep, open until something else; the menu undoes it whole.
        for (int cell : {20, 21, 22})
            QVERIFY(paint(Work::PointerMove, cell, "Dauerfärben (Mauer)"));
        StepRecorder::Menu menu = steps.menu(grid);
        QCOMPARE(steps.history().undoCount(), 1);
        QVERIFY(menu.canUndo && !menu.canRedo);
        QCOMPARE(menu.undoLabel, std::string("Dauerfärben (Mauer)"));
        // A key move is a sweep of its own; ending it closes it.
        QVERIFY(paint(Work::KeyMove, 30, "Tasten"));
        QCOMPARE(steps.history().undoCount(), 2);
        steps.endSweep(grid);
        QCOMPARE(steps.history().undoCount(), 3);
        QVERIFY(paint(Work::PointerMove, 40));
        QVERIFY(paint(Work::Step, 41, "Klick"));
        QCOMPARE(steps.history().undoCount(), 5);
        // Undo runs as no step; the menu then offers redo of what it took back.
        steps.start(grid, Work::None);
        QVERIFY(steps.history().undo(grid));
        QVERIFY(steps.finish(grid));
        menu = steps.menu(grid);
        QCOMPARE(steps.history().undoCount(), 4);
        QVERIFY(menu.canRedo);
        QCOMPARE(menu.redoLabel, std::string("Klick"));
    }

    void nothingChangedAddsNoStep()
    {
        Grid grid = markedBoard();
        History history;
        history.begin(grid);
        QVERIFY(!history.openStepChanged(grid));
        QVERIFY(!history.commit(grid));
        // Changed and changed back, start moved and moved back: nothing to take back.
        history.begin(grid);
        grid.setKind(5, CellKind::Goal);
        grid.setStartIndex(7);
        // The open step is judged by comparing with the board at begin(), not by whether anything
        // was written. So it counts as changed here, and no longer does once both values are put
        // back.
        QVERIFY(history.openStepChanged(grid));
        grid.setKind(5, markedBoard().kind(5));
        // 100 is the start that markedBoard() remembers, so the board is now exactly as at
        // begin().
        grid.setStartIndex(100);
        QVERIFY(!history.commit(grid));
        QVERIFY(!history.canUndo());
        // A commit that finds no change must not keep its copy of the board either, and undo and
        // redo with nothing to do report false.
        QCOMPARE(history.bytes(), std::size_t(0));
        QVERIFY(!history.undo(grid));
        QVERIFY(!history.redo(grid));
    }

    void newStepDropsWhatCouldBeRedone()
    {
        Grid grid;
        History history;
        for (int i : {1, 2, 3}) {
            history.begin(grid, std::to_string(i));
            grid.setKind(i, CellKind::Wall);
            history.commit(grid);
        }
        QVERIFY(history.undo(grid));
        QVERIFY(history.undo(grid));
        QCOMPARE(history.redoCount(), 2);
        // At this point step 1 can be undone, and 2 and 3 can be redone. Committing 4 drops those
        // two, which leaves 1 and 4.
        history.begin(grid, "4");
        grid.setKind(4, CellKind::Wall);
        history.commit(grid);
        QVERIFY(!history.canRedo());
        QCOMPARE(history.undoCount(), 2);
        QCOMPARE(history.undoLabel(), std::string("4"));
        QVERIFY(history.undo(grid));
        QVERIFY(history.undo(grid));
        QVERIFY(!history.canUndo());
        // Reaching the fresh board shows that 4 was recorded against the board after step 1, not
        // against one that still had cells 2 and 3.
        COMPARE_BOARD(BoardState::of(Grid{}), BoardState::of(grid));
    }

    // The mark names the board the history stands at: back at a step by undo, the same mark;
    // anywhere else, another, also once steps fall off the front or a new step replaces
    // what could be redone.
    void marksNameTheBoardTheHistoryStandsAt()
    {
        Grid grid;
        History history(2);
        const auto step = [&](int cell) {
            history.begin(grid);
            grid.setKind(cell, CellKind::Wall);
            QVERIFY(history.commit(grid));
        };
        const History::Mark fresh = history.mark();
        history.begin(grid);
        QVERIFY(!history.commit(grid));
        QCOMPARE(history.mark(), fresh); // nothing changed: no step, no new mark
        step(1);
        const History::Mark one = history.mark();
        QVERIFY(one != fresh);
        QVERIFY(history.undo(grid));
        QCOMPARE(history.mark(), fresh);
        QVERIFY(history.redo(grid));
        QCOMPARE(history.mark(), one);
        step(2);
        const History::Mark two = history.mark();
        step(3); // the limit drops the first step: undoing all leads to the board after it
        QVERIFY(history.undo(grid));
        QCOMPARE(history.mark(), two);
        QVERIFY(history.undo(grid));
        QVERIFY(!history.canUndo());
        QCOMPARE(history.mark(), one);
        step(4); // replaces the steps that could be redone
        const std::set<History::Mark> all{fresh, one, two, history.mark()};
        QCOMPARE(all.size(), std::size_t(4));
        QVERIFY(history.undo(grid));
        QCOMPARE(history.mark(), one);
    }

    // ---- the window ----

    void menuItemsAndTheirStates()
    {
        Fixture fx;
        QCOMPARE(fx.f.Rckgngig1->shortcuts(), QList<QKeySequence>{QKeySequence(u"Ctrl+Z"_s)});
        QCOMPARE(fx.f.Wiederholen1->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}));
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
        QVERIFY(!fx.f.Wiederholen1->isEnabled());
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        // Choosing a tool or a mode does not touch the board, so there is still nothing to undo.
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
        fx.clickCell(5);
        QVERIFY(fx.f.Rckgngig1->isEnabled());
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Mauer zeichnen"_s);
        QVERIFY(!fx.f.Wiederholen1->isEnabled());
        fx.f.Rckgngig1->trigger();
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig"_s);
        QVERIFY(fx.f.Wiederholen1->isEnabled());
        QCOMPARE(fx.f.Wiederholen1->text(), u"&Wiederholen: Mauer zeichnen"_s);
        // A sweep going on can be undone; what could be redone before it cannot, since the
        // sweep ends first and drops it.
        fx.mode(ModeSweep);
        // The sweep stays open, as the pointer is still on the board; the menu must already offer
        // it by name though it is not yet committed.
        fx.sweep({300, 301});
        QVERIFY(fx.f.Rckgngig1->isEnabled());
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Dauerfärben (Mauer)"_s);
        QVERIFY(!fx.f.Wiederholen1->isEnabled());
        fx.redoWithY();
        // The undone click on cell 5 must not come back: its step was given up when the sweep
        // changed the board.
        QCOMPARE(fx.form.grid().kind(5), CellKind::Path);
        fx.moveTo(fx.offTheBoard());
        // One step, not two: the sweep has taken the place of the undone click.
        QCOMPARE(fx.form.history().undoCount(), 1);
        QVERIFY(!fx.f.Wiederholen1->isEnabled());
        QCOMPARE(fx.f.Wiederholen1->text(), u"&Wiederholen"_s);
    }

    void undoAndRedoEachKindOfStep_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("step");
        QTest::newRow("click with Mauer") << Action::ClickWall << u"Mauer zeichnen"_s;
        QTest::newRow("click with Weg on the start") << Action::ClickPathOverStart << u"Weg zeichnen"_s;
        QTest::newRow("click with Start") << Action::ClickStart << u"Start setzen"_s;
        QTest::newRow("click with Ziel") << Action::ClickGoal << u"Ziel setzen"_s;
        QTest::newRow("sweep") << Action::Sweep << u"Dauerfärben (Mauer)"_s;
        QTest::newRow("sweep with Weg") << Action::SweepPath << u"Dauerfärben (Weg)"_s;
        QTest::newRow("Button1") << Action::Button1 << u"Start zufällig setzen"_s;
        QTest::newRow("Button2") << Action::Button2 << u"Ziel zufällig setzen"_s;
        QTest::newRow("Button3") << Action::Button3 << u"Mauern verstreuen"_s;
        QTest::newRow("Button4") << Action::Button4 << u"Öffnungen verstreuen"_s;
        QTest::newRow("Button5") << Action::Button5 << u"Mauerlinien ziehen"_s;
        QTest::newRow("zurücksetzen") << Action::Reset << u"zurücksetzen"_s;
        QTest::newRow("Öffnen") << Action::Open << u"Öffnen"_s;
    }
    void undoAndRedoEachKindOfStep()
    {
        QFETCH(Action, action);
        QFETCH(QString, step);
        QTemporaryDir dir;
        const QString map = dir.filePath(u"karte.map"_s);
        QVERIFY(testing::writeBytes(map, testing::mapBytes(markedBoard())));

        Fixture fx;
        // A board with walls, openings, a start and a goal, made by earlier steps.
        fx.f.TrackBar1->setValue(400);
        fx.f.TrackBar2->setValue(100);
        fx.f.TrackBar3->setValue(10);
        fx.f.TrackBar4->setValue(30);
        QTest::mouseClick(fx.f.Button3, Qt::LeftButton);
        QTest::mouseClick(fx.f.Button1, Qt::LeftButton);
        QTest::mouseClick(fx.f.Button2, Qt::LeftButton);
        const int earlier = fx.form.history().undoCount();
        QCOMPARE(earlier, 3);
        const int start = fx.form.grid().StartIndex();
        const int wall = [&] {
            for (int i = 0;; ++i)
                if (fx.form.grid().kind(i) == CellKind::Wall)
                    return i;
        }();
        const int path = fx.form.grid().kind(3000) == CellKind::Path ? 3000 : 3001;

        switch (action) {
        case Action::ClickWall:
        case Action::ClickPathOverStart:
        case Action::ClickStart:
        case Action::ClickGoal:
        case Action::Sweep:
        case Action::SweepPath:
            fx.tool(action == Action::ClickPathOverStart || action == Action::SweepPath ? ToolPath
                    : action == Action::ClickStart                                      ? ToolStart
                    : action == Action::ClickGoal                                       ? ToolGoal
                                                                                        : ToolWall);
            fx.mode(action == Action::Sweep || action == Action::SweepPath ? ModeSweep : ModeSingle);
            break;
        default:
            break;
        }
        const BoardState before = fx.state();
        const std::uint32_t random = fx.form.random().state;
        switch (action) {
        case Action::ClickWall: fx.clickCell(path); break;
        case Action::ClickPathOverStart: fx.clickCell(start); break;
        case Action::ClickStart:
        case Action::ClickGoal: fx.clickCell(wall); break;
        case Action::Sweep:
            fx.sweep({start, path, path + 1, path + 2, path + 87});
            fx.moveTo(fx.offTheBoard());
            break;
        case Action::SweepPath:
            fx.sweep({path, wall, start});
            fx.moveTo(fx.offTheBoard());
            break;
        case Action::Button1: QTest::mouseClick(fx.f.Button1, Qt::LeftButton); break;
        case Action::Button2: QTest::mouseClick(fx.f.Button2, Qt::LeftButton); break;
        case Action::Button3: QTest::mouseClick(fx.f.Button3, Qt::LeftButton); break;
        case Action::Button4: QTest::mouseClick(fx.f.Button4, Qt::LeftButton); break;
        case Action::Button5: QTest::mouseClick(fx.f.Button5, Qt::LeftButton); break;
        case Action::Reset: fx.f.zurcksetzen1->trigger(); break;
        case Action::Open:
            fx.ui.openAnswers << map;
            fx.f.ffnen1->trigger();
            break;
        }
        const BoardState after = fx.state();
        QVERIFY(difference(before, after) != QString());
        QCOMPARE(fx.form.history().undoCount(), earlier + 1);
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: "_s + step);
        const std::uint32_t randomAfter = fx.form.random().state;

        fx.undo();
        COMPARE_BOARD(before, fx.state());
        VERIFY_SCREEN(fx);
        QCOMPARE(fx.f.Wiederholen1->text(), u"&Wiederholen: "_s + step);
        fx.redo();
        COMPARE_BOARD(after, fx.state());
        VERIFY_SCREEN(fx);
        fx.undo();
        COMPARE_BOARD(before, fx.state());
        fx.redoWithY();
        COMPARE_BOARD(after, fx.state());
        VERIFY_SCREEN(fx);
        // The earlier steps are still there, each undone in turn.
        for (int n = 0; n <= earlier; ++n)
            fx.undo();
        COMPARE_BOARD(BoardState::of(Grid{}), fx.state());
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
        // The random source goes on; the files and the remembered name are left alone.
        QCOMPARE(fx.form.random().state, randomAfter);
        QVERIFY(action < Action::Button1 || action > Action::Button5 || randomAfter != random);
        QCOMPARE(fx.form.fileCommands().CurrentFileName(), QString());
        QCOMPARE(testing::fileBytes(map), testing::mapBytes(markedBoard()));
        QVERIFY(fx.ui.errors().isEmpty());
    }

    // The start and the goal remembered come back too, also where they were painted over.
    void rememberedStartAndGoalComeBack_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("start") << int(ToolStart);
        QTest::newRow("goal") << int(ToolGoal);
    }
    void rememberedStartAndGoalComeBack()
    {
        QFETCH(int, tool);
        const auto remembered = [tool](const Grid& g) { return tool == ToolStart ? g.StartIndex() : g.GoalIndex(); };
        const CellKind marked = tool == ToolStart ? CellKind::Start : CellKind::Goal;
        Fixture fx;
        const int a = 1000, b = 2000;
        fx.tool(tool);
        fx.clickCell(a);
        fx.tool(ToolWall);
        fx.clickCell(a); // painted over: still remembered
        fx.tool(tool);
        fx.clickCell(b); // the old cell becomes a path
        QCOMPARE(fx.form.grid().kind(a), CellKind::Path);
        QCOMPARE(remembered(fx.form.grid()), b);

        // Brings back a state that the cells cannot tell: `a` is a wall again and yet the
        // remembered start or goal. The step must therefore carry the index as well as the kinds.
        fx.undo();
        QCOMPARE(fx.form.grid().kind(a), CellKind::Wall);
        QCOMPARE(fx.form.grid().kind(b), CellKind::Path);
        QCOMPARE(remembered(fx.form.grid()), a);
        fx.undo();
        QCOMPARE(fx.form.grid().kind(a), marked);
        QCOMPARE(remembered(fx.form.grid()), a);
        fx.undo();
        COMPARE_BOARD(BoardState::of(Grid{}), fx.state());
        fx.redo();
        fx.redo();
        fx.redo();
        QCOMPARE(fx.form.grid().kind(a), CellKind::Path);
        QCOMPARE(fx.form.grid().kind(b), marked);
        QCOMPARE(remembered(fx.form.grid()), b);
        VERIFY_SCREEN(fx);

        // A reset keeps the indices and its undo brings the cells back; marking the remembered
        // cell again after it is the case that keeps the index.
        fx.f.zurcksetzen1->trigger();
        // The remembered index is already b, so this click changes only the cell's kind. It must
        // still be a step, which the first undo below takes back alone; the second takes back the
        // reset.
        fx.clickCell(b);
        QCOMPARE(remembered(fx.form.grid()), b);
        fx.undo();
        QCOMPARE(fx.form.grid().kind(b), CellKind::Path);
        fx.undo();
        QCOMPARE(fx.form.grid().kind(b), marked);
        QCOMPARE(remembered(fx.form.grid()), b);
    }

    // One sweep is one step, however many cells it paints; what ends it starts the next.
    void sweepEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("stepsOfItsOwn");
        QTest::newRow("pointer leaves the board") << u"leave"_s << 0;
        QTest::newRow("click on a cell") << u"click"_s << 0;
        QTest::newRow("slider moved by a key") << u"key"_s << 0;
        QTest::newRow("tool changed") << u"tool"_s << 0;
        QTest::newRow("mode changed") << u"mode"_s << 0;
        // The button sets a random start, which is a step besides the sweep it ends. The other
        // endings leave the board as it is; the click falls on cell 938, which the sweep has
        // already made a wall.
        QTest::newRow("Button1") << u"button"_s << 1;
        QTest::newRow("menu command") << u"menu"_s << 0;
    }
    void sweepEnds()
    {
        QFETCH(QString, end);
        QFETCH(int, stepsOfItsOwn);
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSweep);
        const BoardState empty = fx.state();
        fx.sweep({850, 851, 852, 853, 938});
        // An open sweep is not counted until something ends it.
        QCOMPARE(fx.form.history().undoCount(), 0);
        const BoardState first = fx.state();
        if (end == u"leave") {
            fx.moveTo(fx.offTheBoard());
        } else if (end == u"click") {
            fx.press(fx.cellCentre(938));
            fx.release(fx.cellCentre(938));
        } else if (end == u"key") {
            QTest::keyClick(fx.f.TrackBar1, Qt::Key_Right);
        } else if (end == u"tool") {
            // Switched away and back, so that the next sweep again paints walls.
            fx.tool(ToolPath);
            fx.tool(ToolWall);
        } else if (end == u"mode") {
            fx.mode(ModeSingle);
            fx.mode(ModeSweep);
        } else if (end == u"button") {
            QTest::mouseClick(fx.f.Button1, Qt::LeftButton);
        } else if (end == u"menu") {
            fx.f.Speichern1->trigger(); // the dialog is cancelled
            fx.ui.takeLog();
        }
        const BoardState between = fx.state();
        // A row well away from the first sweep, so these cells are still paths and the second
        // sweep has something to change.
        fx.sweep({1700, 1701, 1702});
        fx.moveTo(fx.offTheBoard());
        // Two sweeps and whatever the ending added: with Button1 that is three steps, undone below
        // in reverse order through `between` and `first` to the empty board.
        QCOMPARE(fx.form.history().undoCount(), 2 + stepsOfItsOwn);
        fx.undo();
        COMPARE_BOARD(between, fx.state());
        for (int n = 0; n < stepsOfItsOwn; ++n)
            fx.undo();
        COMPARE_BOARD(first, fx.state());
        fx.undo();
        COMPARE_BOARD(empty, fx.state());
        VERIFY_SCREEN(fx);
    }

    // Moves while a button is held after pressing on a cell belong to the sweep; a release that
    // is no click runs nothing, so the sweep goes on after it.
    void heldMovesKeepTheSweep()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSweep);
        fx.sweep({10, 11, 12});
        fx.press(fx.cellCentre(12));
        fx.moveTo(fx.cellCentre(13)); // paints 12, the pressed cell
        // While the button is held, moves go to the cell that was pressed, so 13 and 5000 stay
        // paths. The walls are 10, 11, 12, 5001 and 5002, which makes the five counted below.
        fx.moveTo(fx.cellCentre(5000));
        fx.release(fx.cellCentre(5000));
        fx.sweep({5001, 5002});
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 5);
        fx.undo(); // ends the sweep and takes it back whole
        COMPARE_BOARD(BoardState::of(Grid{}), fx.state());
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
        fx.redo();
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 5);
        QCOMPARE(fx.form.grid().kind(5002), CellKind::Wall);
        // A sweep over cells it does not change is no step.
        fx.sweep({10, 11});
        fx.moveTo(fx.offTheBoard());
        QCOMPARE(fx.form.history().undoCount(), 1);
    }

    void newChangeDropsWhatCouldBeRedone()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(1);
        fx.clickCell(2);
        fx.undo();
        QVERIFY(fx.f.Wiederholen1->isEnabled());
        fx.clickCell(3);
        QVERIFY(!fx.f.Wiederholen1->isEnabled());
        // Cell 2 was undone before cell 3 was clicked, so neither key may bring it back.
        fx.redo();
        fx.redoWithY();
        QCOMPARE(fx.form.grid().kind(2), CellKind::Path);
        fx.undo();
        QCOMPARE(fx.form.grid().kind(3), CellKind::Path);
        QCOMPARE(fx.form.grid().kind(1), CellKind::Wall);
        fx.undo();
        COMPARE_BOARD(BoardState::of(Grid{}), fx.state());
    }

    // Undoing a step repaints just the cells it changes back.
    void undoRepaintsOnlyWhatChanged()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(indexOf(3, 4));
        QCoreApplication::processEvents();
        PaintCounter spy(fx.f.Board);
        fx.undo();
        QTRY_COMPARE(spy.paints, 1);
        QCOMPARE(spy.region, QRegion(unzoomedCellRect(indexOf(3, 4))));
        spy.clear();
        fx.redo();
        QTRY_COMPARE(spy.paints, 1);
        QCOMPARE(spy.region, QRegion(unzoomedCellRect(indexOf(3, 4))));
    }

    // Any guarded work is one step, however it changes the board, also nested, named and
    // failing halfway: what new commands rely on.
    void guardedWorkIsOneStep()
    {
        Fixture fx;
        fx.form.guarded([&] {
            for (int i = 0; i < kCellCount; i += 2)
                fx.form.grid().setKind(i, CellKind::Wall);
            fx.form.guarded([&] { fx.form.grid().setStartIndex(17); });
            // Comes after the nested call, so the end of the inner work must not close the outer
            // step; if it did, this change would fall into a second one.
            fx.form.grid().setGoalIndex(18);
            fx.form.nameStep(u"Irrgarten erzeugen"_s);
        });
        QCOMPARE(fx.form.history().undoCount(), 1);
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Irrgarten erzeugen"_s);
        const BoardState made = fx.state();
        fx.form.guarded([&] {
            fx.form.grid().setKind(1, CellKind::Goal);
            // The exception ends in the error box and not in the caller. The cell set before it
            // stays changed, and must still become a step so that it can be undone.
            throw std::runtime_error("kaputt");
        }, u"A & B"_s);
        QCOMPARE(fx.ui.errors(), QStringList{u"kaputt"_s});
        // In a menu text a single & marks the shortcut letter, so one in a step's name has to be
        // doubled to be shown.
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: A && B"_s);
        fx.undo();
        COMPARE_BOARD(made, fx.state());
        fx.undo();
        COMPARE_BOARD(BoardState::of(Grid{}), fx.state());
        VERIFY_SCREEN(fx);
    }

    // At least the last 1,000 steps are kept, the oldest dropped beyond that.
    void keepsTheLastThousandSteps()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        constexpr int kClicks = History::kDefaultLimit + 3;
        for (int i = 0; i < kClicks; ++i)
            fx.clickCell(i);
        // Three clicks more than the limit: the steps of cells 0, 1 and 2 are dropped, so their
        // walls can no longer be undone and remain below.
        QCOMPARE(fx.form.history().undoCount(), History::kDefaultLimit);
        // The last three of these undos find nothing left and must do nothing; the redo loop below
        // runs past its end in the same way.
        for (int i = 0; i < kClicks; ++i)
            fx.undo();
        for (int i = 0; i < kClicks; ++i)
            QCOMPARE(fx.form.grid().kind(i), i < 3 ? CellKind::Wall : CellKind::Path);
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
        for (int i = 0; i < kClicks; ++i)
            fx.redoWithY();
        QCOMPARE(fx.form.grid().count(CellKind::Wall), kClicks);
    }

    // 1,000 steps that each change most of the board stay within 8 MiB together.
    void wholeBoardStepsStayWithinTheBound()
    {
        QTemporaryDir dir;
        const QString map = dir.filePath(u"karte.map"_s);
        QVERIFY(testing::writeBytes(map, testing::mapBytes(markedBoard())));
        Fixture fx;
        fx.f.TrackBar1->setValue(1000);
        for (int n = 0; n < History::kDefaultLimit + 10; ++n) {
            // Three rounds make four steps: scatter, reset, open, reset. None of them meets a
            // board that it would leave unchanged, so none is lost as an empty step.
            switch (n % 3) {
            case 0: QTest::mouseClick(fx.f.Button3, Qt::LeftButton); break;
            case 1: fx.f.zurcksetzen1->trigger(); break;
            default:
                fx.ui.openAnswers << map;
                fx.f.ffnen1->trigger();
                fx.f.zurcksetzen1->trigger();
                break;
            }
        }
        QVERIFY(fx.ui.errors().isEmpty());
        QCOMPARE(fx.form.history().undoCount(), History::kDefaultLimit);
        const std::size_t bytes = fx.form.history().bytes();
        qInfo("1,000 whole-board steps: %zu bytes", bytes);
        // A board stored at 4 bits a cell takes 3,613 bytes, so 1,000 steps need about 3.6 million
        // of the 8,388,608 allowed. Lists of 4 bytes a cell could reach 28,900 bytes for a single
        // step.
        QVERIFY2(bytes <= kEightMiB, qPrintable(QString::number(bytes)));
        // Dropping the oldest steps gave their memory back in the count.
        for (int n = 0; n < History::kDefaultLimit; ++n)
            fx.undo();
        // The oldest steps are gone, so undoing does not end at the empty board. The tool is
        // chosen against what cell 0 now holds, so that the click really changes it.
        fx.tool(fx.form.grid().kind(0) == CellKind::Wall ? ToolPath : ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(0);
        QCOMPARE(fx.form.history().undoCount(), 1);
        // The click drops the undone steps, and their bytes must leave the count as well: one
        // cell's step is all that may remain.
        QVERIFY(fx.form.history().bytes() < 1024);
    }

    // A long seeded run of actions with undo and redo between them; after each undo and redo
    // the board must be exactly the one recorded after the step it returns to.
    void randomSessionReturnsToTheRecordedBoards()
    {
        QTemporaryDir dir;
        // The third file is never written, so choosing it makes the open command fail; the session
        // must survive that too.
        const QString maps[] = {dir.filePath(u"a.map"_s), dir.filePath(u"b.map"_s), dir.filePath(u"fehlt.map"_s)};
        QVERIFY(testing::writeBytes(maps[0], testing::mapBytes(markedBoard())));
        Grid walls;
        for (int i = 0; i < kCellCount; ++i)
            walls.setKind(i, i % 5 ? CellKind::Wall : CellKind::Path);
        walls.setKind(77, CellKind::Goal);
        QVERIFY(testing::writeBytes(maps[1], testing::mapBytes(walls)));

        Fixture fx;
        // A fixed seed and a plain remainder give the same run everywhere; the standard library's
        // distributions may differ between implementations.
        std::mt19937 rng(0x0BAC4);
        const auto below = [&rng](int n) { return int(rng() % std::uint32_t(n)); };
        // The model of the history: boards[at] is the present board, the `at` boards before it can
        // be reached by undo and those after it by redo. The first entry is the board before any
        // step.
        std::vector<BoardState> boards{fx.state()};
        std::size_t at = 0;      // the board of the step undo would go back from
        bool sweeping = false;   // a sweep is open: its moves may have changed the board
        int undos = 0, redos = 0;
        QStringList trail;

        // What a command does to the history before it runs: it ends a sweep.
        const auto endSweep = [&](const BoardState& now) {
            // Mirrors a commit. A changed board cuts off what could be redone and is added at the
            // end; an unchanged one leaves the list, and with it the redo steps, as it was.
            if (sweeping && now != boards[at]) {
                boards.resize(at + 1);
                boards.push_back(now);
                // A limit of n steps needs n + 1 boards, the oldest being the one that the last
                // undo returns to.
                if (boards.size() > std::size_t(History::kDefaultLimit) + 1)
                    boards.erase(boards.begin());
                at = boards.size() - 1;
            }
            sweeping = false;
        };
        const auto afterStep = [&] {
            sweeping = true; // the same rule: a changed board becomes a step
            endSweep(fx.state());
        };
        const auto check = [&](int n) -> QString {
            // With a sweep open the board may rightly differ from the last recorded one, so the
            // cells are compared only when none is.
            if (QString d = difference(boards[at], fx.state()); !sweeping && !d.isEmpty())
                return d;
            // An open sweep that has changed something can be undone at once and shuts off redo,
            // even though it is not yet in the history's own counts. Those counts are therefore
            // compared only without a sweep.
            const bool changed = sweeping && fx.state() != boards[at];
            if (fx.f.Rckgngig1->isEnabled() != (at > 0 || changed) || fx.f.Wiederholen1->isEnabled() != (!changed && at + 1 < boards.size()))
                return u"menu states %1 %2 at %3 of %4"_s.arg(fx.f.Rckgngig1->isEnabled()).arg(fx.f.Wiederholen1->isEnabled())
                    .arg(at).arg(boards.size());
            if (!sweeping && (fx.form.history().undoCount() != int(at) || fx.form.history().redoCount() != int(boards.size() - 1 - at)))
                return u"history of %1 + %2 steps, expected %3 + %4"_s.arg(fx.form.history().undoCount())
                    .arg(fx.form.history().redoCount()).arg(at).arg(boards.size() - 1 - at);
            Q_UNUSED(n);
            return {};
        };

        int cell = 0;
        QPushButton* buttons[] = {fx.f.Button1, fx.f.Button2, fx.f.Button3, fx.f.Button4, fx.f.Button5};
        QSlider* sliders[] = {fx.f.TrackBar1, fx.f.TrackBar2, fx.f.TrackBar3, fx.f.TrackBar4};
        for (int n = 0; n < 10000; ++n) {
            const int r = below(100);
            QString what;
            if (r < 10 || (r >= 62 && r < 68)) // the pointer goes to the control: off the board
                fx.moveTo(fx.offTheBoard());
            if (r < 6) {
                // The model is brought up to date before the command runs: the board at this
                // moment is what the open sweep leaves behind, and afterwards it could not be told
                // apart from the command's own change.
                endSweep(fx.state());
                const int t = below(4);
                fx.tool(t);
                what = u"tool %1"_s.arg(t);
            } else if (r < 10) {
                endSweep(fx.state());
                const int m = below(3) ? ModeSweep : ModeSingle;
                fx.mode(m);
                what = u"mode %1"_s.arg(m);
            } else if (r < 24) {
                // The move onto the cell may still belong to a sweep; the click ends it.
                cell = below(kCellCount);
                fx.moveTo(fx.cellCentre(cell));
                // Set without asking for the mode: in single mode the move has changed nothing,
                // and endSweep then adds no board.
                sweeping = true;
                endSweep(fx.state());
                fx.clickCell(cell);
                afterStep();
                what = u"click %1"_s.arg(cell);
            } else if (r < 44) {
                // A walk over neighbouring cells; now and then off the board at its end.
                const int steps = 1 + below(12);
                for (int k = 0; k < steps; ++k) {
                    // One row and one column at most in any direction. A column step past the end
                    // of a row lands in the next one, and the clamp keeps the index on the board.
                    cell = std::clamp(cell + (below(3) - 1) + kColumns * (below(3) - 1), 0, kCellCount - 1);
                    fx.moveTo(fx.cellCentre(cell));
                }
                sweeping = true;
                what = u"sweep to %1"_s.arg(cell);
                if (below(3) == 0) {
                    fx.moveTo(fx.offTheBoard());
                    endSweep(fx.state());
                    what += u" and off"_s;
                }
            } else if (r < 50) {
                // Pressed on a cell, moved held, released elsewhere or, as a click, on it.
                fx.moveTo(fx.cellCentre(cell));
                fx.press(fx.cellCentre(cell));
                sweeping = true;
                // One time in four the button is released where it was pressed, which is a click.
                // A random target can also hit the same cell, so the code below compares the cells
                // and does not rely on this choice.
                const int to = below(4) ? below(kCellCount) : cell;
                fx.moveTo(fx.cellCentre(to));
                // A click first closes the sweep that the held moves belong to and then makes its
                // own step, so the model closes it before the release and looks for the click's
                // step after it.
                if (to == cell)
                    endSweep(fx.state());
                fx.release(fx.cellCentre(to));
                if (to == cell)
                    afterStep();
                what = u"drag from %1 to %2"_s.arg(cell).arg(to);
                cell = to;
            } else if (r < 62) {
                endSweep(fx.state());
                const int b = below(5);
                QTest::mouseClick(buttons[b], Qt::LeftButton);
                afterStep();
                what = u"Button%1"_s.arg(b + 1);
            } else if (r < 68) {
                endSweep(fx.state());
                QSlider* slider = sliders[below(4)];
                slider->setValue(below(slider->maximum() + 1));
                what = u"slider"_s;
            } else if (r < 70) {
                endSweep(fx.state());
                fx.f.zurcksetzen1->trigger();
                afterStep();
                what = u"reset"_s;
            } else if (r < 72) {
                endSweep(fx.state());
                // Assigned, not appended, so just one answer is waiting, whatever earlier rounds
                // left.
                fx.ui.openAnswers = {maps[below(3)]};
                fx.f.ffnen1->trigger();
                fx.ui.takeLog();
                afterStep();
                what = u"open"_s;
            } else if (r < 88) {
                // An open sweep that changed the board becomes a step here, and that is the step
                // then undone: `at` goes up by one and back down again.
                endSweep(fx.state());
                if (below(2))
                    fx.undo();
                else
                    fx.f.Rckgngig1->trigger();
                if (at > 0)
                    --at;
                ++undos;
                what = u"undo"_s;
            } else {
                // A greyed menu item cannot be chosen; a key still ends a sweep.
                const int way = below(3);
                if (way < 2 || fx.f.Wiederholen1->isEnabled()) {
                    endSweep(fx.state());
                    // If endSweep has just added a board, that one is the last and there is
                    // nothing to redo, so `at` stays.
                    if (at + 1 < boards.size())
                        ++at;
                }
                switch (way) {
                case 0: fx.redo(); break;
                case 1: fx.redoWithY(); break;
                default: fx.f.Wiederholen1->trigger(); break;
                }
                ++redos;
                what = u"redo"_s;
            }
            // Keeps a line for every action; a failure prints the last twelve, enough to see what
            // led up to it.
            trail << u"%1 %2: %3 + %4"_s.arg(n).arg(what).arg(fx.form.history().undoCount()).arg(fx.form.history().redoCount());
            // The texts go in through one arg() call because inserted text is then not searched
            // for place markers again.
            if (const QString problem = check(n); !problem.isEmpty())
                QFAIL(qPrintable(u"after action %1 (%2): %3\n%4"_s.arg(n).arg(what, problem, trail.mid(trail.size() - 12).join(u'\n'))));
            if (what == u"undo" || what == u"redo") {
                const QString d = fx.screenDifference();
                QVERIFY2(d.isEmpty(), qPrintable(u"after action %1 (%2): %3"_s.arg(n).arg(what, d)));
            }
        }
        // With 16 and 12 of 100 draws, about 1,600 undos and 1,200 redos are to be expected. The
        // limits catch a change to the ranges above that would leave the session testing little.
        QVERIFY(undos > 500 && redos > 300);
        QVERIFY(boards.size() > 200);
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
