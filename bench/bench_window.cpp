// Costs of the window's work per user event, on the real TForm1 shown offscreen: the handler
// and the repaint it causes, as the event loop would paint it after the handler returns.
#include "CellRects.h"
#include "BoardView.h"
#include "Maze.h"
#include "PaintCounter.h"
#include "Route.h"
#include "Unit1.h"
#include "ViewSettings.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QRadioButton>
#include <QSlider>
#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <vector>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;

namespace {

struct Window {
    TForm1 form;
    Ui::TForm1& f = form.form();
    PaintCounter counter{f.Board};

    Window()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("window not exposed");
        QCoreApplication::processEvents();
    }
    QPoint cellCentre(int index) const { return f.Board->mapTo(&form, unzoomedCellRect(index).center()); }
    /// Paints whatever the handlers asked to be repainted, as the event loop does next.
    static void paintPending() { QCoreApplication::processEvents(); }
    /// Sets the whole board without painting: the timed step paints what it changes itself.
    void fill(CellKind kind)
    {
        for (int i = 0; i < kCellCount; ++i)
            form.grid().setKind(i, kind);
        form.grid().takeChanges();
    }
    void reportPaints(benchmark::State& state)
    {
        state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
        state.counters["cells_painted"] =
            benchmark::Counter(counter.pixels / (kCellSize * kCellSize), benchmark::Counter::kAvgIterations);
        counter.clear();
    }
};

Window* gWindow = nullptr;

// One pointer move over a cell in sweep mode with the wall tool, through the window system
// like a real move, and the repaint of that one cell. The pointer walks the board cell by
// cell; each pass flips the tool between wall and path, so every move changes its cell.
// (QTest's window overload already runs the event loop once after the move.)
void BM_SweepMove(benchmark::State& state)
{
    Window& w = *gWindow;
    w.fill(CellKind::Path);
    w.f.RadioGroup1Item1->setChecked(true);
    w.f.RadioGroup2Item1->setChecked(true);
    std::vector<QPoint> centres;
    for (int i = 0; i < kCellCount; ++i)
        centres.push_back(w.cellCentre(i));
    QWindow* window = w.form.windowHandle();
    QTest::mouseMove(window, centres.back());
    Window::paintPending();
    w.counter.clear();
    int next = 0;
    bool walls = true;
    for (auto _ : state) {
        QTest::mouseMove(window, centres[static_cast<std::size_t>(next)]);
        Window::paintPending();
        if (++next == kCellCount) {
            state.PauseTiming();
            next = 0;
            walls = !walls;
            (walls ? w.f.RadioGroup1Item1 : w.f.RadioGroup1Item0)->setChecked(true);
            w.f.RadioGroup2Item1->setChecked(true);
            state.ResumeTiming();
        }
    }
    w.reportPaints(state);
    w.f.RadioGroup2Item0->setChecked(true);
}
BENCHMARK(BM_SweepMove);

// The menu's reset on a board full of walls, and the full repaint it causes.
void BM_ResetAndRepaint(benchmark::State& state)
{
    Window& w = *gWindow;
    w.counter.clear();
    for (auto _ : state) {
        state.PauseTiming();
        w.fill(CellKind::Wall);
        state.ResumeTiming();
        w.form.zurcksetzen1Click();
        Window::paintPending();
    }
    w.reportPaints(state);
}
BENCHMARK(BM_ResetAndRepaint)->Unit(benchmark::kMillisecond);

// Undo and redo of the reset of a board full of walls, each with the full repaint it causes:
// measured as the reset above, which now includes recording its step.
void BM_UndoOrRedoWholeBoardAndRepaint(benchmark::State& state, bool redo)
{
    Window& w = *gWindow;
    int paints = 0; // only what the timed step paints
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.fill(CellKind::Wall);
        w.form.zurcksetzen1Click();
        if (redo)
            w.form.Rckgngig1Click();
        Window::paintPending();
        const int paintsBefore = w.counter.paints;
        const double pixelsBefore = w.counter.pixels;
        state.ResumeTiming();
        if (redo)
            w.form.Wiederholen1Click();
        else
            w.form.Rckgngig1Click();
        Window::paintPending();
        paints += w.counter.paints - paintsBefore;
        pixels += w.counter.pixels - pixelsBefore;
    }
    w.counter.paints = paints;
    w.counter.pixels = pixels;
    w.reportPaints(state);
}
BENCHMARK_CAPTURE(BM_UndoOrRedoWholeBoardAndRepaint, Undo, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoOrRedoWholeBoardAndRepaint, Redo, true)->Unit(benchmark::kMillisecond);

// For comparison: painting the whole board alone, fresh and with a wall on every other cell
// (the most colour changes a row can have).
void BM_PaintBoard(benchmark::State& state)
{
    Window& w = *gWindow;
    w.fill(CellKind::Path);
    if (state.range(0))
        for (int i = 0; i < kCellCount; i += 2)
            w.form.grid().setKind(i, CellKind::Wall);
    w.form.grid().takeChanges();
    w.counter.clear();
    for (auto _ : state)
        w.f.Board->repaint();
    w.reportPaints(state);
}
BENCHMARK(BM_PaintBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The random tools in their worst settings, each through its button's handler and with its
// repaint, on the board where each of its draws changes the most.
enum class Tool { Start, Goal, Walls, Openings, Lines, WallsOnBusyBoard };

void BM_RandomTool(benchmark::State& state, Tool tool)
{
    Window& w = *gWindow;
    w.f.TrackBar1->setValue(w.f.TrackBar1->maximum());
    w.f.TrackBar2->setValue(w.f.TrackBar2->maximum());
    w.f.TrackBar3->setValue(w.f.TrackBar3->maximum());
    w.f.TrackBar4->setValue(w.f.TrackBar4->maximum());
    Window::paintPending();
    w.counter.clear();
    int lonePath = 0;
    for (auto _ : state) {
        state.PauseTiming();
        switch (tool) {
        case Tool::Start:
        case Tool::Goal:
            // One path cell left: placing takes 7,225 draws on average.
            w.fill(CellKind::Wall);
            lonePath = (lonePath + 7919) % kCellCount;
            w.form.grid().setKind(lonePath, CellKind::Path);
            w.form.grid().takeChanges();
            break;
        case Tool::Walls:
        case Tool::Lines:
            w.fill(CellKind::Path);
            break;
        case Tool::Openings:
            w.fill(CellKind::Wall);
            break;
        case Tool::WallsOnBusyBoard:
            // Every other cell a wall: the repaint that follows has the most colour changes.
            w.fill(CellKind::Path);
            for (int i = 0; i < kCellCount; i += 2)
                w.form.grid().setKind(i, CellKind::Wall);
            w.form.grid().takeChanges();
            break;
        }
        state.ResumeTiming();
        switch (tool) {
        case Tool::Start: w.form.Button1Click(); break;
        case Tool::Goal: w.form.Button2Click(); break;
        case Tool::Walls:
        case Tool::WallsOnBusyBoard: w.form.Button3Click(); break;
        case Tool::Openings: w.form.Button4Click(); break;
        case Tool::Lines: w.form.Button5Click(); break;
        }
        Window::paintPending();
    }
    w.reportPaints(state);
}
BENCHMARK_CAPTURE(BM_RandomTool, Button1_StartOneInAll, Tool::Start)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RandomTool, Button2_GoalOneInAll, Tool::Goal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RandomTool, Button3_Walls1000, Tool::Walls)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RandomTool, Button4_Openings1000, Tool::Openings)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RandomTool, Button5_Lines100x85, Tool::Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RandomTool, Button3_Walls1000_BusyBoard, Tool::WallsOnBusyBoard)->Unit(benchmark::kMicrosecond);

/// One cell clicked in single-cell mode, alternately wall and path, with the repaint of every
/// cell whose look changed, while the overlays asked for are shown. On the open board (board 0)
/// the cell is on the straight route from corner to corner, which steps round it; on a maze (1)
/// a wall on its one route cuts it, so the whole route of 215 cells disappears, and the next
/// click brings it back.
void clickWithOverlays(benchmark::State& state, int board, bool route, bool distances)
{
    Window& w = *gWindow;
    Grid& grid = w.form.grid();
    int cell = 0;
    if (board == 0) {
        w.fill(CellKind::Path);
        grid.markStart(0);
        grid.markGoal(kCellCount - 1);
        cell = 42;
    } else {
        generateMaze(grid, 42);
        cell = routeBetween(grid, 0, kCellCount - 1).value().at(100);
    }
    w.form.guarded([] {});
    w.f.Weganzeigen1->setChecked(route);
    w.f.Entfernungenanzeigen1->setChecked(distances);
    w.f.RadioGroup2Item0->setChecked(true);
    Window::paintPending();
    w.counter.clear();
    bool wall = true;
    for (auto _ : state) {
        state.PauseTiming();
        (wall ? w.f.RadioGroup1Item1 : w.f.RadioGroup1Item0)->setChecked(true);
        wall = !wall;
        Window::paintPending(); // the radio buttons, which are no part of the measure
        state.ResumeTiming();
        w.form.Label1Click(cell);
        Window::paintPending();
    }
    w.reportPaints(state);
    state.counters["route_cells"] = double(w.form.display().shown().route().size());
    w.f.Weganzeigen1->setChecked(false);
    w.f.Entfernungenanzeigen1->setChecked(false);
    Window::paintPending();
}

// "Weg anzeigen" on (second argument 1; 0 for comparison: the same click without the route).
void BM_RouteAfterOneCellChange(benchmark::State& state)
{
    clickWithOverlays(state, int(state.range(0)), state.range(1) != 0, false);
}
BENCHMARK(BM_RouteAfterOneCellChange)->Args({0,0})->Args({0,1})->Args({1,0})->Args({1,1})->Unit(benchmark::kMillisecond);

// "Entfernungen anzeigen" on, without the route (second argument 0) and with it (1): a click
// that moves the distances of many cells, often the farthest one and so every shade.
void BM_DistancesAfterOneCellChange(benchmark::State& state)
{
    clickWithOverlays(state, int(state.range(0)), state.range(1) != 0, true);
}
BENCHMARK(BM_DistancesAfterOneCellChange)->Args({0,0})->Args({0,1})->Args({1,0})->Args({1,1})->Unit(benchmark::kMillisecond);

// One key on the board, with the board holding the focus as after F6, through the window system
// like a real key, and its repaint: an arrow that only moves the cursor (Einzelfeld, no cell
// changes: 0), an arrow in Dauerfärben that paints the cell it enters (1), and Space clicking
// the cursor's cell in Einzelfeld (2); each without the route shown and with it (second
// argument 1), on an open board with start and goal in opposite corners. The cursor walks row
// 40 to and fro; the tool flips between wall and path at each turn (and before each Space),
// so every painting key changes its cell.
void BM_KeyOnBoard(benchmark::State& state)
{
    Window& w = *gWindow;
    const int kind = int(state.range(0));
    w.fill(CellKind::Path);
    w.form.grid().markStart(0);
    w.form.grid().markGoal(kCellCount - 1);
    w.form.guarded([] {});
    w.f.Weganzeigen1->setChecked(state.range(1) != 0);
    (kind == 1 ? w.f.RadioGroup2Item1 : w.f.RadioGroup2Item0)->setChecked(true);
    w.f.RadioGroup1Item1->setChecked(true);
    QApplication::setActiveWindow(&w.form);
    w.f.Board->takeKeyboardFocus();
    QWindow* window = w.form.windowHandle();
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(window, Qt::Key_PageDown);
    Window::paintPending();
    w.counter.clear();
    bool wall = true;
    Qt::Key arrow = Qt::Key_Right;
    for (auto _ : state) {
        const int column = columnOf(w.f.Board->cursor());
        if (kind == 2 || (arrow == Qt::Key_Right ? column == kColumns - 1 : column == 0)) {
            state.PauseTiming();
            if (kind != 2)
                arrow = arrow == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
            wall = !wall;
            (wall ? w.f.RadioGroup1Item1 : w.f.RadioGroup1Item0)->setChecked(true);
            Window::paintPending();
            state.ResumeTiming();
        }
        QTest::keyClick(window, kind == 2 ? Qt::Key_Space : arrow);
        Window::paintPending();
    }
    w.reportPaints(state);
    w.f.Board->clearFocus();
    w.f.Weganzeigen1->setChecked(false);
    w.f.RadioGroup2Item0->setChecked(true);
    Window::paintPending();
}
BENCHMARK(BM_KeyOnBoard)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A board of paths, the wall tool and this area tool chosen: where each shape benchmark begins.
void startShapes(Window& w, QRadioButton* area)
{
    w.fill(CellKind::Path);
    w.f.RadioGroup1Item1->setChecked(true);
    area->setChecked(true);
}

// The shape under way dropped and the area tools left, as each shape benchmark ends.
void endShapes(Window& w, benchmark::State& state)
{
    w.reportPaints(state);
    w.f.Board->cancelGesture();
    w.f.RadioGroup2Item0->setChecked(true);
}

// A move of the pointer while drawing a shape, through the window system, and the repaint of
// the shape shown: a line (Arg 0), a rectangle (1) and a selection (2), pressed at the top-left
// cell, the pointer going to and fro between the two bottom-right cells, so each move changes
// the whole shape: the worst a drag can ask.
void BM_DragPreviewMove(benchmark::State& state)
{
    Window& w = *gWindow;
    QRadioButton* tools[] = {w.f.RadioGroup3Item0, w.f.RadioGroup3Item1, w.f.RadioGroup3Item4};
    startShapes(w, tools[state.range(0)]);
    QWindow* window = w.form.windowHandle();
    QTest::mouseMove(window, w.cellCentre(0));
    QTest::mousePress(window, Qt::LeftButton, {}, w.cellCentre(0));
    Window::paintPending();
    w.counter.clear();
    const QPoint ends[] = {w.cellCentre(kCellCount - 1), w.cellCentre(kCellCount - 2)};
    std::size_t next = 0;
    for (auto _ : state) {
        QTest::mouseMove(window, ends[next]);
        Window::paintPending();
        next = 1 - next;
    }
    endShapes(w, state);
    QTest::mouseRelease(window, Qt::LeftButton, {}, w.cellCentre(0));
    Window::paintPending();
}
BENCHMARK(BM_DragPreviewMove)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same from the keyboard: A set by Space at the first cell, the cursor going to and fro
// between the two bottom-right cells by the arrow keys, each key with the repaint of the line
// (Arg 0) or rectangle (1) shown.
void BM_DragPreviewKey(benchmark::State& state)
{
    Window& w = *gWindow;
    startShapes(w, state.range(0) == 0 ? w.f.RadioGroup3Item0 : w.f.RadioGroup3Item1);
    QApplication::setActiveWindow(&w.form);
    w.f.Board->takeKeyboardFocus();
    QWindow* window = w.form.windowHandle();
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    Window::paintPending();
    w.counter.clear();
    bool left = true;
    for (auto _ : state) {
        QTest::keyClick(window, left ? Qt::Key_Left : Qt::Key_Right);
        Window::paintPending();
        left = !left;
    }
    endShapes(w, state);
    w.f.Board->clearFocus();
    Window::paintPending();
}
BENCHMARK(BM_DragPreviewKey)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Füllen of the whole open board by a click through the window system, and its repaint; the
// tool flips between wall and path, so each click changes every cell. Its undo step included.
void BM_FillWholeBoard(benchmark::State& state)
{
    Window& w = *gWindow;
    w.fill(CellKind::Path);
    w.f.RadioGroup3Item3->setChecked(true);
    QWindow* window = w.form.windowHandle();
    const QPoint centre = w.cellCentre(indexOf(42, 42));
    Window::paintPending();
    w.counter.clear();
    bool wall = true;
    for (auto _ : state) {
        state.PauseTiming();
        (wall ? w.f.RadioGroup1Item1 : w.f.RadioGroup1Item0)->setChecked(true);
        wall = !wall;
        // Far from the last click in time, or the press would be a double-click.
        QTest::mouseMove(window, centre);
        state.ResumeTiming();
        QTest::mousePress(window, Qt::LeftButton, {}, centre, 1000);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
        Window::paintPending();
    }
    w.reportPaints(state);
    w.f.RadioGroup2Item0->setChecked(true);
    Window::paintPending();
}
BENCHMARK(BM_FillWholeBoard)->Unit(benchmark::kMicrosecond);

// "Einfügen" of a block of 85 x 85 over the whole board, from reading the clipboard to the
// repaint, its undo step included; two blocks alternate, so each paste changes most cells.
void BM_PasteWholeBoard(benchmark::State& state)
{
    Window& w = *gWindow;
    w.fill(CellKind::Path);
    QString blocks[2];
    for (int i = 0; i < kCellCount; ++i)
        for (int b = 0; b < 2; ++b)
            blocks[b] += QChar(u'0' + (i * 7 + i / 3 + b) % 2) + (i % kColumns == kColumns - 1 ? QString(u'\n') : QString());
    w.form.display().setSelection(CellBox::board());
    Window::paintPending();
    w.counter.clear();
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(blocks[next]);
        next = 1 - next;
        state.ResumeTiming();
        w.f.Einfgen1->trigger();
        Window::paintPending();
    }
    w.reportPaints(state);
    w.form.display().setSelection(std::nullopt);
    Window::paintPending();
}
BENCHMARK(BM_PasteWholeBoard)->Unit(benchmark::kMicrosecond);

// "Irrgarten erzeugen…" once the seed is chosen: the new maze over a board full of walls and
// the full repaint, without the route (Arg 0) and with it (Arg 1).
void BM_GenerateMaze(benchmark::State& state)
{
    Window& w = *gWindow;
    w.f.Weganzeigen1->setChecked(state.range(0) != 0);
    Window::paintPending();
    w.counter.clear();
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        w.fill(CellKind::Wall);
        state.ResumeTiming();
        w.form.guarded([&] { generateMaze(w.form.grid(), seed++); });
        Window::paintPending();
    }
    w.reportPaints(state);
    w.f.Weganzeigen1->setChecked(false);
    Window::paintPending();
}
BENCHMARK(BM_GenerateMaze)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A zoom step of "Ansicht" onto 40 pixels a cell (from 30; Arg 0) and off it again (to 30;
// Arg 1), on a maze with its route shown, each with the repaint it causes: what the board's
// area shows, about 835 x 835 pixels, at 40 pixels 21 x 21 cells.
void BM_ZoomStep40(benchmark::State& state)
{
    Window& w = *gWindow;
    w.form.guarded([&] { generateMaze(w.form.grid(), 7); });
    w.f.Weganzeigen1->setChecked(true);
    const bool in = state.range(0) == 0;
    w.form.zoomTo(in ? 30 : 40);
    Window::paintPending();
    w.counter.clear();
    int paints = 0;
    double pixels = 0;
    for (auto _ : state) {
        const int paintsBefore = w.counter.paints;
        const double pixelsBefore = w.counter.pixels;
        (in ? w.f.Vergrern1 : w.f.Verkleinern1)->trigger();
        Window::paintPending();
        paints += w.counter.paints - paintsBefore;
        pixels += w.counter.pixels - pixelsBefore;
        state.PauseTiming();
        (in ? w.f.Verkleinern1 : w.f.Vergrern1)->trigger();
        Window::paintPending();
        state.ResumeTiming();
    }
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    state.counters["pixels_painted"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    w.counter.clear();
    w.form.zoomTo(kCellSize);
    w.f.Weganzeigen1->setChecked(false);
    Window::paintPending();
}
BENCHMARK(BM_ZoomStep40)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What start-up adds for the remembered view: reading the settings file, once per run of the
// program; here a file written first into a folder of the benchmark's own, not the user's.
void BM_ReadViewSettings(benchmark::State& state)
{
    const QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    writeViewSettings({.cellSize = 20, .colours = PaletteName::ColourBlind});
    if (readViewSettings().cellSize != 20)
        state.SkipWithError("the settings were not read back");
    for (auto _ : state)
        benchmark::DoNotOptimize(readViewSettings());
}
BENCHMARK(BM_ReadViewSettings);

} // namespace

// Google Benchmark's own main would run before any QApplication exists.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Window window;
    gWindow = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow = nullptr;
    return 0;
}
