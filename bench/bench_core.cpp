// Costs of the core operations on a full, varied board.
#include "History.h"
#include "MapText.h"
#include "TestBoards.h"
#include "RandomTools.h"

#include <benchmark/benchmark.h>

using namespace irrgarten;
using irrgarten::testing::variedBoard;

namespace {

void BM_WriteMap(benchmark::State& state)
{
    const Grid grid = variedBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteMap(grid));
}
BENCHMARK(BM_WriteMap);

void BM_ReadMap(benchmark::State& state)
{
    const std::string text = WriteMap(variedBoard());
    Grid grid;
    for (auto _ : state) {
        grid.reset();
        ReadMap(text, grid);
        benchmark::DoNotOptimize(grid.takeChanges());
    }
}
BENCHMARK(BM_ReadMap);

// The random tools in their worst settings.
void BM_ScatterWalls1001(benchmark::State& state)
{
    Grid grid;
    RandomState random;
    for (auto _ : state) {
        ScatterWalls(grid, random, 1000);
        ScatterOpenings(grid, random, 1000);
        benchmark::DoNotOptimize(grid.takeChanges());
    }
}
BENCHMARK(BM_ScatterWalls1001);

void BM_DrawWallLinesFull(benchmark::State& state)
{
    Grid grid;
    RandomState random;
    for (auto _ : state) {
        DrawWallLines(grid, random, 100, 85);
        benchmark::DoNotOptimize(grid.takeChanges());
    }
}
BENCHMARK(BM_DrawWallLinesFull);

void BM_RandomStartOnePathCell(benchmark::State& state)
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, CellKind::Wall);
    RandomState random;
    int next = 0;
    for (auto _ : state) {
        // Each round opens a fresh single path cell, so every search starts from scratch.
        state.PauseTiming();
        if (grid.StartIndex() >= 0) {
            grid.setKind(grid.StartIndex(), CellKind::Wall);
            grid.setStartIndex(-1);
        }
        next = (next + 997) % kCellCount;
        grid.setKind(next, CellKind::Path);
        state.ResumeTiming();
        PlaceRandomStart(grid, random);
    }
}
BENCHMARK(BM_RandomStartOnePathCell);

// Recording an undo step in which every cell changes kind, alone: the board remembered at its
// beginning and compared at its end. The history then holds 1,000 such steps, whose memory is
// reported as history_bytes.
void BM_RecordWholeBoardStep(benchmark::State& state)
{
    const Grid boards[2] = {variedBoard(), [] {
                                Grid g = variedBoard();
                                for (int i = 0; i < kCellCount; ++i)
                                    g.setKind(i, static_cast<CellKind>((int(g.kind(i)) + 1) % 4));
                                return g;
                            }()};
    Grid grid = boards[0];
    History history;
    int next = 1;
    const auto step = [&] {
        history.begin(grid, "zurücksetzen");
        grid = boards[next];
        next ^= 1;
        history.commit(grid);
    };
    for (auto _ : state)
        step();
    while (history.undoCount() < history.limit())
        step();
    state.counters["history_bytes"] = double(history.bytes());
}
BENCHMARK(BM_RecordWholeBoardStep);

} // namespace

BENCHMARK_MAIN();
