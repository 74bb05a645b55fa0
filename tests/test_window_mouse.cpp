// Painting the board with the mouse through real events, offscreen, and the random tools'
// buttons and sliders.
#include "CellRects.h"
#include "BoardView.h"
#include "Shell.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "PaintCounter.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;
using namespace Qt::StringLiterals;

using Fixture = irrgarten::testing::WindowFixture;

// Registers CellKind with Qt's meta-type system, through which addColumn and QFETCH hand over the
// values of a data row. The macro stands outside any namespace, so the type's name is qualified.
Q_DECLARE_METATYPE(irrgarten::CellKind)

class TestWindowMouse : public QObject {
    Q_OBJECT

private slots:
    // Checks the click three ways: the kind in the grid, the region the board repaints, and the
    // colours then shown for the cell and its right-hand neighbour.
    void singleClickPaintsAndRepaintsOnlyThatCell()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        // Delivers what choosing the tool and mode left pending before the counter is attached, so
        // that a leftover paint is not counted as the click's.
        QCoreApplication::processEvents();
        PaintCounter spy(fx.f.Board);
        fx.clickCell(indexOf(3, 4));
        QCOMPARE(fx.form.grid().kind(indexOf(3, 4)), CellKind::Wall);
        // The grid changes during the click, but a widget's paint event may come later from the
        // event loop, so this comparison waits.
        QTRY_COMPARE(spy.paints, 1);
        // The regions must be equal, so a repaint that also takes in a neighbouring cell fails
        // here even though it counts as one paint.
        QCOMPARE(spy.region, QRegion(unzoomedCellRect(indexOf(3, 4))));
        QCOMPARE(fx.shown(indexOf(3, 4)), BoardView::colorOf(CellKind::Wall));
        QCOMPARE(fx.shown(indexOf(3, 5)), BoardView::colorOf(CellKind::Path));
    }

    // In ModeSingle it is the release that decides: only the cell under both press and release is
    // painted, whatever the pointer did in between.
    void clickNeedsPressAndReleaseOnTheSameCell()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.press(fx.cellCentre(10));
        fx.moveTo(fx.cellCentre(11));
        fx.release(fx.cellCentre(11));
        // A count over the whole grid covers both the pressed cell 10 and the released cell 11.
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        // The right button clicks nothing.
        fx.press(fx.cellCentre(12), Qt::RightButton);
        fx.release(fx.cellCentre(12), Qt::RightButton);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        // Pressed and released on one cell, with a wander off the board in between: a click.
        fx.press(fx.cellCentre(13));
        fx.moveTo(fx.inWindow(fx.f.GroupBox2, {5, 5}));
        fx.release(fx.cellCentre(13));
        QCOMPARE(fx.form.grid().kind(13), CellKind::Wall);
    }

    void secondPressOfADoubleClickIsNoClick()
    {
        Fixture fx;
        fx.tool(ToolPath);
        fx.mode(ModeSingle);
        const QPoint p = fx.cellCentre(50);
        QSignalSpy clicks(fx.f.Board, &BoardView::cellClicked);
        QTest::mouseDClick(fx.window(), Qt::LeftButton, {}, p); // press, release, double-click, release
        // Two presses and two releases on cell 50 give one cellClicked, carrying the cell's index
        // as its argument.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 50);
        // Paint the cell a wall with the first click; the double-click's own press must not
        // bring the path back.
        fx.tool(ToolWall);
        fx.press(p);
        fx.release(p);
        fx.tool(ToolPath);
        // Sent straight to the board, so the position is in the board's own coordinates, unlike
        // the window position p. With the path tool chosen and the cell a wall, a click counted by
        // mistake would show as a changed kind.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, unzoomedCellRect(50).center(), fx.f.Board->mapToGlobal(unzoomedCellRect(50).center()),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(fx.f.Board, &dbl);
        // The changed button is still the left one, but the set of held buttons is empty, as Qt
        // reports it once the button is up.
        QMouseEvent up(QEvent::MouseButtonRelease, unzoomedCellRect(50).center(), fx.f.Board->mapToGlobal(unzoomedCellRect(50).center()),
                       Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(fx.f.Board, &up);
        QCOMPARE(fx.form.grid().kind(50), CellKind::Wall);
    }

    // In ModeSweep moving alone paints; no button is pressed here. The start and goal lie in the
    // swept row, at columns 12 and 14, to show what happens to marks that are painted over.
    void sweepPaintsEveryCellTheMoveReaches()
    {
        Fixture fx;
        fx.form.grid().markStart(indexOf(10, 12));
        fx.form.grid().markGoal(indexOf(10, 14));
        // The marks were set directly on the grid, so the board is told to refresh by hand.
        fx.f.Board->refresh();
        fx.mode(ModeSweep);
        fx.tool(ToolWall);
        for (int c = 10; c < 20; ++c)
            fx.moveTo(fx.cellCentre(indexOf(10, c)));
        for (int c = 10; c < 20; ++c) {
            QCOMPARE(fx.form.grid().kind(indexOf(10, c)), CellKind::Wall);
            QTRY_COMPARE(fx.shown(indexOf(10, c)), BoardView::colorOf(CellKind::Wall));
        }
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 10);
        // The marked cells are walls now, yet both indices still name them: a start or goal index
        // does not promise a cell of that kind.
        QCOMPARE(fx.form.grid().StartIndex(), indexOf(10, 12));
        QCOMPARE(fx.form.grid().GoalIndex(), indexOf(10, 14));
    }

    // A held left button ties the moves to the pressed cell until release, even in ModeSweep.
    void dragWithButtonHeldPaintsOnlyThePressedCell()
    {
        Fixture fx;
        fx.mode(ModeSweep);
        fx.tool(ToolWall);
        const int first = indexOf(20, 20);
        // Parks the pointer off the board first, so the press on the cell is not preceded by a
        // move across other cells.
        fx.moveTo(fx.inWindow(fx.f.GroupBox2, {3, 3}));
        fx.press(fx.cellCentre(first));
        for (int c = 21; c < 30; ++c)
            fx.moveTo(fx.cellCentre(indexOf(20, c)));
        fx.moveTo(fx.inWindow(fx.f.GroupBox2, {3, 3}));
        // The moves crossed columns 21 to 29 and left the board, and still only the pressed cell
        // at column 20 is a wall.
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        QCOMPARE(fx.form.grid().kind(first), CellKind::Wall);
        fx.release(fx.inWindow(fx.f.GroupBox2, {3, 3}));

        // A press outside the cells (the board's group box margin) holds moves for no cell.
        fx.press(fx.inWindow(fx.f.GroupBox1, {5, 5}));
        for (int c = 0; c < 10; ++c)
            fx.moveTo(fx.cellCentre(indexOf(40, c)));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        fx.release(fx.cellCentre(indexOf(40, 9)));
        // Released, the moves paint again.
        fx.moveTo(fx.cellCentre(indexOf(41, 0)));
        QCOMPARE(fx.form.grid().kind(indexOf(41, 0)), CellKind::Wall);
    }

    // A right click while the left button holds the pressed cell: the left button still holds
    // it. The pointer waits on the cell before any mode is chosen, so only moves that belong to
    // the pressed cell can paint it.
    void releasingOneOfTwoButtonsKeepsTheCapture()
    {
        Fixture fx;
        const int pressed = indexOf(30, 30);
        fx.moveTo(fx.cellCentre(pressed));
        // The tool and mode are checked in code, not by mouse, so the pointer stays on the cell
        // and choosing them sends no move.
        fx.f.RadioGroup2Item1->setChecked(true);
        fx.f.RadioGroup1Item1->setChecked(true);
        fx.press(fx.cellCentre(pressed));
        fx.press(fx.cellCentre(pressed), Qt::RightButton);
        fx.release(fx.cellCentre(pressed), Qt::RightButton);
        // Still a path: in ModeSweep neither the presses nor the right button's release paint;
        // that takes a move.
        QCOMPARE(fx.form.grid().kind(pressed), CellKind::Path);
        // These moves run along row 31, columns 31 to 35, and never touch the pressed cell (30,
        // 30). It becomes the only wall, so the moves were credited to it and not to the cells
        // under the pointer.
        for (int c = 31; c < 36; ++c)
            fx.moveTo(fx.cellCentre(indexOf(31, c)));
        QCOMPARE(fx.form.grid().kind(pressed), CellKind::Wall);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        fx.release(fx.cellCentre(indexOf(31, 35)));
    }

    void rightClickDuringALeftHoldKeepsTheClick()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        const int cell = indexOf(12, 60);
        fx.press(fx.cellCentre(cell));
        fx.press(fx.cellCentre(cell), Qt::RightButton);
        fx.release(fx.cellCentre(cell), Qt::RightButton);
        // The right button's release must not complete the click that the left button began; the
        // wall comes only with the left release.
        QCOMPARE(fx.form.grid().kind(cell), CellKind::Path);
        fx.release(fx.cellCentre(cell));
        QCOMPARE(fx.form.grid().kind(cell), CellKind::Wall);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
    }

    void placingStartAndGoalByClicks()
    {
        Fixture fx;
        Grid& grid = fx.form.grid();
        // No mode is chosen here, because picking the goal tool switches to ModeSingle, and that
        // mode stays when the wall tool follows.
        fx.tool(ToolGoal);
        fx.clickCell(30);
        fx.tool(ToolWall);
        fx.clickCell(40);
        fx.tool(ToolStart);
        fx.clickCell(20);
        fx.clickCell(30); // the goal: nothing happens
        QCOMPARE(grid.kind(30), CellKind::Goal);
        // The refused click also leaves the old start at 20, so nothing was cleared before the
        // goal was noticed.
        QCOMPARE(grid.StartIndex(), 20);
        fx.clickCell(40); // a wall becomes the start, the old start a path
        QCOMPARE(grid.kind(40), CellKind::Start);
        QCOMPARE(grid.kind(20), CellKind::Path);
        QCOMPARE(grid.StartIndex(), 40);
        QTRY_COMPARE(fx.shown(40), BoardView::colorOf(CellKind::Start));
        QCOMPARE(fx.shown(20), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.shown(30), BoardView::colorOf(CellKind::Goal));
    }

    // The start and goal tools force ModeSingle and disable the mode group. Leaving them enables
    // the group again but does not bring back the earlier ModeSweep.
    void placingToolsLockTheMode()
    {
        Fixture fx;
        fx.mode(ModeSweep);
        fx.tool(ToolGoal);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.mode(ModeSweep); // greyed out: the click does not get through
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        fx.tool(ToolStart);
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.tool(ToolPath);
        QVERIFY(fx.f.RadioGroup2->isEnabled());
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        fx.mode(ModeSweep);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSweep));
    }

    void resetAndRandomButtons()
    {
        Fixture fx;
        // The order of the two presses matters: the start takes the generator's first draw, 0, and
        // the goal its second, 226.
        QTest::mouseClick(fx.f.Button1, Qt::LeftButton);
        QTest::mouseClick(fx.f.Button2, Qt::LeftButton);
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), 226);
        QTRY_COMPARE(fx.shown(226), BoardView::colorOf(CellKind::Goal));
        fx.f.TrackBar1->setValue(1000);
        QTest::mouseClick(fx.f.Button3, Qt::LeftButton);
        // A lower bound rather than an exact number, since several attempts can land on the same
        // cell.
        QVERIFY(fx.form.grid().count(CellKind::Wall) > 900);
        fx.form.grid().setKind(7224, CellKind::Wall);
        fx.f.Board->refresh();
        // Waiting for the colour also lets the earlier repaints finish before the counter is
        // attached, so the reset's single paint can be counted alone.
        QTRY_COMPARE(fx.shown(7224), BoardView::colorOf(CellKind::Wall));
        PaintCounter spy(fx.f.Board);
        fx.f.zurcksetzen1->trigger();
        // The reset turns the start and goal cells into paths as well, while their indices stay at
        // 0 and 226.
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), 226);
        QTRY_COMPARE(spy.paints, 1);
        QCOMPARE(fx.shown(226), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.shown(7224), BoardView::colorOf(CellKind::Path));
    }

    // Each button reads its own sliders, all four set to different values. The cells are those
    // of the first draws of the generator: 0, 226, 6221, 1463, 1971, 4852, ...
    void randomButtonsReadTheirOwnSliders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<CellKind>("board");   // every cell before the press
        QTest::addColumn<CellKind>("changed"); // what the listed cells become
        QTest::addColumn<QList<int>>("cells");
        // Slider value 5 gives six attempts, which use the first six draws. The list is in
        // ascending order because the test collects changed cells by index.
        QTest::newRow("upper Button3 scatters walls by TrackBar1")
            << u"Button3"_s << CellKind::Path << CellKind::Wall << QList<int>{0, 226, 1463, 1971, 4852, 6221};
        // Slider value 2 gives three attempts, hence just the first three draws: 0, 226 and 6221.
        QTest::newRow("lower Button3 scatters openings by TrackBar2")
            << u"Button4"_s << CellKind::Wall << CellKind::Path << QList<int>{0, 226, 6221};
        // Six lines of two cells make twelve. Three pairs lie 85 apart (0 and 85, 224 and 309,
        // 6147 and 6232), and three are neighbours (1463 and 1464, 1971 and 1972, 4852 and 4853).
        QTest::newRow("Button5 draws lines by TrackBar3 and TrackBar4")
            << u"Button5"_s << CellKind::Path << CellKind::Wall
            << QList<int>{0, 85, 224, 309, 1463, 1464, 1971, 1972, 4852, 4853, 6147, 6232};
    }
    void randomButtonsReadTheirOwnSliders()
    {
        QFETCH(QString, button);
        QFETCH(CellKind, board);
        QFETCH(CellKind, changed);
        QFETCH(QList<int>, cells);
        Fixture fx;
        for (int i = 0; i < kCellCount; ++i)
            fx.form.grid().setKind(i, board);
        // Different values expose a button that reads the wrong slider: Button4 reading TrackBar1
        // would make six attempts instead of three.
        fx.f.TrackBar1->setValue(5); // six attempts
        fx.f.TrackBar2->setValue(2); // three attempts
        fx.f.TrackBar3->setValue(6); // three lines each way
        fx.f.TrackBar4->setValue(1); // two cells long
        // The row's string has to match the button's object name, which is what findChild searches
        // by.
        QTest::mouseClick(fx.form.findChild<QPushButton*>(button), Qt::LeftButton);
        QList<int> found;
        for (int i = 0; i < kCellCount; ++i)
            if (fx.form.grid().kind(i) != board)
                found << i;
        // Comparing the whole list catches extra cells as well as missing ones.
        QCOMPARE(found, cells);
        // The scan above shows only that a cell differs from the board's kind; this settles which
        // kind it became.
        for (int i : cells)
            QCOMPARE(fx.form.grid().kind(i), changed);
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestWindowMouse)
#include "test_window_mouse.moc"
