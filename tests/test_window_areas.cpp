// Drawing by areas in the real window, through real events, offscreen: the area tools beside
// the painting modes, the shapes by drag with their preview, drags that end without drawing,
// Füllen, the selection with the clipboard commands, the keyboard paths and undo of each.
#include "Areas.h"
#include "BoardView.h"
#include "History.h"
#include "Palette.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "ui_Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace irrgarten;
using namespace Qt::StringLiterals;

namespace {

// Zero-based row first, then column. The status line counts from one, so at(43, 45) is told there
// as "Zeile 44, Spalte 46".
constexpr int at(int row, int column) { return indexOf(row, column); }

/// The shown, active window; keys sent through its window, so shortcuts come first.
struct Fixture : testing::WindowFixture {
    Fixture()
    {
        activate();
        // The clipboard belongs to the application and outlives a window. Text left by an earlier
        // test would enable Einfgen1 from the start, which copyCutAndPaste expects to be disabled.
        QGuiApplication::clipboard()->clear();
    }
    QRadioButton* area(AreaTool tool) const
    {
        // The tool's value is the index into this array, so the buttons must stand in the order of
        // the AreaTool values. A tool without a button here would read past the end.
        QRadioButton* items[] = {f.RadioGroup3Item0, f.RadioGroup3Item1, f.RadioGroup3Item2, f.RadioGroup3Item3,
                                 f.RadioGroup3Item4};
        return items[tool];
    }
    // Sent to the window and not to a chosen widget, so what a key does depends on the shortcuts
    // and on where the focus is. Tests of plain letters therefore press F6 first to bring the
    // focus to the board.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window(), key, modifiers); }
    /// A left press on a, moves over a few cells on the way, and the pointer on b, still held.
    void dragTo(int a, int b)
    {
        moveTo(cellCentre(a));
        press(cellCentre(a));
        // The way leads through the corner in a's row and b's column: from at(10, 40) to at(30,
        // 25) it passes at(10, 25). The shape has thus been shown with another end before it
        // reaches b. The button stays down, and the caller has to release it or end the drag in
        // another way.
        moveTo(cellCentre(at(rowOf(a), columnOf(b))));
        moveTo(cellCentre(b));
    }
    void drag(int a, int b)
    {
        dragTo(a, b);
        release(cellCentre(b));
    }
    /// The colour in the middle of a cell and at its corner, as painted.
    QColor middle(int index) const { return shown(index); }
    // The preview leaves this pixel in the cell's own colour and paints the middle. Comparing
    // middle() with corner() therefore tells a previewed cell from a drawn one.
    QColor corner(int index) const { return f.Board->grab(f.Board->cellRect(index)).toImage().pixelColor(0, 0); }
    QString undoText() const { return f.Rckgngig1->text(); }
    // A board prepared through guarded() has already counted as a step. Tests with such a setup
    // read this once after it and compare with the difference.
    int steps() const { return form.history().undoCount(); }
    /// The cells of a wall's kind, in index order.
    std::vector<int> walls()
    {
        // Scanned by rising index, so an expected list must be in the same order or pass through
        // sorted() first.
        std::vector<int> cells;
        for (int i = 0; i < kCellCount; ++i)
            if (form.grid().kind(i) == CellKind::Wall)
                cells.push_back(i);
        return cells;
    }
};

// Takes a copy, so the caller's list keeps its order. dragDrawsTheShape still needs the front and
// back of the unsorted one.
std::vector<int> sorted(std::vector<int> cells)
{
    std::sort(cells.begin(), cells.end());
    return cells;
}

using Action = std::function<void(Fixture&)>;

} // namespace

// QTest columns hold their values by meta type, so the types used in addColumn and QFETCH are
// declared here. The macro has to stand at global scope, hence after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(irrgarten::AreaTool)
Q_DECLARE_METATYPE(irrgarten::PaletteName)
Q_DECLARE_METATYPE(irrgarten::CellKind)

class TestWindowAreas : public QObject {
    Q_OBJECT

private slots:
    // QTest runs a slot of this name once before the first test, so the interval holds for the
    // whole class.
    void initTestCase()
    {
        // QTest puts 500 ms between a release and the next press; a longer desktop setting
        // would make two presses on one cell a double-click.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
    }

    // ---- the tools ----

    void oneWayOfDrawingAtATime()
    {
        // The painting modes and the area tools are two groups of radio buttons that must act as
        // one choice: picking in one group has to clear the other, whose index then reads -1.
        Fixture fx;
        QCOMPARE(fx.f.RadioGroup3->title(), u"Flächen"_s);
        QCOMPARE(fx.form.RadioGroup3ItemIndex(), -1);
        QStringList captions;
        for (QAbstractButton* button : fx.f.RadioGroup3->findChildren<QRadioButton*>())
            captions << button->text();
        QCOMPARE(captions, (QStringList{u"Linie"_s, u"Rechteck"_s, u"Rahmen"_s, u"Füllen"_s, u"Auswahl"_s}));
        // Inside the box below the tool area, at its top, above whatever follows below it.
        QVERIFY(fx.f.GroupBox3->rect().contains(fx.f.RadioGroup3->geometry()));
        // The geometry is relative to GroupBox3, so this bounds the distance from the top of that
        // box and not from the top of the window.
        QVERIFY(fx.f.RadioGroup3->geometry().bottom() < 200);

        fx.mode(ModeSweep);
        fx.choose(fx.area(AreaBox));
        QCOMPARE(fx.form.RadioGroup3ItemIndex(), int(AreaBox));
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), -1);
        fx.mode(ModeSingle);
        QCOMPARE(fx.form.RadioGroup3ItemIndex(), -1);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        // Start and goal are placed by single clicks: both groups greyed out until Weg or Mauer.
        fx.choose(fx.area(AreaLine));
        // An area tool is chosen at this moment, so the goal tool has to take it back and fall to
        // ModeSingle by itself, besides disabling the groups.
        fx.tool(ToolGoal);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        QCOMPARE(fx.form.RadioGroup3ItemIndex(), -1);
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        QVERIFY(!fx.f.RadioGroup3->isEnabled());
        fx.tool(ToolPath);
        QVERIFY(fx.f.RadioGroup2->isEnabled());
        QVERIFY(fx.f.RadioGroup3->isEnabled());
    }

    void tabReachesTheAreaToolsAfterTheOtherControls()
    {
        Fixture fx;
        // Sends Tab to whichever widget has the focus at that moment and notes the object name it
        // lands on. The result lists the stops after the starting widget, without that widget
        // itself.
        auto chain = [&](int steps) {
            QStringList names;
            for (int i = 0; i < steps; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };
        fx.tool(ToolWall);
        fx.f.TrackBar4->setFocus();
        // No area tool is checked yet, so the group offers no stop and Tab goes from the slider
        // straight to the checked tool.
        QCOMPARE(chain(2), (QStringList{u"RadioGroup1Item1"_s, u"Button1"_s}));
        fx.choose(fx.area(AreaFrame));
        fx.f.TrackBar4->setFocus();
        // With Rahmen checked, that one button becomes a stop between the slider and the tools,
        // and the rest of the chain is as before.
        QCOMPARE(chain(3), (QStringList{u"RadioGroup3Item2"_s, u"RadioGroup1Item1"_s, u"Button1"_s}));
    }

    void lettersOnTheBoardChooseTheAreaTools_data()
    {
        QTest::addColumn<Qt::Key>("letter");
        QTest::addColumn<AreaTool>("tool");
        QTest::newRow("L Linie") << Qt::Key_L << AreaLine;
        QTest::newRow("R Rechteck") << Qt::Key_R << AreaBox;
        QTest::newRow("H Rahmen") << Qt::Key_H << AreaFrame;
        QTest::newRow("F Füllen") << Qt::Key_F << AreaFill;
        QTest::newRow("A Auswahl") << Qt::Key_A << AreaSelect;
    }
    void lettersOnTheBoardChooseTheAreaTools()
    {
        QFETCH(Qt::Key, letter);
        QFETCH(AreaTool, tool);
        Fixture fx;
        fx.key(Qt::Key_F6);
        fx.key(letter);
        QCOMPARE(fx.form.RadioGroup3ItemIndex(), int(tool));
        // Qt::Key values of letters equal their upper-case Latin codes, so Qt::Key_L turns into
        // "L" and the tool tip must contain "Taste L".
        QVERIFY(fx.area(tool)->toolTip().contains(u"Taste "_s + QChar(letter)));
        // E goes back to a painting mode, which shows here by the area group losing its choice.
        fx.key(Qt::Key_E);
        QCOMPARE(fx.form.RadioGroup3ItemIndex(), -1);
    }

    // ---- shapes by drag ----

    void dragDrawsTheShape_data()
    {
        // The column "step" is the name the undo item must show after the drag. The rows cover
        // drags towards smaller indices and shapes that shrink to one row, one column or one cell.
        // The rectangle from at(20, 20) to at(12, 9) has 9 rows of 12 cells, so 108 walls.
        QTest::addColumn<AreaTool>("tool");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("step");
        QTest::newRow("line, down and left") << AreaLine << at(10, 40) << at(30, 25) << u"Linie"_s;
        QTest::newRow("line, one row") << AreaLine << at(5, 2) << at(5, 80) << u"Linie"_s;
        QTest::newRow("rectangle, from the bottom right") << AreaBox << at(20, 20) << at(12, 9) << u"Rechteck"_s;
        QTest::newRow("frame") << AreaFrame << at(3, 60) << at(17, 70) << u"Rahmen"_s;
        QTest::newRow("frame, one column") << AreaFrame << at(3, 60) << at(17, 60) << u"Rahmen"_s;
        QTest::newRow("a click: one cell") << AreaBox << at(7, 7) << at(7, 7) << u"Rechteck"_s;
    }
    void dragDrawsTheShape()
    {
        QFETCH(AreaTool, tool);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, step);
        Fixture fx;
        // The start and goal on the shape are painted over and stay remembered.
        const std::vector<int> cells = shapeCells(*shapeOf(tool), a, b);
        // With one cell, front and back are the same, and marking the goal there would replace the
        // start the test looks for at the end. The goal is therefore set for longer shapes alone.
        fx.form.guarded([&] {
            fx.form.grid().markStart(cells.front());
            if (cells.size() > 1)
                fx.form.grid().markGoal(cells.back());
        });
        // Read back from the grid and not taken from cells.back(), because in the one-cell case no
        // goal was marked.
        const int goal = fx.form.grid().GoalIndex();
        const int before = fx.steps();
        fx.tool(ToolWall);
        fx.choose(fx.area(tool));
        fx.drag(a, b);
        // Compares the whole board, so a wall beside the shape fails the test as much as a missing
        // one.
        QCOMPARE(fx.walls(), sorted(cells));
        // The kind of this cell is Wall by now, yet the index still points to it. That remembered
        // place is separate from what the cell shows.
        QCOMPARE(fx.form.grid().StartIndex(), cells.front());
        QCOMPARE(fx.form.grid().GoalIndex(), goal);
        QCOMPARE(fx.steps(), before + 1);
        QCOMPARE(fx.undoText(), u"&Rückgängig: "_s + step);
        QTRY_COMPARE(fx.shown(b), BoardView::colorOf(CellKind::Wall));
        // One undo has to take back the complete shape and give the covered start its kind again.
        fx.f.Rckgngig1->trigger();
        QVERIFY(fx.walls().empty());
        QCOMPARE(fx.form.grid().kind(cells.front()), CellKind::Start);
    }

    void thePreviewShowsTheShapeAndChangesNothing()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.choose(fx.area(AreaLine));
        // A wall in the path of the line, to show that the preview leaves an existing cell's
        // border alone and that the shortened line does not clear it.
        fx.form.guarded([&] { fx.form.grid().setKind(at(10, 14), CellKind::Wall); });
        fx.dragTo(at(10, 10), at(10, 20));
        QVERIFY(fx.walls() == std::vector<int>{at(10, 14)});
        // Each cell of the shape shows what it would become in its middle, its own colour around.
        for (const int cell : {at(10, 10), at(10, 15), at(10, 20)}) {
            QCOMPARE(fx.middle(cell), BoardView::colorOf(CellKind::Wall));
            QCOMPARE(fx.corner(cell), BoardView::colorOf(CellKind::Path));
        }
        QCOMPARE(fx.corner(at(10, 14)), BoardView::colorOf(CellKind::Wall));
        // One row below the line, so the preview must not have touched it.
        QCOMPARE(fx.middle(at(11, 15)), BoardView::colorOf(CellKind::Path));
        // Back to a shorter line: the cells left behind show as they are.
        fx.moveTo(fx.cellCentre(at(10, 12)));
        QCOMPARE(fx.middle(at(10, 15)), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.middle(at(10, 12)), BoardView::colorOf(CellKind::Wall));
        fx.release(fx.cellCentre(at(10, 12)));
        // Cells 10 to 12 come from the shortened line and 14 is the wall set beforehand. Column 13
        // missing from the list shows that the longer line was dropped and not drawn.
        QCOMPARE(fx.walls(), (std::vector<int>{at(10, 10), at(10, 11), at(10, 12), at(10, 14)}));
        QCOMPARE(fx.middle(at(10, 11)), BoardView::colorOf(CellKind::Wall));
    }

    // At every size but 10 pixels the gestures reach the cells under the pointer, the preview
    // and the selection's outline are painted on the cells as drawn, and the status line names
    // the pointed cell.
    void shapesAndSelectionByMouseAtOtherZooms_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {5, 7, 20, 40})
            QTest::newRow(qPrintable(u"%1 px"_s.arg(size))) << size;
    }
    void shapesAndSelectionByMouseAtOtherZooms()
    {
        QFETCH(int, size);
        Fixture fx;
        fx.form.zoomTo(size);
        QCOMPARE(fx.f.Board->cellSize(), size);
        // A box of 4 rows and 5 columns near the middle of the board. At the larger sizes it has
        // to be scrolled into view before the pointer can reach it.
        const int a = at(40, 41), b = at(43, 45);
        // Both scroll areas, the board's and the window's panel, scrolled to show the box.
        const auto showBox = [&](int from, int to) {
            const QRect box = fx.f.Board->cellRect(from) | fx.f.Board->cellRect(to);
            // Half the box plus one cell on each side. At 20 px the box is 100 by 80, which gives
            // margins of 70 and 60, so the neighbours tested below show as well.
            const int xMargin = box.width() / 2 + size, yMargin = box.height() / 2 + size;
            fx.f.BoardArea->ensureVisible(box.center().x(), box.center().y(), xMargin, yMargin);
            // Mapped after the inner area has scrolled, because that scrolling moves the board
            // within the panel. Taken earlier, the point would lie where the box was before.
            const QPoint inPanel = fx.f.Board->mapTo(fx.f.Panel1, box.center());
            fx.f.ScrollArea->ensureVisible(inPanel.x(), inPanel.y(), xMargin, yMargin);
            QCoreApplication::processEvents();
        };
        showBox(a, b);

        fx.tool(ToolWall);
        fx.choose(fx.area(AreaBox));
        fx.dragTo(a, b);
        // The pointer rests on b, at(43, 45). The line still says "Weg" because the wall is so far
        // a preview and not on the grid.
        QTRY_COMPARE(fx.f.StatusCell->text(), u"Zeile 44, Spalte 46: Weg"_s);
        QVERIFY(fx.walls().empty());
        // The preview: the kind to come in the middle of each cell of the shape, its colour around.
        for (const int cell : {a, b, at(41, 43)}) {
            QCOMPARE(fx.middle(cell), BoardView::colorOf(CellKind::Wall));
            QCOMPARE(fx.corner(cell), BoardView::colorOf(CellKind::Path));
        }
        // The cells directly below and to the right of b, where a box drawn one too large would
        // show.
        QCOMPARE(fx.middle(at(44, 45)), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.middle(at(43, 46)), BoardView::colorOf(CellKind::Path));
        fx.release(fx.cellCentre(b));
        QCOMPARE(fx.walls(), sorted(shapeCells(Shape::Box, a, b)));
        QTRY_COMPARE(fx.middle(at(42, 43)), BoardView::colorOf(CellKind::Wall));
        // The corner was the path's colour during the drag. Now that it is the wall's, the cell is
        // really drawn and no longer previewed.
        QCOMPARE(fx.corner(at(42, 43)), BoardView::colorOf(CellKind::Wall));

        const int c = at(30, 30), d = at(33, 36);
        showBox(c, d);
        fx.choose(fx.area(AreaSelect));
        fx.drag(c, d);
        // The selection is compared as a box spanned by two corners, so it does not matter in
        // which direction it was dragged.
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(c, d));
        QTRY_COMPARE(fx.f.StatusCell->text(), u"Zeile 34, Spalte 37: Weg"_s);
        // The outline runs along the box's inner edge; the cells' middles and what lies
        // outside keep their colours.
        const QImage top = fx.f.Board->grab(fx.f.Board->cellRect(c)).toImage();
        // The outline is made of white and black, and which of the two falls on this pixel is left
        // open.
        QVERIFY(top.pixelColor(0, 0) == QColor(Qt::white) || top.pixelColor(0, 0) == QColor(Qt::black));
        // The second pixel from the left at half height. At 5 px this is (1, 2), directly beside
        // the middle (2, 2), which the next check expects unpainted.
        QVERIFY(top.pixelColor(1, size / 2) != BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.middle(c), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.corner(at(29, 29)), BoardView::colorOf(CellKind::Path));
        // The top left pixel of this cell touches the last pixel of the selection diagonally, so
        // an outline reaching outwards by one pixel would be caught here.
        QCOMPARE(fx.corner(at(34, 37)), BoardView::colorOf(CellKind::Path));
        const QImage bottom = fx.f.Board->grab(fx.f.Board->cellRect(d)).toImage();
        QVERIFY(bottom.pixelColor(size - 1, size - 1) == QColor(Qt::white)
                || bottom.pixelColor(size - 1, size - 1) == QColor(Qt::black));
        QCOMPARE(bottom.pixelColor(size / 2, size / 2), BoardView::colorOf(CellKind::Path));
    }

    // In every palette of the screen, at a size other than 10 pixels, the preview's square
    // shows its kind's colour in that palette, ringed apart from it, and the square stands out
    // from the cell whatever kind the cell has; the selection's band is white and black.
    void previewAndSelectionShowInEveryPalette_data()
    {
        QTest::addColumn<PaletteName>("palette");
        QTest::addColumn<CellKind>("kind");
        const std::pair<const char*, PaletteName> palettes[] = {{"standard", PaletteName::Standard},
                                                                {"farbfehlsichtig", PaletteName::ColourBlind},
                                                                {"kontrast", PaletteName::HighContrast}};
        // Three palettes by two kinds give six rows. Path and wall are both tried because the
        // preview has to stand out on cells of its own kind and of the other.
        for (const auto& [name, palette] : palettes)
            for (const CellKind kind : {CellKind::Path, CellKind::Wall})
                QTest::newRow(qPrintable(QString::fromLatin1(name) + (kind == CellKind::Path ? u", Weg"_s : u", Mauer"_s)))
                    << palette << kind;
    }
    void previewAndSelectionShowInEveryPalette()
    {
        QFETCH(PaletteName, palette);
        QFETCH(CellKind, kind);
        Fixture fx;
        QAction* item = palette == PaletteName::ColourBlind  ? fx.f.FrFarbfehlsichtige1
                        : palette == PaletteName::HighContrast ? fx.f.HoherKontrast1
                                                               : fx.f.Wievorgegeben1;
        item->trigger();
        fx.form.zoomTo(20);
        // With both areas at their origin the cells used here lie at the top left: at 20 px, at(8,
        // 5) ends 180 px down and at(3, 6) ends 140 px across.
        fx.f.BoardArea->horizontalScrollBar()->setValue(0);
        fx.f.BoardArea->verticalScrollBar()->setValue(0);
        fx.f.ScrollArea->horizontalScrollBar()->setValue(0);
        fx.f.ScrollArea->verticalScrollBar()->setValue(0);
        fx.form.guarded([&] {
            // The line runs from column 2 to 6 and so crosses path first and walls from column 4.
            // The two cells sampled below, columns 2 and 5, give one ground of each kind.
            for (int column = 4; column <= 6; ++column)
                fx.form.grid().setKind(at(3, column), CellKind::Wall);
        });
        fx.f.Board->refresh();
        const auto colour = [](Rgb c) { return QColor(c.r, c.g, c.b); };
        // The palette's colours are indexed by the value of CellKind, here the kind the drag is
        // going to draw.
        const QColor mark = colour(paletteOf(palette).kinds[static_cast<std::size_t>(kind)]);
        fx.tool(kind == CellKind::Wall ? ToolWall : ToolPath);
        fx.choose(fx.area(AreaLine));
        fx.dragTo(at(3, 2), at(3, 6));
        for (const int cell : {at(3, 2), at(3, 5)}) {
            const QImage image = fx.f.Board->grab(fx.f.Board->cellRect(cell)).toImage();
            // In a cell of 20 px, (0, 0) lies outside the preview's square, (5, 5) on its ring and
            // (10, 10) in its middle.
            const QColor around = image.pixelColor(0, 0), ring = image.pixelColor(5, 5);
            QCOMPARE(around, colour(paletteOf(palette).kinds[static_cast<std::size_t>(fx.form.grid().kind(cell))]));
            QCOMPARE(image.pixelColor(10, 10), mark);
            QVERIFY(ring != mark);
            // Where a wall is previewed on a wall, mark and ground are equal and the ring alone
            // makes the square visible, so it must differ from the ground. On a cell of another
            // kind the mark is seen by itself and the ring may match the ground.
            QVERIFY(ring != around || mark != around);
        }
        fx.release(fx.cellCentre(at(3, 6)));

        fx.choose(fx.area(AreaSelect));
        fx.drag(at(6, 2), at(8, 5));
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(6, 2), at(8, 5)));
        const QImage corner = fx.f.Board->grab(fx.f.Board->cellRect(at(6, 2))).toImage();
        // The band must cover the first four pixels from the left at half height, while the middle
        // at 10 keeps the path's colour.
        for (int i = 0; i < 4; ++i)
            QVERIFY(corner.pixelColor(i, 10) == QColor(Qt::white) || corner.pixelColor(i, 10) == QColor(Qt::black));
        QCOMPARE(corner.pixelColor(10, 10), colour(paletteOf(palette).kinds[0]));
    }

    // An area tool can be chosen while neither Weg nor Mauer is. The drag then has no kind to
    // draw: no preview appears, the release leaves the board as path, and no undo step is made.
    void withoutAToolNothingIsDrawn()
    {
        Fixture fx;
        fx.choose(fx.area(AreaBox));
        fx.dragTo(at(2, 2), at(6, 6));
        QCOMPARE(fx.middle(at(4, 4)), BoardView::colorOf(CellKind::Path));
        fx.release(fx.cellCentre(at(6, 6)));
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        QCOMPARE(fx.steps(), 0);
    }

    void anInterruptedDragDrawsNothing_data()
    {
        // Each row brings its own way of breaking the drag off as a function run while the button
        // is still held. "opensMap" marks the one that changes the board by itself, where one more
        // step is right.
        QTest::addColumn<Action>("interrupt");
        QTest::addColumn<bool>("opensMap");
        QTest::newRow("Escape, the focus on a slider") << Action([](Fixture& fx) {
            fx.f.TrackBar2->setFocus();
            fx.key(Qt::Key_Escape);
        }) << false;
        QTest::newRow("Escape, the focus on the board") << Action([](Fixture& fx) {
            fx.f.Board->takeKeyboardFocus();
            fx.key(Qt::Key_Escape);
        }) << false;
        QTest::newRow("released outside the window") << Action([](Fixture& fx) {
            const QPoint outside(fx.form.width() + 40, 30);
            fx.moveTo(outside);
            fx.release(outside);
        }) << false;
        QTest::newRow("a menu opened") << Action([](Fixture& fx) {
            // popup() returns at once, whereas exec() would wait in the menu and the test would
            // not get on to close it. A failing QTRY_VERIFY leaves just this lambda, not the test
            // around it.
            fx.f.Map1->popup(fx.form.mapToGlobal(QPoint(400, 30)));
            QTRY_VERIFY(fx.f.Map1->isVisible());
            fx.f.Map1->close();
        }) << false;
        QTest::newRow("another window active") << Action([](Fixture& fx) { fx.visitAnotherWindow(); }) << false;
        QTest::newRow("a map opened") << Action([](Fixture& fx) { fx.key(Qt::Key_O, Qt::ControlModifier); }) << true;
    }
    void anInterruptedDragDrawsNothing()
    {
        QFETCH(Action, interrupt);
        QFETCH(bool, opensMap);
        Fixture fx;
        QTemporaryDir dir;
        const QString map = dir.filePath(u"walls.map"_s);
        QFile file(map);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One number to a line for each of the cells, 2 for the first and 1 for the rest. Read
        // back, the map has one start and otherwise walls, which the counts at the end rely on.
        for (int i = 0; i < kCellCount; ++i)
            file.write(i == 0 ? "2\n" : "1\n");
        file.close();
        // The answer given when the window asks for a file to open. It is used in the row that
        // presses Ctrl+O.
        fx.ui.openAnswers << map;
        fx.tool(ToolPath);
        fx.choose(fx.area(AreaBox));
        // A board full of walls, so that the drag with Weg shows clearly and a single cell drawn
        // by mistake makes the count of path differ from 0.
        fx.form.guarded([&] {
            for (int i = 0; i < kCellCount; ++i)
                fx.form.grid().setKind(i, CellKind::Wall);
        }, u"Mauern"_s);
        const int before = fx.steps();
        fx.dragTo(at(20, 20), at(30, 30));
        // Makes sure the drag was really showing its shape. Without this the test would also pass
        // if the drag had not begun.
        QCOMPARE(fx.middle(at(25, 25)), BoardView::colorOf(CellKind::Path));
        interrupt(fx);
        QVERIFY(!fx.f.Board->dragging());
        QCOMPARE(fx.middle(at(25, 25)), BoardView::colorOf(CellKind::Wall));
        // The button is still down after the interruption. Going on over the board and letting go
        // there must not pick up the old shape again.
        fx.moveTo(fx.cellCentre(at(31, 31)));
        fx.release(fx.cellCentre(at(31, 31)));
        QCOMPARE(fx.form.grid().count(CellKind::Path), 0);
        QCOMPARE(fx.form.grid().count(CellKind::Start), opensMap ? 1 : 0);
        QCOMPARE(fx.steps(), before + (opensMap ? 1 : 0));
        // The name tells which step came last: the map where one was opened, otherwise the walls
        // from the setup.
        QCOMPARE(fx.undoText(), opensMap ? u"&Rückgängig: Öffnen"_s : u"&Rückgängig: Mauern"_s);
    }

    // Undo and redo change the board under a shape being drawn: the shape is dropped, and what
    // can be redone stays.
    void undoDuringADragDropsTheShape()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.choose(fx.area(AreaBox));
        fx.form.guarded([&] { fx.form.grid().setKind(0, CellKind::Wall); }, u"Mauer"_s);
        fx.dragTo(at(20, 20), at(30, 30));
        fx.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!fx.f.Board->dragging());
        fx.release(fx.cellCentre(at(30, 30)));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        // Drawing the shape on release would have recorded a new step in place of the undone one.
        // That the undone wall can still be brought back shows that no such step was made.
        QVERIFY(fx.f.Wiederholen1->isEnabled());

        fx.dragTo(at(20, 20), at(30, 30));
        fx.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!fx.f.Board->dragging());
        fx.release(fx.cellCentre(at(30, 30)));
        // The single wall is cell 0, returned by the redo. The box would have added 121 more.
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
    }

    void aReleaseOffTheBoardDrawsNothing()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.choose(fx.area(AreaFrame));
        fx.dragTo(at(40, 40), at(50, 50));
        // Off the cells the shape is not shown: letting go there draws nothing.
        const QPoint outside = fx.inWindow(fx.f.GroupBox2, QPoint(20, 20));
        fx.moveTo(outside);
        // A cell on the frame's upper side. One from the inside would show path in either case and
        // prove nothing.
        QCOMPARE(fx.middle(at(40, 45)), BoardView::colorOf(CellKind::Path));
        fx.release(outside);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        QCOMPARE(fx.steps(), 0);
    }

    // ---- Füllen ----

    void fillIsOneStepAndNoneWhenNothingChanges()
    {
        Fixture fx;
        fx.form.guarded([&] {
            // A wall down the whole of column 42 divides the board, and opening row 60 again
            // leaves a single gap, so 84 walls stand before the fill.
            for (int r = 0; r < kRows; ++r)
                fx.form.grid().setKind(at(r, 42), CellKind::Wall);
            fx.form.grid().setKind(at(60, 42), CellKind::Path); // the gap
            fx.form.grid().markStart(at(10, 10));
        });
        const int before = fx.steps();
        fx.tool(ToolWall);
        fx.choose(fx.area(AreaFill));
        // The click is left of the wall. The right half can become wall solely by the fill passing
        // at(60, 42), and the start is left out though it lies in the filled part.
        fx.clickCell(at(0, 0));
        // Through the gap to the whole board, all but the start.
        QCOMPARE(fx.form.grid().count(CellKind::Wall), kCellCount - 1);
        QCOMPARE(fx.form.grid().kind(at(10, 10)), CellKind::Start);
        QCOMPARE(fx.steps(), before + 1);
        QCOMPARE(fx.undoText(), u"&Rückgängig: Füllen"_s);
        // This cell is a wall already and the tool draws walls, so the fill changes nothing and
        // must not leave an empty step in the history.
        fx.clickCell(at(70, 70));
        QCOMPARE(fx.steps(), before + 1);
        // From the keyboard: Space fills at the cursor.
        fx.tool(ToolPath);
        fx.key(Qt::Key_F6);
        // Filling with path turns the 7224 walls back and leaves the start again, as one further
        // step.
        fx.key(Qt::Key_Space);
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount - 1);
        QCOMPARE(fx.steps(), before + 2);
    }

    // ---- the selection and the clipboard ----

    void copyCutAndPaste()
    {
        Fixture fx;
        fx.form.guarded([&] {
            // Within the box selected below, row 2 reads path, wall, path and row 3 reads path,
            // goal, wall.
            fx.form.grid().setKind(at(2, 3), CellKind::Wall);
            fx.form.grid().setKind(at(3, 4), CellKind::Wall);
            fx.form.grid().markGoal(at(3, 3));
        });
        for (QAction* action : {fx.f.Ausschneiden1, fx.f.Kopieren1, fx.f.Auswahllschen1, fx.f.Einfgen1})
            QVERIFY(!action->isEnabled());
        QVERIFY(fx.f.Allesauswhlen1->isEnabled());
        const QList<QAction*> items = fx.f.Map1->actions();
        QCOMPARE(items.indexOf(fx.f.Ausschneiden1), items.indexOf(fx.f.Wiederholen1) + 1);

        fx.choose(fx.area(AreaSelect));
        fx.drag(at(2, 2), at(3, 4));
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(2, 2), at(3, 4)));
        for (QAction* action : {fx.f.Ausschneiden1, fx.f.Kopieren1, fx.f.Auswahllschen1})
            QVERIFY(action->isEnabled());
        // The outline leaves the middles of the cells their colours.
        QCOMPARE(fx.middle(at(2, 3)), BoardView::colorOf(CellKind::Wall));
        QVERIFY(fx.corner(at(2, 2)) != BoardView::colorOf(CellKind::Path));

        fx.key(Qt::Key_C, Qt::ControlModifier);
        // A digit for each cell and a line for each row: 0 is path, 1 wall and 3 the goal. The
        // block is therefore plain text in the numbers of a map.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"010\n031\n"_s);
        QVERIFY(fx.f.Einfgen1->isEnabled());
        // The one step is the setup's, so copying has not added another.
        QCOMPARE(fx.steps(), 1);

        fx.key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        // Cutting clears the cell but the goal's place stays remembered, just as when a shape is
        // drawn over it.
        QCOMPARE(fx.form.grid().GoalIndex(), at(3, 3));
        QCOMPARE(fx.undoText(), u"&Rückgängig: Ausschneiden"_s);

        // A one-cell selection by a click, then the block pasted there and selected.
        fx.clickCell(at(84, 83));
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(84, 83), at(84, 83)));
        fx.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.undoText(), u"&Rückgängig: Einfügen"_s);
        // The block of 2 rows by 3 columns is cut off at the board's edge. From at(84, 83) there
        // is room for one row and two columns, so "01" arrives: one wall at at(84, 84), and the
        // row with the goal falls away.
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(84, 83), at(84, 84)));
        QCOMPARE(fx.form.grid().kind(at(84, 84)), CellKind::Wall);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        fx.f.Rckgngig1->trigger();
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);

        // With no selection the block goes to the board's cursor; the goal in it is placed.
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_Escape);
        QVERIFY(!fx.f.Board->selection());
        // The clicks and drags with the mouse have not moved the keyboard's cursor, so it is still
        // on the first cell.
        QCOMPARE(fx.f.Board->cursor(), 0);
        fx.key(Qt::Key_V, Qt::ControlModifier);
        // The 3 stands in the second row and second column of the block. Placed from at(0, 0) it
        // lands on at(1, 1), and the goal's index moves there from at(3, 3).
        QCOMPARE(fx.form.grid().kind(at(1, 1)), CellKind::Goal);
        QCOMPARE(fx.form.grid().GoalIndex(), at(1, 1));
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(0, 0), at(1, 2)));
        QCOMPARE(fx.ui.errors(), QStringList());
    }

    void shortcutsWorkWhereverTheFocusIs()
    {
        Fixture fx;
        fx.form.guarded([&] { fx.form.grid().setKind(at(50, 50), CellKind::Wall); });
        // A slider has the focus and not the board. The shortcuts must still reach the window, and
        // the slider's value must stay 0 at the end, so it did not take the keys for itself.
        fx.f.TrackBar3->setFocus();
        fx.key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(fx.f.Board->selection(), CellBox::board());
        // With the whole board selected there is nothing more to select, and the item is disabled.
        QVERIFY(!fx.f.Allesauswhlen1->isEnabled());
        fx.key(Qt::Key_Delete);
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        QCOMPARE(fx.undoText(), u"&Rückgängig: Auswahl löschen"_s);
        QCOMPARE(fx.f.TrackBar3->value(), 0);
    }

    void aClipboardWithoutABlockChangesNothing_data()
    {
        // Texts that are not a block: letters, rows of unequal length, one column more than the
        // board's 85, bytes with zeros among them, and 8 << 20, that is 8388608, digits in one
        // row.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("words") << QByteArray("Irrgarten\n");
        QTest::newRow("rows of different lengths") << QByteArray("01\n0\n");
        QTest::newRow("86 columns") << QByteArray(86, '1');
        // The length is given because a zero byte would otherwise end the string. The 11 bytes
        // written and the closing zero make 12.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 12);
        QTest::newRow("megabytes") << QByteArray(8 << 20, '0');
    }
    void aClipboardWithoutABlockChangesNothing()
    {
        QFETCH(QByteArray, text);
        Fixture fx;
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        // The item is enabled by there being text at all. What the text holds is judged on
        // pasting, and that is where the message comes from.
        QVERIFY(fx.f.Einfgen1->isEnabled());
        fx.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.ui.errors(), QStringList{u"Die Zwischenablage hält keinen Ausschnitt einer Karte"_s});
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        QCOMPARE(fx.steps(), 0);
        QVERIFY(!fx.f.Board->selection());
    }

    void aClipboardWithoutTextCannotBePasted()
    {
        Fixture fx;
        // No delete is needed, because the clipboard takes ownership in setMimeData.
        auto* data = new QMimeData;
        data->setData(u"image/png"_s, QByteArray("\x89PNG", 4));
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(!fx.f.Einfgen1->isEnabled());
        QGuiApplication::clipboard()->setText(u"1"_s);
        // The item follows the clipboard while the window is open, in both directions.
        QVERIFY(fx.f.Einfgen1->isEnabled());
    }

    // ---- the keyboard ----

    void keyboardDrawsShapes_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {10, 5, 30})
            QTest::newRow(qPrintable(u"%1 px"_s.arg(size))) << size;
    }
    void keyboardDrawsShapes()
    {
        QFETCH(int, size);
        Fixture fx;
        fx.form.zoomTo(size);
        fx.key(Qt::Key_F6);
        // M chooses Mauer and H the frame, then Space sets the first corner at the cursor, cell 0.
        // Three steps right and two down put the other corner on at(2, 3).
        fx.key(Qt::Key_M);
        fx.key(Qt::Key_H);
        fx.key(Qt::Key_Space);
        for (int i = 0; i < 3; ++i)
            fx.key(Qt::Key_Right);
        fx.key(Qt::Key_Down);
        fx.key(Qt::Key_Down);
        // The frame shown as it grows; nothing drawn yet.
        QCOMPARE(fx.middle(at(2, 3)), BoardView::colorOf(CellKind::Wall));
        // The inside of the frame, which stays path in the preview too.
        QCOMPARE(fx.middle(at(1, 1)), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        fx.key(Qt::Key_Return);
        // frameCells is compared without sorted(), so it has to give its cells by rising index, as
        // walls() does.
        QCOMPARE(fx.walls(), frameCells(at(0, 0), at(2, 3)));
        QCOMPARE(fx.undoText(), u"&Rückgängig: Rahmen"_s);
        // Escape drops A; the second gives the focus back.
        fx.key(Qt::Key_L);
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_Down);
        fx.key(Qt::Key_Escape);
        QVERIFY(!fx.f.Board->dragging());
        QVERIFY(fx.f.Board->hasFocus());
        // If Escape had left the first corner set, this Space would finish the line and add walls.
        // It sets a new corner instead, and the count stays at the frame's 2 * (3 + 4) - 4 = 10.
        fx.key(Qt::Key_Space);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 10);
        // The first Escape drops the corner just set and the second one leaves the board.
        fx.key(Qt::Key_Escape);
        fx.key(Qt::Key_Escape);
        QVERIFY(!fx.f.Board->hasFocus());
    }

    // Space held down repeats: the repeats neither draw nor set A again, whichever press began it.
    void aHeldSpaceIsOnePress()
    {
        Fixture fx;
        const auto repeatSpace = [&] {
            // The last argument marks the event as an auto-repeat, which keyClick does not
            // produce. It is sent straight to the board, which has the focus.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s, true);
            QApplication::sendEvent(fx.f.Board, &repeat);
        };
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_M);
        fx.key(Qt::Key_R);
        fx.key(Qt::Key_Space);
        // The cursor has not moved since the first corner was set. A repeat taken for a new press
        // would close the box at once as a single wall.
        repeatSpace();
        repeatSpace();
        QVERIFY(fx.f.Board->dragging());
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        QCOMPARE(fx.steps(), 0);
        fx.key(Qt::Key_Right);
        fx.key(Qt::Key_Down);
        fx.key(Qt::Key_Space);
        // Here a repeat taken for a new press would set a first corner again, and the board would
        // report a drag.
        repeatSpace();
        QVERIFY(!fx.f.Board->dragging());
        QCOMPARE(fx.walls(), boxCells(at(0, 0), at(1, 1)));
        QCOMPARE(fx.steps(), 1);
    }

    void shiftWithArrowsGrowsTheSelection()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        fx.key(Qt::Key_A);
        // A plain arrow moves the cursor to at(0, 1), and the first arrow with Shift makes that
        // cell the fixed corner. Two steps right and one down bring the moving corner to at(1, 3).
        fx.key(Qt::Key_Right);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(0, 1), at(1, 3)));
        // Going back shrinks the box, because the fixed corner stays where it was.
        fx.key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(0, 1), at(1, 2)));
        // A plain move and Shift again: a new selection from the cursor.
        fx.key(Qt::Key_Down);
        fx.key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(2, 2), at(3, 2)));
        // Space, arrows, Space: the box between.
        fx.key(Qt::Key_Space);
        fx.key(Qt::Key_Right);
        fx.key(Qt::Key_Space);
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(at(3, 2), at(3, 3)));
        fx.key(Qt::Key_Escape);
        QVERIFY(!fx.f.Board->selection());
        QVERIFY(fx.f.Board->hasFocus());
    }

    // ---- assistive technology ----

    void selectedCellsAreTheTablesSelection()
    {
        Fixture fx;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(fx.f.Board);
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->tableInterface()->selectedCellCount(), 0);
        // Set on the display and not by the mouse: what assistive technology reads must follow the
        // shared state, however it came about. Rows 4 to 6 by columns 5 and 6 make 6 cells.
        fx.form.display().setSelection(CellBox::spanning(at(4, 5), at(6, 6)));
        QCOMPARE(table->tableInterface()->selectedCellCount(), 6);
        const QList<QAccessibleInterface*> cells = table->tableInterface()->selectedCells();
        QCOMPARE(cells.size(), 6);
        // The first cell in the list is the box's upper left corner.
        QCOMPARE(cells.front()->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(cells.front()->tableCellInterface()->columnIndex(), 5);
        // A cell tells its selection in two ways, by its state flags and by the table cell
        // interface, and the two must agree. Column 7 is the first one beyond the box.
        QVERIFY(table->tableInterface()->cellAt(5, 6)->state().selected);
        QVERIFY(table->tableInterface()->cellAt(5, 6)->tableCellInterface()->isSelected());
        QVERIFY(!table->tableInterface()->cellAt(5, 7)->state().selected);
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestWindowAreas)
#include "test_window_areas.moc"
