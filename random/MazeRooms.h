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

/// The four ways from a room, in the fixed order every algorithm lists them.
enum Direction : std::uint8_t { Up, Left, Right, Down };

/// The rooms of a maze's box, which every algorithm works on with the box at the board's top
/// left: room k = roomRow * columns + roomColumn is the cell (2 * roomRow, 2 * roomColumn).
/// The whole board is 43 x 43 rooms; a box of W x H cells has (W + 1) / 2 x (H + 1) / 2.
struct Lattice {
    int columns = kMazeRoomsPerSide;
    int rows = kMazeRoomsPerSide;

    constexpr int count() const { return columns * rows; }
    /// The cells of the box: 2 * columns - 1 wide, 2 * rows - 1 high.
    constexpr int cellColumns() const { return 2 * columns - 1; }
    constexpr int cellRows() const { return 2 * rows - 1; }
    constexpr bool inBox(int cell) const { return rowOf(cell) < cellRows() && columnOf(cell) < cellColumns(); }

    constexpr int roomCell(int room) const { return indexOf(2 * (room / columns), 2 * (room % columns)); }
    /// The room whose cell this is; the caller knows it is one.
    constexpr int roomOfCell(int cell) const { return (rowOf(cell) / 2) * columns + columnOf(cell) / 2; }
    constexpr int at(int row, int column) const { return row * columns + column; }
    /// The room in the middle, (rows / 2, columns / 2).
    constexpr int centre() const { return at(rows / 2, columns / 2); }

    /// The room one step away in that direction; the caller knows it exists.
    constexpr int neighbourRoom(int room, Direction direction) const
    {
        switch (direction) {
        case Up: return room - columns;
        case Left: return room - 1;
        case Right: return room + 1;
        case Down: return room + columns;
        }
        return room;
    }

    /// The cell between two neighbouring rooms: halfway between their cells.
    constexpr int cellBetween(int room, int other) const { return (roomCell(room) + roomCell(other)) / 2; }

    /// The directions that lead to an existing room, in the fixed order; returns how many.
    int exits(int room, std::array<Direction, 4>& out) const;

    /// The neighbouring rooms that exist, in the fixed order; returns how many.
    int neighbourRooms(int room, std::array<int, 4>& out) const;

    /// The neighbouring rooms for which `take` holds, in the fixed order; returns how many.
    template <typename Take>
    int neighboursWhere(int room, std::array<int, 4>& out, Take take) const
    {
        std::array<int, 4> all{};
        const int count = neighbourRooms(room, all);
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (take(all[static_cast<std::size_t>(i)]))
                out[static_cast<std::size_t>(kept++)] = all[static_cast<std::size_t>(i)];
        return kept;
    }

    /// Opens the cell between two neighbouring rooms.
    void join(Grid& grid, int room, int other) const { grid.setKind(cellBetween(room, other), CellKind::Path); }
};

/// A board whose box (at the top left) has every room a path and every cell at odd row and odd
/// column a wall, the cells between two rooms paths when `joined`, else walls; every cell
/// outside the box a wall.
Grid roomLattice(const Lattice& lattice, bool joined);

/// A draw in 0 ... count - 1 as an index.
inline std::size_t drawIndex(RandomState& random, int count)
{
    return RandomBelow(random, static_cast<std::uint32_t>(count));
}

/// The algorithms: each joins the rooms of `grid` into one tree, drawing in the order written
/// beside it.
void carveWilson(const Lattice& lattice, Grid& grid, RandomState& random);
void carveBacktracker(const Lattice& lattice, Grid& grid, RandomState& random);
void carvePrim(const Lattice& lattice, Grid& grid, RandomState& random);
void carveKruskal(const Lattice& lattice, Grid& grid, RandomState& random);
/// Starts from a lattice with every pair of neighbouring rooms joined and walls it up.
void carveDivision(const Lattice& lattice, Grid& grid, RandomState& random);
void carveBinaryTree(const Lattice& lattice, Grid& grid, RandomState& random);

/// Opens `percent` % of the dead ends (rounded) into a neighbouring room they are not joined to.
void braid(const Lattice& lattice, Grid& grid, RandomState& random, int percent);

} // namespace irrgarten::rooms
