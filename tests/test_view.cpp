// "Ansicht": the board at every zoom and in every screen palette, through real events on the
// real window, offscreen: hits, the cursor ring and its scrolling, the wheel and the keys,
// the whole board at once, what assistive technology is told of the cells, and that colours
// change only how cells are drawn.
#include "BoardView.h"
#include "Palette.h"
#include "Unit1.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "Zoom.h"
#include "ui_Unit1.h"

#include "TestMazes.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace irrgarten;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(irrgarten::PaletteName)

namespace {

struct Fixture : testing::WindowFixture {
    Fixture()
    {
        activate();
    }
    BoardView* board() const { return f.Board; }
    /// Scrolls the board's area and the window's panel so that the cell shows.
    void bringIntoView(int cell)
    {
        const QPoint centre = board()->cellRect(cell).center();
        f.BoardArea->ensureVisible(centre.x(), centre.y(), board()->cellSize(), board()->cellSize());
        const QPoint inPanel = board()->mapTo(f.Panel1, centre);
        f.ScrollArea->ensureVisible(inPanel.x(), inPanel.y(), board()->cellSize(), board()->cellSize());
        QCoreApplication::processEvents();
    }
    /// The rectangle of the board's area that the window shows, in the area's coordinates.
    QRect shownOfArea() const
    {
        QWidget* viewport = f.ScrollArea->viewport();
        return QRect(f.BoardArea->mapTo(viewport, QPoint(0, 0)), f.BoardArea->size()) & viewport->rect();
    }
    /// Whether the whole cell lies within both scroll areas' viewports.
    bool showsWhole(int cell) const
    {
        const QRect rect = board()->cellRect(cell);
        const QRect inArea(board()->mapTo(f.BoardArea->viewport(), rect.topLeft()), rect.size());
        const QRect inWindow(board()->mapTo(f.ScrollArea->viewport(), rect.topLeft()), rect.size());
        return f.BoardArea->viewport()->rect().contains(inArea) && f.ScrollArea->viewport()->rect().contains(inWindow);
    }
    void wheel(QPoint at, int angle)
    {
        QWheelEvent event(at, board()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(board(), &event);
        QCoreApplication::processEvents();
    }
};

void addZoomSizes()
{
    QTest::addColumn<int>("size");
    for (const int size : kZoomSizes)
        QTest::addRow("%d px", size) << size;
}

/// The menu item of a screen palette.
QAction* colourItem(Ui::TForm1& f, PaletteName name)
{
    return name == PaletteName::ColourBlind ? f.FrFarbfehlsichtige1 : name == PaletteName::HighContrast ? f.HoherKontrast1
                                                                                                           : f.Wievorgegeben1;
}

} // namespace

class TestView : public QObject {
    Q_OBJECT

private slots:
    // A click reaches the cell under the pointer at its first and last pixel, at every size,
    // wherever the cell is scrolled to.
    void clicksHitTheCellAtEveryZoom_data() { addZoomSizes(); }
    void clicksHitTheCellAtEveryZoom()
    {
        QFETCH(int, size);
        Fixture fx;
        fx.form.zoomTo(size);
        QCOMPARE(fx.board()->cellSize(), size);
        QCOMPARE(fx.board()->size(), QSize(85 * size, 85 * size));
        fx.tool(ToolWall);
        fx.mode(0);
        for (const int cell : {0, 84, 3612, 7140, 7224}) {
            const QRect rect = fx.board()->cellRect(cell);
            QCOMPARE(rect, QRect(columnOf(cell) * size, rowOf(cell) * size, size, size));
            fx.bringIntoView(cell);
            QVERIFY(fx.showsWhole(cell));
            for (const QPoint p : {rect.topLeft(), rect.bottomRight()}) {
                QCOMPARE(fx.board()->cellAt(p), cell);
                fx.tool(ToolPath);
                fx.press(fx.inWindow(fx.board(), p));
                fx.release(fx.inWindow(fx.board(), p));
                QCOMPARE(fx.form.grid().kind(cell), CellKind::Path);
                fx.tool(ToolWall);
                fx.press(fx.inWindow(fx.board(), p));
                fx.release(fx.inWindow(fx.board(), p));
                QCOMPARE(fx.form.grid().kind(cell), CellKind::Wall);
            }
            QCOMPARE(fx.board()->cellAt(rect.bottomRight() + QPoint(1, 1)), cell == 7224 || cell == 84 || cell == 7140 ? -1 : cell + 86);
        }
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 5);
        // A pass of the pointer in "Dauerfärben" paints each cell it moves over, edge pixels too.
        fx.mode(1);
        fx.tool(ToolWall);
        for (const int cell : {3700, 3701, 3702}) {
            fx.bringIntoView(cell);
            const QRect rect = fx.board()->cellRect(cell);
            fx.moveTo(fx.inWindow(fx.board(), cell == 3701 ? rect.bottomLeft() : rect.center()));
        }
        for (const int cell : {3700, 3701, 3702})
            QCOMPARE(fx.form.grid().kind(cell), CellKind::Wall);
        QCOMPARE(fx.form.grid().kind(3703), CellKind::Path);
    }

    // The cursor ring is a tenth of the cell wide (at least a pixel), black outside, white
    // inside, the cell's colour in the middle; and the keys keep the cursor's cell in view.
    void cursorGrowsWithTheCellAndStaysInView_data() { addZoomSizes(); }
    void cursorGrowsWithTheCellAndStaysInView()
    {
        QFETCH(int, size);
        Fixture fx;
        fx.form.resize(900, 600);
        fx.form.zoomTo(size);
        QTest::keyClick(fx.window(), Qt::Key_F6);
        QTRY_VERIFY(fx.board()->hasFocus());
        for (const auto& [key, modifiers, cell] : {std::tuple{Qt::Key_End, Qt::ControlModifier, 7224},
                                                   std::tuple{Qt::Key_Home, Qt::NoModifier, 7140},
                                                   std::tuple{Qt::Key_Home, Qt::ControlModifier, 0},
                                                   std::tuple{Qt::Key_End, Qt::NoModifier, 84}}) {
            QTest::keyClick(fx.window(), key, modifiers);
            QCOMPARE(fx.board()->cursor(), cell);
            QCoreApplication::processEvents();
            QVERIFY2(fx.showsWhole(cell), qPrintable(QString::number(cell)));
        }
        const QImage image = fx.board()->grab(fx.board()->cellRect(84)).toImage();
        const int ring = std::max(1, size / 10);
        QCOMPARE(image.pixelColor(0, size / 2), QColor(Qt::black));
        QCOMPARE(image.pixelColor(ring - 1, size / 2), QColor(Qt::black));
        QCOMPARE(image.pixelColor(ring, size / 2), QColor(Qt::white));
        QCOMPARE(image.pixelColor(2 * ring - 1, size - 1 - ring), QColor(Qt::white));
        if (size > 4 * ring)
            QCOMPARE(image.pixelColor(size / 2, size / 2), BoardView::colorOf(CellKind::Path));
    }

    // Strg with the wheel steps the zoom a notch at a time and keeps the cell under the
    // pointer where it is, in and out, wherever the scroll bars allow.
    void wheelKeepsTheCellUnderThePointer()
    {
        Fixture fx;
        QWidget* viewport = fx.f.BoardArea->viewport();
        const QPoint pointer(500, 400); // in the area's viewport
        const int cell = fx.board()->cellAt(fx.board()->mapFrom(viewport, pointer));
        for (const int expected : {15, 20, 30, 40, 30, 20, 15}) {
            const bool in = expected > fx.board()->cellSize();
            fx.wheel(fx.board()->mapFrom(viewport, pointer), in ? 120 : -120);
            QCOMPARE(fx.board()->cellSize(), expected);
            QCOMPARE(fx.board()->cellAt(fx.board()->mapFrom(viewport, pointer)), cell);
        }
        // Parts of a notch add up; without Strg the wheel does not zoom.
        fx.wheel(fx.board()->mapFrom(viewport, pointer), 60);
        QCOMPARE(fx.board()->cellSize(), 15);
        fx.wheel(fx.board()->mapFrom(viewport, pointer), 60);
        QCOMPARE(fx.board()->cellSize(), 20);
        QWheelEvent plain(QPointF(10, 10), fx.board()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(fx.board(), &plain);
        QCOMPARE(fx.board()->cellSize(), 20);
    }

    // The keys of "Ansicht", and the items greyed out where there is no size to go to.
    void zoomKeys()
    {
        Fixture fx;
        const auto press = [&](const char* keys) {
            QTest::keySequence(fx.window(), QKeySequence(QString::fromLatin1(keys)));
            return fx.board()->cellSize();
        };
        QCOMPARE(fx.board()->cellSize(), 10);
        QCOMPARE(press("Ctrl++"), 15);
        QCOMPARE(press("Ctrl+="), 20);
        QCOMPARE(press("Ctrl+0"), 10);
        QCOMPARE(press("Ctrl+-"), 7);
        QCOMPARE(press("Ctrl+-"), 5);
        QVERIFY(!fx.f.Verkleinern1->isEnabled() && fx.f.Vergrern1->isEnabled());
        QCOMPARE(press("Ctrl+-"), 5);
        for (int i = 0; i < 6; ++i)
            fx.f.Vergrern1->trigger();
        QCOMPARE(fx.board()->cellSize(), 40);
        QVERIFY(fx.f.Verkleinern1->isEnabled() && !fx.f.Vergrern1->isEnabled());
        // The board is the same at every size: no undo step, no change.
        QVERIFY(!fx.f.Rckgngig1->isEnabled());
    }

    // Zoomed by the keys while the board has the focus, the cursor's cell stays in view.
    void zoomKeepsTheCursorInView()
    {
        Fixture fx;
        fx.form.resize(1000, 700);
        QTest::keyClick(fx.window(), Qt::Key_F6);
        QTRY_VERIFY(fx.board()->hasFocus());
        QTest::keyClick(fx.window(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(fx.window(), Qt::Key_PageUp);
        QTest::keyClick(fx.window(), Qt::Key_Left, Qt::ShiftModifier);
        const int cell = fx.board()->cursor();
        for (const char* keys : {"Ctrl++", "Ctrl++", "Ctrl++", "Ctrl++", "Ctrl+-", "Ctrl+0", "Ctrl+-", "Ctrl+-"}) {
            QTest::keySequence(fx.window(), QKeySequence(QString::fromLatin1(keys)));
            QCoreApplication::processEvents();
            QVERIFY2(fx.showsWhole(cell), keys);
        }
        QCOMPARE(fx.board()->cursor(), cell);
        QCOMPARE(fx.board()->cellSize(), 5);
    }

    // "Ganzes Brett zeigen": the largest size at which the whole board fits into what the
    // window shows of the board, which then shows all of it.
    void wholeBoardFitsWhatShows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("expected");
        QTest::newRow("as made") << QSize() << 10;
        QTest::newRow("a laptop's 1366 x 768") << QSize(1366, 700) << 7;
        QTest::newRow("small") << QSize(900, 480) << 5;
    }
    void wholeBoardFitsWhatShows()
    {
        QFETCH(QSize, window);
        QFETCH(int, expected);
        Fixture fx;
        fx.form.zoomTo(40);
        if (window.isValid())
            fx.form.resize(window);
        QTRY_VERIFY(!window.isValid() || fx.form.size() == window);
        fx.f.ScrollArea->verticalScrollBar()->setValue(100);
        fx.f.GanzesBrettzeigen1->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fx.board()->cellSize(), expected);
        if (expected > 5) {
            QVERIFY(fx.showsWhole(0));
            QVERIFY(fx.showsWhole(kCellCount - 1));
            QVERIFY(fittingCellSize(fx.shownOfArea().width(), fx.shownOfArea().height()) == expected);
        }
    }

    // Assistive technology gets each cell's place and size as drawn.
    void accessibleCellsAsDrawn_data() { addZoomSizes(); }
    void accessibleCellsAsDrawn()
    {
        QFETCH(int, size);
        Fixture fx;
        fx.form.zoomTo(size);
        fx.bringIntoView(3612);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(fx.board());
        QVERIFY(table && table->tableInterface());
        for (const int cell : {0, 3612, 7224}) {
            QAccessibleInterface* item = table->tableInterface()->cellAt(rowOf(cell), columnOf(cell));
            const QRect rect = fx.board()->cellRect(cell);
            QCOMPARE(item->rect(), QRect(fx.board()->mapToGlobal(rect.topLeft()), rect.size()));
        }
        const QRect middle = fx.board()->cellRect(3612);
        const QPoint global = fx.board()->mapToGlobal(middle.center());
        QCOMPARE(table->childAt(global.x(), global.y()), table->tableInterface()->cellAt(rowOf(3612), columnOf(3612)));
    }

    // Each palette draws every cell in its colour; the board, its undo history and the
    // cells' names stay as they are. Exactly one item is checked.
    void coloursChangeOnlyTheDrawing_data()
    {
        QTest::addColumn<PaletteName>("palette");
        QTest::newRow("farbfehlsichtig") << PaletteName::ColourBlind;
        QTest::newRow("kontrast") << PaletteName::HighContrast;
        QTest::newRow("standard after another") << PaletteName::Standard;
    }
    void coloursChangeOnlyTheDrawing()
    {
        QFETCH(PaletteName, palette);
        Fixture fx;
        const Grid maze = testing::mazeOfSeed(2);
        fx.form.guarded([&] { fx.form.grid() = maze; });
        fx.f.Weganzeigen1->trigger();
        const int steps = fx.form.history().undoCount();
        if (palette == PaletteName::Standard)
            fx.f.HoherKontrast1->trigger();
        colourItem(fx.f, palette)->trigger();
        QCOMPARE(fx.form.display().colours(), palette);
        for (const PaletteName other : {PaletteName::Standard, PaletteName::ColourBlind, PaletteName::HighContrast})
            QCOMPARE(colourItem(fx.f, other)->isChecked(), other == palette);
        QCoreApplication::processEvents();
        const QImage shown = fx.board()->grab().toImage();
        for (int i = 0; i < kCellCount; ++i) {
            const Rgb c = lookColor(fx.form.display().shown().look()[std::size_t(i)], paletteOf(palette));
            if (shown.pixelColor(fx.board()->cellRect(i).center()) != QColor(c.r, c.g, c.b))
                QFAIL(qPrintable(u"cell %1"_s.arg(i)));
        }
        QCOMPARE(fx.form.grid().kinds(), maze.kinds());
        QCOMPARE(fx.form.history().undoCount(), steps);
        QCOMPARE(fx.board()->cellName(0).isEmpty(), false);
    }

    // What is shown is kept once, by the window: changed there (not through the menu), the
    // board draws it, the menu items and the cells' names and status line tell it, and a value
    // that is no change, or a size that is no zoom, changes nothing.
    void everyoneShowsTheOneDisplay()
    {
        Fixture fx;
        const Grid maze = testing::mazeOfSeed(2);
        fx.form.guarded([&] { fx.form.grid() = maze; });
        BoardDisplay& display = fx.form.display();
        display.setOverlays(fx.form.grid(), {.route = true, .distances = true});
        display.setColours(PaletteName::HighContrast);
        fx.form.zoomTo(kZoomSizes.back());
        display.setSelection(CellBox::board());
        QVERIFY(fx.f.Weganzeigen1->isChecked());
        QVERIFY(fx.f.Entfernungenanzeigen1->isChecked());
        QVERIFY(fx.f.HoherKontrast1->isChecked());
        QVERIFY(!fx.f.Vergrern1->isEnabled());
        QVERIFY(fx.f.Auswahllschen1->isEnabled());
        QCOMPARE(fx.board()->cellSize(), kZoomSizes.back());
        QCOMPARE(fx.board()->size(), QSize(kColumns, kRows) * kZoomSizes.back());
        const int cell = display.shown().route().front();
        QVERIFY(fx.board()->cellName(cell).contains(u"auf dem Weg"_s));
        QVERIFY(fx.board()->cellName(cell).contains(u"vom Start"_s));
        fx.bringIntoView(cell);
        fx.moveTo(fx.cellCentre(cell));
        QVERIFY(fx.f.StatusCell->text().contains(u"vom Start"_s));
        QCoreApplication::processEvents();
        const Rgb route = lookColor(kRouteEntry, paletteOf(PaletteName::HighContrast));
        QCOMPARE(fx.shown(cell), QColor(route.r, route.g, route.b));

        QSignalSpy overlays(&display, &BoardDisplay::overlaysChanged);
        QSignalSpy colours(&display, &BoardDisplay::coloursChanged);
        QSignalSpy sizes(&display, &BoardDisplay::cellSizeChanged);
        QSignalSpy selections(&display, &BoardDisplay::selectionChanged);
        display.setOverlays(fx.form.grid(), {.route = true, .distances = true});
        display.setColours(PaletteName::HighContrast);
        display.setCellSize(kZoomSizes.back());
        display.setCellSize(kZoomSizes.front() + 1);
        display.setSelection(CellBox::board());
        QCOMPARE(overlays.count() + colours.count() + sizes.count() + selections.count(), 0);
        QCOMPARE(display.cellSize(), kZoomSizes.back());
        display.setOverlays(fx.form.grid(), {});
        QVERIFY(!fx.f.Weganzeigen1->isChecked());
        QVERIFY(!fx.f.Entfernungenanzeigen1->isChecked());
        QVERIFY(!fx.board()->cellName(cell).contains(u"auf dem Weg"_s));
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestView)
#include "test_view.moc"
