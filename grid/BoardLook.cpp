/*
 * Gives every cell one byte-sized entry that says how it is painted: its kind first, then a grey
 * shade on the reached paths, then the route on top. boardLook computes this from scratch, while
 * ShownBoard keeps the last look, route and steps and returns the cells to repaint. Its follow
 * patches the kept look, so it must be told of each change since the last call.
 */
#include "BoardLook.h"

#include "Route.h"
#include "StartSearch.h"

#include <algorithm>
#include <cstring>

namespace irrgarten {

static_assert(kFirstShade + kShades <= 256, "every entry fits a byte");
static_assert(kNearestGrey - (kShades - 1) >= 0, "the farthest shade is a grey");

// Scales nearest..farthest to 0..kShades - 1, rounding halves up by adding span before dividing by
// 2 * span. For nearest 1 and farthest 5, step 1 gives 4 / 8 = 0 and step 5 gives (8 * (kShades -
// 1) + 4) / 8 = kShades - 1. A span of 0 returns early, as it would divide by zero.
int distanceShade(int steps, int nearest, int farthest)
{
    const int span = farthest - nearest;
    if (span <= 0)
        return 0;
    // Integers only, so that every program rounds alike.
    return ((steps - nearest) * (kShades - 1) * 2 + span) / (2 * span);
}

namespace {

// Two passes, since no shade is known until both extremes are. Start and goal cells are left out
// of both and keep their own entries.
void shadeDistances(const Grid& grid, const StartSearch& search, BoardLook& look)
{
    int nearest = kCellCount;
    int farthest = -1;
    for (int i = 0; i < kCellCount; ++i) {
        if (grid.kind(i) == CellKind::Path && search.steps(i) >= 0) {
            nearest = std::min(nearest, search.steps(i));
            farthest = std::max(farthest, search.steps(i));
        }
    }
    for (int i = 0; i < kCellCount; ++i)
        if (grid.kind(i) == CellKind::Path && search.steps(i) >= 0)
            look[static_cast<std::size_t>(i)] =
                static_cast<LookEntry>(kFirstShade + distanceShade(search.steps(i), nearest, farthest));
}

} // namespace

BoardLook boardLook(const Grid& grid, Overlays overlays, std::optional<std::vector<int>>* route, StepCounts* steps)
{
    // Filled before any return: without the distances overlay the caller gets -1 throughout, not
    // old counts.
    if (steps)
        steps->fill(-1);
    static_assert(sizeof(CellKind) == sizeof(LookEntry), "a kind is its entry");
    BoardLook look;
    std::memcpy(look.data(), grid.kinds().data(), look.size());
    if (route)
        route->reset();
    if (!overlays.route && !overlays.distances)
        return look;
    const RouteEnds ends = endsAsSaved(grid);
    std::optional<std::vector<int>> cells;
    if (overlays.distances) {
        const StartSearch search(grid, ends.start);
        shadeDistances(grid, search, look);
        if (steps)
            for (int i = 0; i < kCellCount; ++i)
                (*steps)[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(search.steps(i));
        // Only the cells strictly between start and goal turn yellow.
        if (const std::vector<int> whole = search.routeTo(ends.goal); overlays.route && !whole.empty()) {
            // Set even when nothing lies between: a start beside its goal gives an empty list,
            // while no route leaves cells unset. A route of 5 cells turns 3 yellow.
            cells.emplace();
            if (whole.size() > 2)
                cells->assign(whole.begin() + 1, whole.end() - 1);
        }
    } else {
        // The same route; its own search stops once it meets the start, which on an open
        // board is half the work of searching the whole board from the start.
        cells = routeBetween(grid, ends.start, ends.goal);
    }
    // Runs after the shading, so yellow replaces grey, and before cells is moved from.
    for (const int cell : cells.value_or(std::vector<int>{}))
        look[static_cast<std::size_t>(cell)] = kRouteEntry;
    if (route)
        *route = std::move(cells);
    return look;
}

StepCounts ShownBoard::noSteps()
{
    StepCounts none;
    none.fill(-1);
    return none;
}

std::vector<int> ShownBoard::show(const Grid& grid, Overlays overlays)
{
    mOverlays = overlays;
    return findAgain(grid);
}

// With an overlay on, one changed cell can alter distances or the route far away, so only a plain
// board with a listed record is patched cell by cell.
std::vector<int> ShownBoard::follow(const Grid& grid, const ChangedCells& changes)
{
    if (mOverlays.route || mOverlays.distances || !changes.listed())
        return findAgain(grid);
    std::vector<int> changed(changes.indices.begin(), changes.indices.begin() + changes.count);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const int cell : changed)
        mLook[static_cast<std::size_t>(cell)] = static_cast<LookEntry>(grid.kind(cell));
    return changed;
}

// Compares with the old look before overwriting it, and returns the cells in ascending order, as
// follow does. In mRoute, no route and a route with nothing between its ends are both empty.
std::vector<int> ShownBoard::findAgain(const Grid& grid)
{
    std::optional<std::vector<int>> route;
    const BoardLook next = boardLook(grid, mOverlays, &route, &mSteps);
    mRoute = route.value_or(std::vector<int>{});
    std::vector<int> changed;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (next[static_cast<std::size_t>(cell)] != mLook[static_cast<std::size_t>(cell)])
            changed.push_back(cell);
    mLook = next;
    return changed;
}

} // namespace irrgarten
