#include "MazeRooms.h"

#include <numeric>
#include <utility>
#include <vector>

// Each algorithm's draws, in an order fixed for ever (see Maze.cpp). Neighbouring rooms are
// always listed up, left, right, down, and "draw among n" means d = RandomBelow(n), taking the
// d-th; that draw is made even when n is 1, so the order never depends on a shortcut.
//
// Their textures, as dead ends among the 1,849 rooms over seeds 0 to 1,999 (lowest to highest):
// Wilson's 27-31 %, the backtracker 8.5-12 %, Prim's 33-38 %, Kruskal's 29-32 %, recursive
// division 24-30 %, the binary tree 23-27 %. Each takes 0.1-0.3 ms for the board.

namespace irrgarten::rooms {

int Lattice::exits(int room, std::array<Direction, 4>& out) const
{
    const int row = room / columns;
    const int column = room % columns;
    int count = 0;
    if (row > 0)
        out[static_cast<std::size_t>(count++)] = Up;
    if (column > 0)
        out[static_cast<std::size_t>(count++)] = Left;
    if (column < columns - 1)
        out[static_cast<std::size_t>(count++)] = Right;
    if (row < rows - 1)
        out[static_cast<std::size_t>(count++)] = Down;
    return count;
}

int Lattice::neighbourRooms(int room, std::array<int, 4>& out) const
{
    std::array<Direction, 4> ways{};
    const int count = exits(room, ways);
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = neighbourRoom(room, ways[static_cast<std::size_t>(i)]);
    return count;
}

Grid roomLattice(const Lattice& lattice, bool joined)
{
    Grid grid;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (!lattice.inBox(indexOf(row, column)) || (row % 2 != 0 && column % 2 != 0)
                || (!joined && (row % 2 != 0 || column % 2 != 0)))
                grid.setKind(indexOf(row, column), CellKind::Wall);
    return grid;
}

namespace {

/// Union-find over the rooms, for Kruskal's algorithm.
class RoomSets {
public:
    RoomSets() { std::iota(mParent.begin(), mParent.end(), 0); }
    /// Puts both rooms in one set; false when they were in one already.
    bool unite(int a, int b)
    {
        a = find(a);
        b = find(b);
        mParent[static_cast<std::size_t>(a)] = b;
        return a != b;
    }

private:
    int find(int room)
    {
        // Path halving: the trees stay flat without recursion.
        while (mParent[static_cast<std::size_t>(room)] != room) {
            auto& parent = mParent[static_cast<std::size_t>(room)];
            parent = mParent[static_cast<std::size_t>(parent)];
            room = parent;
        }
        return room;
    }
    std::array<int, kMazeRooms> mParent{};
};

/// A rectangle of rooms: its top-left room's row and column, and its size in rooms.
struct Chamber {
    int row;
    int column;
    int height;
    int width;
};

} // namespace

// The backtracker (depth-first search): a path of rooms grows from room 0. Standing on the last
// room of the path, draw among its neighbours not yet reached, join that one and step on to it;
// with none left, step back along the path. Ends when the path is empty again.
void carveBacktracker(const Lattice& lattice, Grid& grid, RandomState& random)
{
    std::array<bool, kMazeRooms> reached{};
    std::vector<int> path{0};
    path.reserve(static_cast<std::size_t>(lattice.count()));
    reached[0] = true;
    while (!path.empty()) {
        std::array<int, 4> ways{};
        const int count = lattice.neighboursWhere(path.back(), ways, [&](int r) { return !reached[static_cast<std::size_t>(r)]; });
        if (count == 0) {
            path.pop_back();
            continue;
        }
        const int next = ways[drawIndex(random, count)];
        lattice.join(grid, path.back(), next);
        reached[static_cast<std::size_t>(next)] = true;
        path.push_back(next);
    }
}

// Prim's algorithm: the tree starts as room 0; its frontier is a list of the rooms beside the
// tree, each added once, in the order they come to lie beside it (a new tree room's neighbours
// in the fixed order). Each round draws a position among the frontier, takes that room out (the
// list's last room moves into its place), draws among its neighbours in the tree and joins it to
// that one, then adds its neighbours outside the tree and the frontier.
void carvePrim(const Lattice& lattice, Grid& grid, RandomState& random)
{
    std::array<bool, kMazeRooms> inTree{};
    std::array<bool, kMazeRooms> listed{};
    std::vector<int> frontier;
    frontier.reserve(static_cast<std::size_t>(lattice.count()));
    const auto grow = [&](int room) {
        inTree[static_cast<std::size_t>(room)] = true;
        std::array<int, 4> beside{};
        const int count = lattice.neighboursWhere(room, beside, [&](int r) {
            return !inTree[static_cast<std::size_t>(r)] && !listed[static_cast<std::size_t>(r)];
        });
        for (int i = 0; i < count; ++i) {
            listed[static_cast<std::size_t>(beside[static_cast<std::size_t>(i)])] = true;
            frontier.push_back(beside[static_cast<std::size_t>(i)]);
        }
    };
    grow(0);
    while (!frontier.empty()) {
        const std::size_t at = drawIndex(random, static_cast<int>(frontier.size()));
        const int room = frontier[at];
        frontier[at] = frontier.back();
        frontier.pop_back();
        std::array<int, 4> tree{};
        const int count = lattice.neighboursWhere(room, tree, [&](int r) { return inTree[static_cast<std::size_t>(r)]; });
        lattice.join(grid, room, tree[drawIndex(random, count)]);
        grow(room);
    }
}

// Kruskal's algorithm: the walls between rooms are listed room by room (k = 0, 1, ...), each
// room's wall to the right before the one below. The list is shuffled (Fisher-Yates from its
// end: for i = last ... 1, draw among i + 1 and swap the i-th with the drawn one), then each wall
// in turn is opened if its two rooms are not yet joined by a way.
void carveKruskal(const Lattice& lattice, Grid& grid, RandomState& random)
{
    std::vector<std::pair<int, int>> walls;
    walls.reserve(2 * static_cast<std::size_t>(lattice.count()));
    for (int room = 0; room < lattice.count(); ++room) {
        if (room % lattice.columns < lattice.columns - 1)
            walls.emplace_back(room, room + 1);
        if (room / lattice.columns < lattice.rows - 1)
            walls.emplace_back(room, room + lattice.columns);
    }
    for (std::size_t i = walls.size() - 1; i > 0; --i)
        std::swap(walls[i], walls[drawIndex(random, static_cast<int>(i + 1))]);
    RoomSets sets;
    for (const auto& [room, other] : walls)
        if (sets.unite(room, other))
            lattice.join(grid, room, other);
}

namespace {

/// Walls a chamber in two, leaving one gap, then each half the same way (the top or left one first).
/// A chamber one room high or wide stays a corridor.
void divide(const Lattice& lattice, Grid& grid, RandomState& random, const Chamber& c)
{
    if (c.height < 2 || c.width < 2)
        return;
    const bool across = c.height != c.width ? c.height > c.width : drawIndex(random, 2) == 0;
    const int length = across ? c.width : c.height;
    const int after = static_cast<int>(drawIndex(random, (across ? c.height : c.width) - 1));
    const int gap = static_cast<int>(drawIndex(random, length));
    for (int i = 0; i < length; ++i) {
        if (i == gap)
            continue;
        const int room = across ? lattice.at(c.row + after, c.column + i) : lattice.at(c.row + i, c.column + after);
        grid.setKind(lattice.cellBetween(room, lattice.neighbourRoom(room, across ? Down : Right)), CellKind::Wall);
    }
    if (across) {
        divide(lattice, grid, random, {c.row, c.column, after + 1, c.width});
        divide(lattice, grid, random, {c.row + after + 1, c.column, c.height - after - 1, c.width});
    } else {
        divide(lattice, grid, random, {c.row, c.column, c.height, after + 1});
        divide(lattice, grid, random, {c.row, c.column + after + 1, c.height, c.width - after - 1});
    }
}

} // namespace

// Recursive division: all rooms start joined, as one chamber of all the rooms (43 x 43 on the
// whole board). A chamber at least two
// rooms high and wide gets a wall across it: across (between two rows of rooms) if it is higher
// than wide, down (between two columns) if wider than high, and if square draw among 2 (0:
// across). Then draw among height - 1 (or width - 1) the row (column) of rooms the wall runs
// below (right of), and among the wall's length the one room where it keeps a gap. Then the top
// (left) part is divided, and after it the other.
void carveDivision(const Lattice& lattice, Grid& grid, RandomState& random)
{
    divide(lattice, grid, random, {0, 0, lattice.rows, lattice.columns});
}

// The binary tree: for each room k = 0, 1, ... with a room above and one to the left, draw among
// 2 (0: up, 1: left) and join it to that one; a room in the top row is joined to the left, one in
// the left column up, without a draw; room 0 stays as it is.
void carveBinaryTree(const Lattice& lattice, Grid& grid, RandomState& random)
{
    for (int room = 1; room < lattice.count(); ++room) {
        const bool up = room >= lattice.columns;
        const bool left = room % lattice.columns > 0;
        const bool goUp = up && (!left || drawIndex(random, 2) == 0);
        lattice.join(grid, room, lattice.neighbourRoom(room, goUp ? Up : Left));
    }
}

} // namespace irrgarten::rooms
