// Costs of the core operations on a full, varied board.
#include "MapText.h"
#include "RandomTools.h"

#include <benchmark/benchmark.h>

using namespace irrgarten;

namespace {

Grid variedBoard()
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, static_cast<CellKind>((i * 7 + i / 85) % 4));
    grid.takeChanges();
    return grid;
}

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

} // namespace

BENCHMARK_MAIN();
