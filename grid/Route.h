#pragma once

#include "Grid.h"

#include <optional>
#include <string>
#include <vector>

namespace irrgarten {

/// The cells of one shortest route in walking order, `from` first and `to` last, where a step
/// goes to one of the four neighbouring cells (no diagonals) and every cell that is not a wall
/// may be entered; `from` alone when from == to. Empty when either end is not a cell or is a
/// wall, or when walls separate them. Of several shortest routes it always gives the same one: walking from
/// `from`, each step goes up, else left, else right, else down, whichever stays on a shortest route.
std::vector<int> shortestRoute(const Grid& grid, int from, int to);

/// A start and a goal cell, -1 for none.
struct RouteEnds {
    int start = -1;
    int goal = -1;
    friend constexpr bool operator==(RouteEnds, RouteEnds) = default;
};

/// The start and goal that the map of this board names once written and read back into a fresh
/// board: the last start-coloured and the last goal-coloured cell, -1 where none shows. The
/// remembered indices play no part, so a start painted over is no start.
RouteEnds endsAsSaved(const Grid& grid);

/// The cells of shortestRoute strictly between `from` and `to`, which a picture of the route
/// colours: none when there is no route, and an empty list when the two are the same cell or
/// neighbours.
std::optional<std::vector<int>> routeBetween(const Grid& grid, int from, int to);

/// "Zeile r, Spalte c" of a cell, counted from 1 (UTF-8).
std::string placeText(int index);

/// "1 Schritt vom Start", "12 Schritte vom Start" (UTF-8).
std::string stepsFromStartText(int steps);

/// A cell as the status lines show it, in the words of its accessible name (placeText,
/// kindName): "Zeile 12, Spalte 40: Mauer", and with steps of 0 or more ", 3 Schritte vom
/// Start" after it (UTF-8).
std::string cellStatusText(int index, CellKind kind, int steps = -1);

/// Where the start and the goal of a board are, as a screen reader says it after a change of
/// the whole board (UTF-8): "Start Zeile 1, Spalte 1, Ziel Zeile 85, Spalte 85", with "kein
/// Start" / "kein Ziel" for one that is missing; the ends are those of endsAsSaved.
std::string endsText(const Grid& grid);

/// Why there is no route between a start and a goal, -1 for none (UTF-8): "weder Start noch
/// Ziel", "kein Start", "kein Ziel" or "Mauern trennen Start (…) und Ziel (…)".
std::string whyNoRoute(int start, int goal);

} // namespace irrgarten
