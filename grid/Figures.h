#pragma once

#include "Grid.h"
#include "Route.h"

#include <optional>
#include <string>
#include <vector>

namespace irrgarten {

/// How hard a maze is, measured on the graph of its open cells (path, start and goal; each
/// joined to its open neighbours among the four beside it).
struct MazeFigures {
    int open = 0;       ///< cells that are not walls
    int components = 0; ///< groups of joined open cells
    int deadEnds = 0;   ///< open cells with exactly one open neighbour
    int junctions = 0;  ///< ... with exactly three
    int crossings = 0;  ///< ... with four
    int loops = 0;      ///< independent cycles: joins - open + components; 0 for a perfect maze
    std::optional<int> reachable;      ///< open cells joined to the start, the start counted
    std::optional<int> farthest;       ///< the most steps from the start to any of them
    std::optional<int> routeTurns;     ///< changes of direction along the route shown
    std::optional<int> routeDecisions; ///< route cells where a walker has a choice
    std::optional<int> routeLength;    ///< steps of that route, shortestRoute's
    std::optional<int> randomWalk;     ///< Difficulty::randomWalk, with a route
    std::optional<int> detourSteps;    ///< Difficulty::detourSteps, with a route

    friend bool operator==(const MazeFigures&, const MazeFigures&) = default;
};

/// The figures of a board with this start and goal (-1 for none). Without a start, reachable
/// and farthest are none; without a route between the two, the route's figures are none. The
/// route is shortestRoute's; its decisions count the start when it has two or more open
/// neighbours and every later cell but the goal with three or more; the two measures of
/// difficulty are those of Difficulty.h.
MazeFigures mazeFigures(const Grid& grid, RouteEnds ends);

/// The figures as the lines "Weg prüfen" shows below its sentence (UTF-8): dead ends, junctions,
/// crossings and loops; with a start, what it reaches and the farthest cell; with a route, its
/// turns and decisions, then "Zufallsweg: N Schritte im Mittel" and "Umwege: N Schritte".
std::vector<std::string> figureLines(const MazeFigures& figures);

/// The cells a picture of the route colours, as render counts them (UTF-8): "1 gelbes Feld",
/// "12 gelbe Felder".
std::string yellowCellsText(int cells);

/// A route's length and ends as both "Weg prüfen" and irrgarten-karte check say them after
/// their verdict (UTF-8): "12 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 2, Spalte 12)".
std::string routeLengthText(int steps, RouteEnds ends);

/// What "Weg prüfen" says of a board as "Speichern" would write it, with the start and goal a
/// read-back gives (endsAsSaved), in UTF-8: one sentence with the steps of a shortest route or
/// why there is none, then a blank line and the figureLines, one per line.
std::string routeReport(const Grid& grid);

/// The figures as irrgarten-karte check adds them to its line (UTF-8), in parts joined by "; ":
/// the open cells and their groups with what the start reaches, the dead ends, junctions,
/// crossings and loops, and with a route its turns and decisions and the two measures of
/// difficulty, as figureLines words them.
std::string figureClauses(const MazeFigures& figures);

} // namespace irrgarten
