// Costs of irrgarten-karte: its core steps in this process, and check of 1,000 maps as the
// real program in a process of its own.
#include "BoardPicture.h"
#include "Karte.h"
#include "MapText.h"
#include "Maze.h"
#include "Route.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace irrgarten;
using namespace Qt::StringLiterals;

namespace {

Grid mazeOfSeed(std::uint32_t seed)
{
    RandomState random{seed};
    return makeMaze(random);
}

/// The boards check and render are timed on: a maze (a long route through nearly every room)
/// and the open board (the search reaches every cell before the far corner).
Grid board(std::int64_t which)
{
    if (which == 0)
        return mazeOfSeed(1);
    Grid open;
    open.markStart(0);
    open.markGoal(kCellCount - 1);
    return open;
}

// What check does for one map once its bytes are in memory: a fresh board, the reader, the
// comparison with what Save would write, the route.
void BM_CheckOneMap(benchmark::State& state)
{
    const std::string bytes = WriteMap(board(state.range(0)));
    for (auto _ : state) {
        Grid grid;
        ReadMap(bytes, grid);
        const bool canonical = WriteMap(grid) == bytes;
        benchmark::DoNotOptimize(canonical);
        benchmark::DoNotOptimize(routeDistance(grid, grid.StartIndex(), grid.GoalIndex()));
    }
}
BENCHMARK(BM_CheckOneMap)->ArgName("open")->Arg(0)->Arg(1);

// The same with the file read by the editor's reader, as the program does it.
void BM_CheckOneMapFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"karte.map"_s);
    QFile file(name);
    const std::string bytes = WriteMap(board(0));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return state.SkipWithError("cannot write the map");
    file.close();
    for (auto _ : state) {
        karte::LoadedMap map;
        if (karte::loadMap(name, map))
            return state.SkipWithError("cannot read the map");
        benchmark::DoNotOptimize(routeDistance(map.grid, map.grid.StartIndex(), map.grid.GoalIndex()));
    }
}
BENCHMARK(BM_CheckOneMapFile);

// A maze and its map text; a new seed each round, so the figure is the mean over seeds.
void BM_GenerateMaze(benchmark::State& state)
{
    std::uint32_t seed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteMap(mazeOfSeed(seed++)));
}
BENCHMARK(BM_GenerateMaze);

// The picture at the default cell size (850 x 850) with the route, encoded as PNG.
void BM_RenderSolution(benchmark::State& state)
{
    const Grid grid = board(state.range(0));
    const int cellSize = int(state.range(1));
    for (auto _ : state) {
        std::vector<int> route = shortestRoute(grid, grid.StartIndex(), grid.GoalIndex());
        route = std::vector<int>(route.begin() + 1, route.end() - 1);
        const std::string png = boardPng(grid, cellSize, route);
        if (png.empty())
            return state.SkipWithError("cannot encode");
        benchmark::DoNotOptimize(png.size());
    }
}
BENCHMARK(BM_RenderSolution)->ArgNames({"open", "cell"})->Args({0, 10})->Args({1, 10})->Args({0, 64})
    ->Unit(benchmark::kMillisecond);

// The real program checking 1,000 different mazes in one run, its JSON Lines thrown away.
void BM_Check1000MapsProcess(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList arguments{u"check"_s, u"--json"_s};
    for (std::uint32_t seed = 0; seed < 1000; ++seed) {
        const QString name = dir.filePath(u"karte-%1.map"_s.arg(seed));
        QFile file(name);
        const std::string bytes = WriteMap(mazeOfSeed(seed));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return state.SkipWithError("cannot write the maps");
        arguments.append(name);
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(IRRGARTEN_KARTE), arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return state.SkipWithError("the program failed");
    }
}
BENCHMARK(BM_Check1000MapsProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // for QProcess
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
