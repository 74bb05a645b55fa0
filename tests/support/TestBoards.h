#pragma once

#include "Geometry.h"
#include "Grid.h"
#include "Route.h"

#include <optional>
#include <vector>

namespace irrgarten::testing {

/// The steps of shortestRoute from `from` to `to`, the route the programs draw; none without one.
inline std::optional<int> routeSteps(const Grid& grid, int from, int to)
{
    const std::vector<int> route = shortestRoute(grid, from, to);
    if (route.empty())
        return std::nullopt;
    return static_cast<int>(route.size()) - 1;
}

/// A board using all four kinds in an irregular pattern, with several start and goal cells,
/// so that every digit both changes some cells and re-sets others to the kind they have; no
/// changes are left on record.
inline Grid variedBoard()
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, static_cast<CellKind>((i * 7 + i / kColumns) % 4));
    grid.takeChanges();
    return grid;
}

/// A board drawn from its top-left corner on `rest`, the kind of every cell not drawn: '#'
/// wall, '.' path, 'S' and 'Z' marked as start and goal, 's' and 'z' start- and goal-coloured
/// cells that are not remembered, 'X' a remembered start since painted over as a wall.
inline Grid drawnBoard(const std::vector<const char*>& picture, CellKind rest)
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, rest);
    for (int row = 0; row < int(picture.size()); ++row) {
        for (int column = 0; picture[std::size_t(row)][column] != '\0'; ++column) {
            const int i = indexOf(row, column);
            switch (picture[std::size_t(row)][column]) {
            case '#': grid.setKind(i, CellKind::Wall); break;
            case '.': grid.setKind(i, CellKind::Path); break;
            case 'S': grid.markStart(i); break;
            case 'Z': grid.markGoal(i); break;
            case 's': grid.setKind(i, CellKind::Start); break;
            case 'z': grid.setKind(i, CellKind::Goal); break;
            case 'X': grid.markStart(i); grid.setKind(i, CellKind::Wall); break;
            default: break;
            }
        }
    }
    return grid;
}

/// Whether two cells share a side.
inline bool areNeighbours(int a, int b)
{
    const int dr = rowOf(a) - rowOf(b);
    const int dc = columnOf(a) - columnOf(b);
    return dr * dr + dc * dc == 1;
}

} // namespace irrgarten::testing
