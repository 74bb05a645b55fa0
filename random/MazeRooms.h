#pragma once

// The room lattice that every maze algorithm works on, and the steps they share. Internal to
// the generator: the rest of the program sees only Maze.h.

#include "Grid.h"
#include "Maze.h"
#include "RandomTools.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace irrgarten::rooms {

/// Rooms along one side of the board.
inline constexpr int kSide = kMazeRoomsPerSide;

/// The four ways from a room, in the fixed order every algorithm lists them.
enum Direction : std::uint8_t { Up, Left, Right, Down };

/// The cell of room k = roomRow * 43 + roomColumn: (2 * roomRow, 2 * roomColumn).
constexpr int roomCell(int room)
{
    return indexOf(2 * (room / kSide), 2 * (room % kSide));
}

/// The room one step away in that direction; the caller knows it exists.
constexpr int neighbourRoom(int room, Direction direction)
{
    switch (direction) {
    case Up: return room - kSide;
    case Left: return room - 1;
    case Right: return room + 1;
    case Down: return room + kSide;
    }
    return room;
}

/// The directions that lead to an existing room, in the fixed order; returns how many.
int exits(int room, std::array<Direction, 4>& out);

/// The neighbouring rooms that exist, in the fixed order; returns how many.
int neighbourRooms(int room, std::array<int, 4>& out);

/// The neighbouring rooms for which `take` holds, in the fixed order; returns how many.
template <typename Take>
int neighboursWhere(int room, std::array<int, 4>& out, Take take)
{
    std::array<int, 4> all{};
    const int count = neighbourRooms(room, all);
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (take(all[static_cast<std::size_t>(i)]))
            out[static_cast<std::size_t>(kept++)] = all[static_cast<std::size_t>(i)];
    return kept;
}

/// The room whose cell this is; the caller knows it is one.
constexpr int roomOfCell(int cell)
{
    return (rowOf(cell) / 2) * kSide + columnOf(cell) / 2;
}

/// The cell between two neighbouring rooms: halfway between their cells.
constexpr int cellBetween(int room, int other)
{
    return (roomCell(room) + roomCell(other)) / 2;
}

/// A board with every room a path and every cell at odd row and odd column a wall; the cells
/// between two rooms are paths when `joined`, else walls.
Grid roomLattice(bool joined);

/// Opens the cell between two neighbouring rooms.
inline void join(Grid& grid, int room, int other)
{
    grid.setKind(cellBetween(room, other), CellKind::Path);
}

/// A draw in 0 ... count - 1 as an index.
inline std::size_t drawIndex(RandomState& random, int count)
{
    return RandomBelow(random, static_cast<std::uint32_t>(count));
}

/// The algorithms: each joins the rooms of `grid` into one tree, drawing in the order written
/// beside it.
void carveWilson(Grid& grid, RandomState& random);
void carveBacktracker(Grid& grid, RandomState& random);
void carvePrim(Grid& grid, RandomState& random);
void carveKruskal(Grid& grid, RandomState& random);
/// Starts from a lattice with every pair of neighbouring rooms joined and walls it up.
void carveDivision(Grid& grid, RandomState& random);
void carveBinaryTree(Grid& grid, RandomState& random);

/// Opens `percent` % of the dead ends (rounded) into a neighbouring room they are not joined to.
void braid(Grid& grid, RandomState& random, int percent);

/// The open cell farthest from `from` in steps, the lowest index of those equally far.
int farthestOpenCell(const Grid& grid, int from);

} // namespace irrgarten::rooms
