// Costs of irrgarten-karte: its core steps in this process, and the real program in a process
// of its own against plain yardsticks. Pin it to two cores, as the figures in the README are:
// taskset -c 2,3 build/bench/bench_karte
#include "BoardLook.h"
#include "BoardPicture.h"
#include "Difficulty.h"
#include "Figures.h"
#include "Karte.h"
#include "MapText.h"
#include "Maze.h"
#include "PictureFile.h"
#include "Route.h"
#include "TestMazes.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace irrgarten;
using irrgarten::testing::mazeOfSeed;
using namespace Qt::StringLiterals;

namespace {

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

// What check does for one map once its bytes are in memory: a fresh board, the reader (which
// tells whether the map is as Save writes it), the figures with the route.
void BM_CheckOneMap(benchmark::State& state)
{
    const std::string bytes = WriteMap(board(state.range(0)));
    for (auto _ : state) {
        Grid grid;
        const bool canonical = ReadMap(bytes, grid) && bytes.size() == kMapBytes;
        benchmark::DoNotOptimize(canonical);
        benchmark::DoNotOptimize(mazeFigures(grid, {grid.StartIndex(), grid.GoalIndex()}));
    }
}
BENCHMARK(BM_CheckOneMap)->ArgName("open")->Arg(0)->Arg(1);

// The parts of it: reading a map onto a fresh board, and the figures of a board read.
void BM_ReadMapAsSaved(benchmark::State& state)
{
    const std::string bytes = WriteMap(board(state.range(0)));
    for (auto _ : state) {
        Grid grid;
        benchmark::DoNotOptimize(ReadMap(bytes, grid));
    }
}
BENCHMARK(BM_ReadMapAsSaved)->ArgName("open")->Arg(0)->Arg(1);

void BM_Figures(benchmark::State& state)
{
    const Grid grid = board(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(mazeFigures(grid, {grid.StartIndex(), grid.GoalIndex()}));
}
BENCHMARK(BM_Figures)->ArgName("open")->Arg(0)->Arg(1);

// random_walk and detour_steps together, given the search from the start and its route (which
// the other figures need anyway): on perfect mazes of each algorithm (the closed forms), on
// mazes braided at 20, 50 and 100 % (the sparse solve and the step-by-step solver) and on the
// open board, the largest system there is.
void BM_Difficulty(benchmark::State& state)
{
    Grid grid = board(1);
    if (state.range(0) >= 0) {
        RandomState random{20240601};
        grid = makeMaze(random, {kMazeAlgorithms[static_cast<std::size_t>(state.range(0))], static_cast<int>(state.range(1)), false});
    }
    const StartSearch search(grid, grid.StartIndex());
    const std::vector<int> route = search.routeTo(grid.GoalIndex());
    const bool tree = reachedCellsFormATree(search);
    for (auto _ : state)
        benchmark::DoNotOptimize(difficulty(search, route, tree));
}
BENCHMARK(BM_Difficulty)
    ->ArgNames({"algorithm", "braid"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0}})
    ->ArgsProduct({{0, 1}, {20, 50, 100}})
    ->Args({-1, 0})
    ->Unit(benchmark::kMicrosecond);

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
        benchmark::DoNotOptimize(mazeFigures(map.grid, {map.grid.StartIndex(), map.grid.GoalIndex()}));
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

// Each algorithm (Arg 0, in the order of kMazeAlgorithms) with braiding at 0, 50 and 100 % of
// the dead ends (Arg 1) and the goal at the farthest cell, as `generate` makes and writes it.
void BM_GenerateMazeOfKind(benchmark::State& state)
{
    const MazeAlgorithm algorithm = kMazeAlgorithms[std::size_t(state.range(0))];
    const MazeOptions options{algorithm, int(state.range(1)), true};
    state.SetLabel(std::string(mazeAlgorithmName(algorithm)));
    std::uint32_t seed = 0;
    for (auto _ : state) {
        RandomState random{seed++};
        benchmark::DoNotOptimize(WriteMap(makeMaze(random, options)));
    }
}
BENCHMARK(BM_GenerateMazeOfKind)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 50, 100}})->Unit(benchmark::kMillisecond);

// The picture at the default cell size (850 x 850) with the route, encoded as PNG.
void BM_RenderSolution(benchmark::State& state)
{
    const Grid grid = board(state.range(0));
    const int cellSize = int(state.range(1));
    for (auto _ : state) {
        const std::string png =
            encodePicture(PictureKind::Png, boardLook(grid, {.route = true}), kColumns * cellSize);
        if (png.empty())
            return state.SkipWithError("cannot encode");
        benchmark::DoNotOptimize(png.size());
    }
}
BENCHMARK(BM_RenderSolution)->ArgNames({"open", "cell"})->Args({0, 10})->Args({1, 10})->Args({0, 64})
    ->Unit(benchmark::kMillisecond);

/// Runs a program to its end with its output thrown away; its wall time in seconds, or a
/// negative value when it could not be run or failed.
double timedRun(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

/// Times the program against a yardstick run by run, in turn, so that a drift of the machine's
/// speed hits both alike. The time is the program's; the counters give the yardstick's mean
/// time and the median of the pairs' ratios, the figure to quote.
void runAgainst(benchmark::State& state, const std::vector<std::string>& program,
                const std::vector<std::string>& yardstick)
{
    std::vector<double> ratios;
    double yardstickSeconds = 0;
    for (auto _ : state) {
        const double a = timedRun(program);
        const double b = timedRun(yardstick);
        if (a < 0 || b < 0)
            return state.SkipWithError("a program failed");
        state.SetIterationTime(a);
        yardstickSeconds += b;
        ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["yardstick_ms"] = 1000 * yardstickSeconds / double(ratios.size());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

/// 1,000 different mazes as files in a temporary folder, which lives as long as the object.
struct ThousandMaps {
    QTemporaryDir dir;
    std::vector<std::string> names;
    ThousandMaps()
    {
        for (std::uint32_t seed = 0; seed < 1000; ++seed) {
            const QString name = dir.filePath(u"karte-%1.map"_s.arg(seed));
            QFile file(name);
            const std::string bytes = WriteMap(mazeOfSeed(seed));
            if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()))
                names.push_back(QFile::encodeName(name).toStdString());
        }
    }
};

/// check --json of the 1,000 maps, its JSON Lines (figures included) thrown away, against a
/// yardstick run over the same files.
void checkThousandAgainst(benchmark::State& state, const char* yardstickProgram)
{
    const ThousandMaps maps;
    if (maps.names.size() != 1000)
        return state.SkipWithError("cannot write the maps");
    std::vector<std::string> program{IRRGARTEN_KARTE, "check", "--json"};
    std::vector<std::string> yardstick{yardstickProgram};
    program.insert(program.end(), maps.names.begin(), maps.names.end());
    yardstick.insert(yardstick.end(), maps.names.begin(), maps.names.end());
    runAgainst(state, program, yardstick);
}

// Against the plain checker (bench/plain_checker.cpp: one read, one pass, a search from the
// start that stops at the goal, no figures), the yardstick check must not be slower than.
void BM_Check1000MapsVsPlainChecker(benchmark::State& state)
{
    checkThousandAgainst(state, IRRGARTEN_PLAIN_CHECKER);
}
BENCHMARK(BM_Check1000MapsVsPlainChecker)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// Against the plain search of bench/plain_search.cpp, slower than the plain checker.
void BM_Check1000MapsVsPlainSearch(benchmark::State& state)
{
    checkThousandAgainst(state, IRRGARTEN_PLAIN_SEARCH);
}
BENCHMARK(BM_Check1000MapsVsPlainSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// One check of one map as a whole process, against a QtCore program that only starts and ends.
void BM_CheckOneMapVsMinimalQtCore(benchmark::State& state)
{
    const ThousandMaps maps;
    if (maps.names.empty())
        return state.SkipWithError("cannot write the maps");
    runAgainst(state, {IRRGARTEN_KARTE, "check", maps.names.front()}, {IRRGARTEN_MINIMAL_CORE});
}
BENCHMARK(BM_CheckOneMapVsMinimalQtCore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(101);

// What the thumbnailer runs (render --size 256, a picture of 255 x 255 pixels) as a whole
// process, against one check of the same map.
void BM_ThumbnailVsCheckOneMap(benchmark::State& state)
{
    const ThousandMaps maps;
    if (maps.names.empty())
        return state.SkipWithError("cannot write the maps");
    const std::string picture = QFile::encodeName(maps.dir.filePath(u"vorschau.png"_s)).toStdString();
    runAgainst(state, {IRRGARTEN_KARTE, "render", "--size", "256", maps.names.front(), picture},
               {IRRGARTEN_KARTE, "check", maps.names.front()});
}
BENCHMARK(BM_ThumbnailVsCheckOneMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(101);

// sheet of 100 whole-board mazes (25 pages and their 25 answer pages) as a whole process,
// the PDF written to a temporary folder.
void BM_Sheet100Mazes(benchmark::State& state)
{
    const QTemporaryDir dir;
    const std::string sheet = QFile::encodeName(dir.filePath(u"blatt.pdf"_s)).toStdString();
    for (auto _ : state) {
        const double seconds = timedRun({IRRGARTEN_KARTE, "sheet", "--count", "100", "--seed", "1", "--force", sheet});
        if (seconds < 0)
            return state.SkipWithError("sheet failed");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_Sheet100Mazes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
