/*
 * Picks cells at random to mark start and goal or to turn cells into walls and paths. Every draw
 * goes through RandomBelow and advances the caller's state, so an added, dropped or reordered draw
 * changes all later results.
 */
#include "RandomTools.h"

#include <algorithm>

namespace irrgarten {

std::uint32_t RandomBelow(RandomState& random, std::uint32_t n)
{
    // Unsigned wrap-around is the mod 2^32. From state 0, the first draw gives 0; the second
    // reaches state 134775814, which for n = 7225 gives 226.
    random.state = random.state * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{n} * random.state) >> 32);
}

namespace {

int drawCell(RandomState& random)
{
    return static_cast<int>(RandomBelow(random, kCellCount));
}

int drawPathCell(const Grid& grid, RandomState& random)
{
    // Ends only if a path cell exists, so callers check the count first.
    for (;;) {
        const int i = drawCell(random);
        if (grid.kind(i) == CellKind::Path)
            return i;
    }
}

void scatter(Grid& grid, RandomState& random, int attempts, CellKind from, CellKind to)
{
    for (int a = 0; a <= attempts; ++a) {
        const int i = drawCell(random);
        if (grid.kind(i) == from)
            grid.setKind(i, to);
    }
}

} // namespace

void PlaceRandomStart(Grid& grid, RandomState& random)
{
    if (grid.count(CellKind::Path) > 0)
        grid.markStart(drawPathCell(grid, random));
}

void PlaceRandomGoal(Grid& grid, RandomState& random)
{
    if (grid.count(CellKind::Path) > 0)
        grid.markGoal(drawPathCell(grid, random));
}

void ScatterWalls(Grid& grid, RandomState& random, int attempts)
{
    scatter(grid, random, attempts, CellKind::Path, CellKind::Wall);
}

void ScatterOpenings(Grid& grid, RandomState& random, int attempts)
{
    scatter(grid, random, attempts, CellKind::Wall, CellKind::Path);
}

void DrawWallLines(Grid& grid, RandomState& random, int lineSetting, int lengthSetting)
{
    const int count = std::max(lineSetting, 0) / 2;
    const int p = std::clamp(lengthSetting, 0, kColumns - 1);
    for (int line = 0; line < count; ++line) {
        // Keeps the line's lowest cell on the board: p = 84 leaves 7225 - 7140 = 85 starts, the
        // top row.
        const int s = static_cast<int>(RandomBelow(random, static_cast<std::uint32_t>(kCellCount - kColumns * p)));
        for (int k = 0; k <= p; ++k)
            grid.setKind(s + k * kColumns, CellKind::Wall);
    }
    for (int line = 0; line < count; ++line) {
        int s = drawCell(random);
        // A start too far right would wrap into the next row, so it is redrawn; the number of
        // draws varies.
        while (columnOf(s) > kColumns - 1 - p)
            s = drawCell(random);
        for (int k = 0; k <= p; ++k)
            grid.setKind(s + k, CellKind::Wall);
    }
}

} // namespace irrgarten
