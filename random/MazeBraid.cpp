#include "MazeRooms.h"

#include <utility>
#include <vector>

namespace irrgarten::rooms {

namespace {

bool isOpen(const Grid& grid, int cell)
{
    return grid.kind(cell) != CellKind::Wall;
}

/// An open cell with exactly one open neighbour. Kept here, small, for braiding alone.
bool isDeadEnd(const Grid& grid, int cell)
{
    int open = 0;
    forEachNeighbour(cell, [&](int next) { open += isOpen(grid, next) ? 1 : 0; });
    return isOpen(grid, cell) && open == 1;
}

/// Joins a dead-end room to a neighbour it is not joined to: one that is no dead end itself if
/// there is one, so that one opening ends as few other dead ends as it can.
void openDeadEnd(const Lattice& lattice, Grid& grid, RandomState& random, int room)
{
    const auto shut = [&](int other) { return !isOpen(grid, lattice.cellBetween(room, other)); };
    std::array<int, 4> targets{};
    int count = lattice.neighboursWhere(
        room, targets, [&](int other) { return shut(other) && !isDeadEnd(grid, lattice.roomCell(other)); });
    if (count == 0)
        count = lattice.neighboursWhere(room, targets, shut);
    lattice.join(grid, room, targets[drawIndex(random, count)]);
}

} // namespace

// Braiding, after the algorithm and only when percent > 0. The dead ends (open cells with exactly
// one open neighbour, the start's and the goal's cells included; on the lattice they are rooms;
// the cells outside the box are walls) are listed in index order, D of them, and n = round(percent * D / 100), halves up. Then for
// i = 0 ... n - 1: draw among D - i and swap the i-th dead end with the one that many places
// after it (the first n steps of a Fisher-Yates shuffle). If the i-th is still a dead end, list
// its neighbouring rooms it is not joined to, keep those that are no dead ends if there are any,
// draw among them and join it to that one. One that an earlier opening reached is no dead end
// any more and is left as it is.
void braid(const Lattice& lattice, Grid& grid, RandomState& random, int percent)
{
    if (percent <= 0)
        return;
    std::vector<int> deadEnds;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (isDeadEnd(grid, cell))
            deadEnds.push_back(cell);
    const int total = static_cast<int>(deadEnds.size());
    const int opened = (percent * total + 50) / 100;
    for (int i = 0; i < opened; ++i) {
        const auto at = static_cast<std::size_t>(i);
        std::swap(deadEnds[at], deadEnds[at + drawIndex(random, total - i)]);
        if (isDeadEnd(grid, deadEnds[at]))
            openDeadEnd(lattice, grid, random, lattice.roomOfCell(deadEnds[at]));
    }
}

} // namespace irrgarten::rooms
