#pragma once

#include "Grid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace irrgarten {

/// What a cell shows, as an entry of the board's palette: 0 to 3 its kind (the map digit),
/// kRouteEntry the route, and from kFirstShade on the shades of the distance ramp, nearest first.
using LookEntry = std::uint8_t;
inline constexpr LookEntry kRouteEntry = 4;
inline constexpr LookEntry kFirstShade = 5;
/// The distance ramp: greys from 224 (nearest) down to 56 (farthest), one step of the grey value
/// per shade. A grey's Rec. 709 luma is its value, so the nearest and the farthest cells are
/// 168 of 255 apart and the lightness falls with every shade; even steps of the sRGB value are
/// close to even steps of perceived lightness (CIE L* about 89 to 23). No hue at all: it cannot
/// be mistaken for the four kinds or the route, by anyone, whatever colours they can tell
/// apart, and the yellow route on top stands out from every shade.
inline constexpr int kShades = 169;
inline constexpr int kNearestGrey = 224;

/// The colour of a palette entry: the kinds' cellColor, kRouteColor, the ramp's greys.
constexpr Rgb lookColor(LookEntry entry)
{
    if (entry < kRouteEntry)
        return cellColor(static_cast<CellKind>(entry));
    if (entry == kRouteEntry)
        return kRouteColor;
    const auto grey = static_cast<std::uint8_t>(kNearestGrey - (entry - kFirstShade));
    return {grey, grey, grey};
}

/// The shade (0 to kShades - 1) of a cell `steps` from the start, when the shaded cells lie
/// `nearest` to `farthest` steps from it: 0 for the nearest, kShades - 1 for the farthest, evenly
/// between, rounded. Equal steps always get the same shade; 0 when all lie equally far.
int distanceShade(int steps, int nearest, int farthest);

/// The overlays shown over the cells' kinds.
struct Overlays {
    bool route = false;     ///< "Weg anzeigen", render --solution
    bool distances = false; ///< "Entfernungen anzeigen", render --distances
};

/// What every cell of a board shows, in index order.
using BoardLook = std::array<LookEntry, kCellCount>;

/// The fewest steps from the start to each cell, -1 where none leads there.
using StepCounts = std::array<std::int16_t, kCellCount>;

/// The look of a board with these overlays, the start and goal being those of endsAsSaved.
/// Every cell shows its kind, except: with `distances`, each path cell the start reaches shows
/// the shade for its steps from the start, among the shaded cells (start, goal, other start-
/// and goal-coloured cells and the cells not reached keep their kinds); with `route`, the cells
/// of routeBetween the two show kRouteEntry, on top. `route`, when given, receives those cells
/// in walking order from the start, as routeBetween gives them: none without the route overlay
/// or where there is no route. `steps`, when given, receives the search's steps to every cell
/// with `distances`, and -1 for every cell without.
BoardLook boardLook(const Grid& grid, Overlays overlays, std::optional<std::vector<int>>* route = nullptr,
                    StepCounts* steps = nullptr);

/// What a board shows, followed from change to change: the overlays shown, the look, the
/// route's cells, and after each change the cells whose colour changed, so that a view only
/// turns those into what it repaints.
class ShownBoard {
public:
    Overlays overlays() const { return mOverlays; }
    /// Shows these overlays over the board; returns the cells whose colour changed.
    std::vector<int> show(const Grid& grid, Overlays overlays);
    /// Follows a change of the board; returns the cells whose colour changed, in index order.
    /// Without an overlay those are the changed cells, and a few listed ones cost no more than
    /// themselves; an overlay may change the colour of cells far from those edited.
    std::vector<int> follow(const Grid& grid, const ChangedCells& changes);
    const BoardLook& look() const { return mLook; }
    /// The route's cells strictly between start and goal, in walking order; empty without one.
    const std::vector<int>& route() const { return mRoute; }
    /// While the distances are shown, the steps from the start to a cell as they are shaded
    /// (-1 where none leads); -1 for every cell while they are hidden. Found with the look, so
    /// asking costs nothing.
    int steps(int cell) const { return mSteps[static_cast<std::size_t>(cell)]; }

private:
    std::vector<int> findAgain(const Grid& grid);

    Overlays mOverlays;
    BoardLook mLook = boardLook(Grid{}, {});
    std::vector<int> mRoute;
    StepCounts mSteps = noSteps();

    static StepCounts noSteps();
};

} // namespace irrgarten
