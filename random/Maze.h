#pragma once

#include "Grid.h"
#include "RandomTools.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace irrgarten {

/// Rooms of a maze: the cells whose row and column are both even, 43 x 43 of them.
inline constexpr int kMazeRoomsPerSide = (kColumns + 1) / 2;
inline constexpr int kMazeRooms = kMazeRoomsPerSide * kMazeRoomsPerSide;

/// The ways of making a maze, each with its own texture: Wilson's gives every maze the same
/// chance, the backtracker long winding corridors with few dead ends, Prim's and Kruskal's many
/// short branches, recursive division long straight walls, the binary tree open top and left edges.
enum class MazeAlgorithm : std::uint8_t { Wilson, Backtracker, Prim, Kruskal, Division, BinaryTree };

/// Every algorithm, in the order the help and the dialog list them.
inline constexpr std::array kMazeAlgorithms{MazeAlgorithm::Wilson, MazeAlgorithm::Backtracker,
                                            MazeAlgorithm::Prim,   MazeAlgorithm::Kruskal,
                                            MazeAlgorithm::Division, MazeAlgorithm::BinaryTree};

/// The command line's name of an algorithm: "wilson", "backtracker", "prim", "kruskal",
/// "division" or "binarytree".
std::string_view mazeAlgorithmName(MazeAlgorithm algorithm);

/// The algorithm of exactly that name (as mazeAlgorithmName writes it), else none.
std::optional<MazeAlgorithm> mazeAlgorithmNamed(std::string_view name);

/// The largest share of dead ends that braiding opens, in percent.
inline constexpr int kMaxBraid = 100;

/// What kind of maze to make. The defaults make exactly the maze of makeMaze(random).
struct MazeOptions {
    MazeAlgorithm algorithm = MazeAlgorithm::Wilson;
    /// Percent of the dead ends (0 ... kMaxBraid) opened afterwards into a room they are not
    /// joined to, which gives the maze loops.
    int braid = 0;
    /// The goal on the open cell farthest from the start (ties: the lowest index), not cell 7224.
    bool farthestGoal = false;
    friend bool operator==(const MazeOptions&, const MazeOptions&) = default;
};

/// The sides a maze's box may have, in cells: odd (rooms at both ends) from 5 to the board's 85.
inline constexpr int kMinMazeSide = 5;
inline constexpr int kMaxMazeSide = kColumns;

/// Whether a maze's box may be that many cells wide (or high): odd, kMinMazeSide ... kMaxMazeSide.
constexpr bool isMazeSide(int cells)
{
    return cells >= kMinMazeSide && cells <= kMaxMazeSide && cells % 2 == 1;
}

/// Where on the board a maze is made: the box's top-left cell and its size in cells. The maze
/// inside is made as on a board of that size, the box's top-left cell its row 1, column 1.
struct MazeBox {
    int left = 0;
    int top = 0;
    int width = kColumns;
    int height = kRows;

    /// Both sides isMazeSide and the box on the board.
    constexpr bool valid() const
    {
        return isMazeSide(width) && isMazeSide(height) && left >= 0 && top >= 0 && left + width <= kColumns
               && top + height <= kRows;
    }
    constexpr bool contains(int cell) const
    {
        return rowOf(cell) >= top && rowOf(cell) < top + height && columnOf(cell) >= left
               && columnOf(cell) < left + width;
    }
    /// The box's top-left cell, where the start goes, and its bottom-right one.
    constexpr int firstCell() const { return indexOf(top, left); }
    constexpr int lastCell() const { return indexOf(top + height - 1, left + width - 1); }
    friend constexpr bool operator==(const MazeBox&, const MazeBox&) = default;
};

/// The box a maze takes in a box of cells (the editor's selection): the same top-left cell, each
/// side shrunk to the odd number at or below it, so the lattice is counted from that corner;
/// none when a side comes to less than kMinMazeSide or the cells leave the board.
constexpr std::optional<MazeBox> mazeBoxIn(const CellBox& cells)
{
    const auto odd = [](int side) { return side % 2 == 1 ? side : side - 1; };
    const MazeBox box{cells.left, cells.top, odd(cells.columns()), odd(cells.rows())};
    return box.valid() ? std::optional(box) : std::nullopt;
}

/// What becomes of the cells outside a maze's box.
enum class OutsideBox : std::uint8_t {
    Walls, ///< every one a wall (irrgarten-karte generate, the dialog's size)
    Kept   ///< as they were, but a start or goal there becomes a path: the box has its own
           ///< (the dialog's "Nur in der Auswahl")
};

/// A perfect maze drawn from `random`: every room a path, every cell whose row and column are
/// both odd a wall, and of the cells between two neighbouring rooms exactly those open that join
/// the rooms into one tree, each of the possible trees equally likely (Wilson's algorithm). The
/// start is cell 0 and the goal cell 7224, both marked, so StartIndex and GoalIndex name them;
/// no changes are left on record. The draws are made in a fixed order (given in Maze.cpp) that
/// never changes, so one random state always gives the same maze.
Grid makeMaze(RandomState& random);

/// A maze of that kind drawn from `random`: the algorithm's perfect maze on the same lattice,
/// then the braiding and the goal the options ask for. Start and goal are marked and no changes
/// are left on record, as by makeMaze(random); the draws are made in the fixed order given in
/// Maze.cpp and beside each algorithm.
Grid makeMaze(RandomState& random, const MazeOptions& options);

/// The same maze made in a box of the board (box.valid()): the lattice and every rule of the
/// whole board inside it, the draws in the same order, counted from the box's top-left cell;
/// every cell outside the box a wall. The start is the box's first cell, the goal its last (or
/// the farthest open cell within it). The whole board's box makes exactly makeMaze(random, options).
Grid makeMaze(RandomState& random, const MazeOptions& options, const MazeBox& box);

/// Of the mazes of `tries` consecutive seeds from `first` (1 or more; past 4294967295 they go on
/// from 0), made in `box`, the seed of the one whose random walker needs the most steps on
/// average from start to goal (mazeFigures' randomWalk); of several such the first.
std::uint32_t hardestSeed(std::uint32_t first, int tries, const MazeOptions& options, const MazeBox& box);

/// Makes `grid` the maze of this seed and these options exactly as opening the map that
/// `irrgarten-karte generate` writes for the same values would: every cell set through
/// Grid::setKind (so the changes are on record), StartIndex 0 and GoalIndex the goal's cell.
/// Draws only from a state of its own, started at the seed.
void generateMaze(Grid& grid, std::uint32_t seed, const MazeOptions& options = {});

/// The same with the maze in a box (box.valid()), as makeMaze(random, options, box) makes it:
/// the cells outside the box become walls or keep their kinds, by `outside`. Only the cells
/// that change are set, so a small box leaves a small record of changes.
void generateMaze(Grid& grid, std::uint32_t seed, const MazeOptions& options, const MazeBox& box,
                  OutsideBox outside = OutsideBox::Walls);

} // namespace irrgarten
