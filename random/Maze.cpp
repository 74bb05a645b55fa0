#include "Maze.h"

#include "MazeRooms.h"
#include "StartSearch.h"

#include "Figures.h"

#include <array>
#include <cstdint>
#include <utility>

namespace irrgarten {

// The draw order, fixed for ever because a seed and the options must always write the same map:
// first the algorithm's draws (Wilson's here, the others' in MazeAlgorithms.cpp), then those of
// braiding (MazeBraid.cpp), none when it is off; placing the start and the goal draws nothing.
//
// A maze in a smaller box is made as on a board of the box's size: the box is placed at the
// board's top left, every cell outside it a wall, and the algorithms see only its rooms; the
// finished box is then moved to its place. So everything below holds for any box, with 43 x 43
// rooms standing for the box's (W + 1) / 2 x (H + 1) / 2.
//
// Wilson's algorithm, the default. Rooms are numbered k = roomRow * 43 + roomColumn; room k is the cell (2 * roomRow, 2 * roomColumn).
// The tree starts as the centre room 924 (cell 3612; in a box, room (rows / 2, columns / 2))
// alone. Then for each room k = 0, 1, ..., 1848
// that is not yet in the tree, a random walk starts at k: standing on a room, list its neighbouring
// rooms that exist, in the order up, left, right, down, draw d = RandomBelow(count of them) and step
// to the d-th; each room remembers the direction it was last left in. The walk ends on the first
// room that is in the tree. Then, starting again at k and following the remembered directions
// (which erases the walk's loops), every room passed joins the tree and the cell between it and
// the next room becomes a path. It makes no other draws.
//
// Wilson's algorithm gives every spanning tree the same chance whatever the root, unlike a
// depth-first search, whose mazes are long corridors with few branches. The root sits in the
// centre because a walk then meets the tree about twice as soon as from a corner: over four
// million seeds a maze took 11,200 steps on average and never more than 83,000.

using namespace rooms;

namespace {

/// What the generator knows of each algorithm: its command-line name and how it carves.
struct AlgorithmRow {
    MazeAlgorithm algorithm;
    std::string_view name;
    void (*carve)(const Lattice&, Grid&, RandomState&);
};

/// Every algorithm once, in the order of kMazeAlgorithms.
constexpr std::array<AlgorithmRow, kMazeAlgorithms.size()> kAlgorithms{{
    {MazeAlgorithm::Wilson, "wilson", carveWilson},
    {MazeAlgorithm::Backtracker, "backtracker", carveBacktracker},
    {MazeAlgorithm::Prim, "prim", carvePrim},
    {MazeAlgorithm::Kruskal, "kruskal", carveKruskal},
    {MazeAlgorithm::Division, "division", carveDivision},
    {MazeAlgorithm::BinaryTree, "binarytree", carveBinaryTree},
}};

constexpr bool inTableOrder()
{
    for (std::size_t i = 0; i < kAlgorithms.size(); ++i)
        if (kAlgorithms[i].algorithm != kMazeAlgorithms[i] || static_cast<std::size_t>(kMazeAlgorithms[i]) != i)
            return false;
    return true;
}
static_assert(inTableOrder(), "one row per algorithm, at the algorithm's own value");

const AlgorithmRow& rowOf(MazeAlgorithm algorithm)
{
    return kAlgorithms[static_cast<std::size_t>(algorithm)];
}

} // namespace

void rooms::carveWilson(const Lattice& lattice, Grid& grid, RandomState& random)
{
    std::array<bool, kMazeRooms> inTree{};
    std::array<Direction, kMazeRooms> leftBy{};
    inTree[static_cast<std::size_t>(lattice.centre())] = true;
    for (int start = 0; start < lattice.count(); ++start) {
        if (inTree[static_cast<std::size_t>(start)])
            continue;
        for (int room = start; !inTree[static_cast<std::size_t>(room)];) {
            std::array<Direction, 4> ways{};
            const int count = lattice.exits(room, ways);
            const Direction way = ways[drawIndex(random, count)];
            leftBy[static_cast<std::size_t>(room)] = way;
            room = lattice.neighbourRoom(room, way);
        }
        for (int room = start; !inTree[static_cast<std::size_t>(room)];) {
            inTree[static_cast<std::size_t>(room)] = true;
            const int next = lattice.neighbourRoom(room, leftBy[static_cast<std::size_t>(room)]);
            lattice.join(grid, room, next);
            room = next;
        }
    }
}

std::string_view mazeAlgorithmName(MazeAlgorithm algorithm)
{
    return rowOf(algorithm).name;
}

std::optional<MazeAlgorithm> mazeAlgorithmNamed(std::string_view name)
{
    for (const MazeAlgorithm algorithm : kMazeAlgorithms)
        if (mazeAlgorithmName(algorithm) == name)
            return algorithm;
    return std::nullopt;
}

Grid makeMaze(RandomState& random)
{
    return makeMaze(random, MazeOptions{});
}

Grid makeMaze(RandomState& random, const MazeOptions& options)
{
    return makeMaze(random, options, MazeBox{});
}

namespace {

/// The maze of the box's size with the box at the board's top left.
Grid mazeAtTopLeft(RandomState& random, const MazeOptions& options, const Lattice& lattice)
{
    Grid grid = roomLattice(lattice, options.algorithm == MazeAlgorithm::Division);
    rowOf(options.algorithm).carve(lattice, grid, random);
    braid(lattice, grid, random, options.braid);
    return grid;
}

} // namespace

Grid makeMaze(RandomState& random, const MazeOptions& options, const MazeBox& box)
{
    const Lattice lattice{(box.width + 1) / 2, (box.height + 1) / 2};
    Grid atTopLeft = mazeAtTopLeft(random, options, lattice);
    const int goal = options.farthestGoal ? StartSearch(atTopLeft, 0).farthestCell() : indexOf(box.height - 1, box.width - 1);
    const int shift = box.firstCell();
    Grid grid;
    if (shift == 0) {
        grid = std::move(atTopLeft);
    } else {
        for (int cell = 0; cell < kCellCount; ++cell)
            grid.setKind(cell, box.contains(cell) ? atTopLeft.kind(cell - shift) : CellKind::Wall);
    }
    grid.markStart(shift);
    grid.markGoal(goal + shift);
    grid.takeChanges();
    return grid;
}

std::uint32_t hardestSeed(std::uint32_t first, int tries, const MazeOptions& options, const MazeBox& box)
{
    std::uint32_t best = first;
    int most = -1;
    for (int i = 0; i < tries; ++i) {
        const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
        RandomState random{seed};
        const Grid maze = makeMaze(random, options, box);
        // Every maze has its route, so every one has the measure.
        const int steps = mazeFigures(maze, {maze.StartIndex(), maze.GoalIndex()}).randomWalk.value_or(0);
        if (steps > most) {
            most = steps;
            best = seed;
        }
    }
    return best;
}

void generateMaze(Grid& grid, std::uint32_t seed, const MazeOptions& options)
{
    generateMaze(grid, seed, options, MazeBox{});
}

void generateMaze(Grid& grid, std::uint32_t seed, const MazeOptions& options, const MazeBox& box, OutsideBox outside)
{
    RandomState random{seed};
    const Grid maze = makeMaze(random, options, box);
    for (int i = 0; i < kCellCount; ++i) {
        const CellKind kind = grid.kind(i);
        const bool keep = outside == OutsideBox::Kept && !box.contains(i);
        grid.setKind(i, !keep ? maze.kind(i) : kind == CellKind::Start || kind == CellKind::Goal ? CellKind::Path : kind);
    }
    grid.setStartIndex(maze.StartIndex());
    grid.setGoalIndex(maze.GoalIndex());
}

} // namespace irrgarten
