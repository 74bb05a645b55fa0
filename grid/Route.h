#pragma once

#include "Grid.h"

#include <optional>
#include <vector>

namespace irrgarten {

/// The fewest steps from cell `from` to cell `to`, where a step goes to one of the four
/// neighbouring cells (no diagonals) and every cell that is not a wall may be entered. None when
/// either end is not a cell or is a wall, or when walls separate them; 0 when from == to.
std::optional<int> routeDistance(const Grid& grid, int from, int to);

/// The cells of one shortest route in walking order, `from` first and `to` last; empty when
/// routeDistance has none. Of several shortest routes it always gives the same one: walking from
/// `from`, each step goes up, else left, else right, else down, whichever stays on a shortest route.
std::vector<int> shortestRoute(const Grid& grid, int from, int to);

} // namespace irrgarten
