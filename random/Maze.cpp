#include "Maze.h"

#include "MazeRooms.h"

#include <array>
#include <cstdint>

namespace irrgarten {

// The draw order, fixed for ever because a seed and the options must always write the same map:
// first the algorithm's draws (Wilson's here, the others' in MazeAlgorithms.cpp), then those of
// braiding (MazeBraid.cpp), none when it is off; placing the start and the goal draws nothing.
//
// Wilson's algorithm, the default. Rooms are numbered k = roomRow * 43 + roomColumn; room k is the cell (2 * roomRow, 2 * roomColumn).
// The tree starts as the centre room 924 (cell 3612) alone. Then for each room k = 0, 1, ..., 1848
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

constexpr int kRootRoom = kMazeRooms / 2;

constexpr std::array<std::string_view, kMazeAlgorithms.size()> kAlgorithmNames{
    "wilson", "backtracker", "prim", "kruskal", "division", "binarytree"};

} // namespace

void rooms::carveWilson(Grid& grid, RandomState& random)
{
    std::array<bool, kMazeRooms> inTree{};
    std::array<Direction, kMazeRooms> leftBy{};
    inTree[kRootRoom] = true;
    for (int start = 0; start < kMazeRooms; ++start) {
        if (inTree[static_cast<std::size_t>(start)])
            continue;
        for (int room = start; !inTree[static_cast<std::size_t>(room)];) {
            std::array<Direction, 4> ways{};
            const int count = exits(room, ways);
            const Direction way = ways[drawIndex(random, count)];
            leftBy[static_cast<std::size_t>(room)] = way;
            room = neighbourRoom(room, way);
        }
        for (int room = start; !inTree[static_cast<std::size_t>(room)];) {
            inTree[static_cast<std::size_t>(room)] = true;
            const int next = neighbourRoom(room, leftBy[static_cast<std::size_t>(room)]);
            join(grid, room, next);
            room = next;
        }
    }
}

std::string_view mazeAlgorithmName(MazeAlgorithm algorithm)
{
    return kAlgorithmNames[static_cast<std::size_t>(algorithm)];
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
    using Carve = void (*)(Grid&, RandomState&);
    constexpr std::array<Carve, kMazeAlgorithms.size()> carvers{
        carveWilson, carveBacktracker, carvePrim, carveKruskal, carveDivision, carveBinaryTree};
    Grid grid = roomLattice(options.algorithm == MazeAlgorithm::Division);
    carvers[static_cast<std::size_t>(options.algorithm)](grid, random);
    braid(grid, random, options.braid);
    grid.markStart(0);
    grid.markGoal(options.farthestGoal ? farthestOpenCell(grid, 0) : kCellCount - 1);
    grid.takeChanges();
    return grid;
}

void generateMaze(Grid& grid, std::uint32_t seed, const MazeOptions& options)
{
    RandomState random{seed};
    const Grid maze = makeMaze(random, options);
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, maze.kind(i));
    grid.setStartIndex(maze.StartIndex());
    grid.setGoalIndex(maze.GoalIndex());
}

} // namespace irrgarten
