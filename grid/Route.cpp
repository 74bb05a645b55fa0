/*
 * Finds a shortest walk between two cells and puts places, step counts and missing routes into
 * German words. A search numbers cells by their distance from the target, and shortestRoute then
 * walks down those numbers from the other end; routeBetween trims both ends off its result. The
 * text functions build on placeText, and endsText takes its cells from endsAsSaved. Nothing is
 * kept between calls.
 */
#include "Route.h"

#include "Counted.h"

#include <array>
#include <cstdint>
#include <string>

namespace irrgarten {

namespace {

constexpr std::int16_t kUnreached = -1;

/// Steps from every cell to `to`, by a breadth-first search outward from `to`, stopping once
/// `from` is reached: cells further away than `from` are left unreached, which no caller needs.
class Distances {
public:
    Distances(const Grid& grid, int from, int to)
    {
        // Filled before the checks, so that a bad end leaves every cell unreached and the caller
        // needs no separate error.
        mSteps.fill(kUnreached);
        if (!isCellIndex(from) || !isCellIndex(to) || grid.kind(from) == CellKind::Wall
            || grid.kind(to) == CellKind::Wall)
            return;
        // One slot per cell is enough: a cell gets its number as it is queued, so it cannot be
        // queued twice.
        std::array<std::int16_t, kCellCount> queue;
        int head = 0;
        int tail = 0;
        mSteps[static_cast<std::size_t>(to)] = 0;
        queue[static_cast<std::size_t>(tail++)] = static_cast<std::int16_t>(to);
        while (head < tail) {
            const int cell = queue[static_cast<std::size_t>(head++)];
            // Cells leave the queue in order of distance, so by now every cell nearer to `to` has
            // its number, which is what the walk back needs.
            if (cell == from)
                return;
            const auto next = static_cast<std::int16_t>(mSteps[static_cast<std::size_t>(cell)] + 1);
            forEachNeighbour(cell, [&](int n) {
                std::int16_t& steps = mSteps[static_cast<std::size_t>(n)];
                if (steps == kUnreached && grid.kind(n) != CellKind::Wall) {
                    steps = next;
                    queue[static_cast<std::size_t>(tail++)] = static_cast<std::int16_t>(n);
                }
            });
        }
    }

    int steps(int cell) const { return mSteps[static_cast<std::size_t>(cell)]; }

private:
    std::array<std::int16_t, kCellCount> mSteps;
};

} // namespace

std::vector<int> shortestRoute(const Grid& grid, int from, int to)
{
    const Distances distances(grid, from, to);
    // The index check must come first, because steps() does not check its argument.
    if (!isCellIndex(from) || distances.steps(from) == kUnreached)
        return {};
    std::vector<int> route;
    route.reserve(static_cast<std::size_t>(distances.steps(from)) + 1);
    int cell = from;
    route.push_back(cell);
    while (cell != to) {
        const int wanted = distances.steps(cell) - 1;
        int chosen = -1;
        // The first neighbour one step nearer wins, which makes the choice between equal routes
        // repeatable. There is one at every cell but `to`, since each number was given from a
        // neighbour with one less: from 5 the walk looks for 4.
        forEachNeighbour(cell, [&](int n) {
            if (chosen < 0 && distances.steps(n) == wanted)
                chosen = n;
        });
        cell = chosen;
        route.push_back(cell);
    }
    return route;
}

RouteEnds endsAsSaved(const Grid& grid)
{
    // Reading a map sets the index at every "2" and "3" line, so the last of each one counts.
    const auto last = [&grid](CellKind kind) {
        if (grid.count(kind) > 0)
            for (int i = kCellCount - 1; i >= 0; --i)
                if (grid.kind(i) == kind)
                    return i;
        return -1;
    };
    return {last(CellKind::Start), last(CellKind::Goal)};
}

std::optional<std::vector<int>> routeBetween(const Grid& grid, int from, int to)
{
    std::vector<int> route = shortestRoute(grid, from, to);
    if (route.empty())
        return std::nullopt;
    // One cell means both ends are the same. Returning here keeps erase() from running on a list
    // that pop_back() has just emptied. Four cells a, b, c, d give b, c.
    if (route.size() < 2)
        return std::vector<int>{};
    route.pop_back();
    route.erase(route.begin());
    return route;
}

std::string placeText(int index)
{
    return "Zeile " + std::to_string(rowOf(index) + 1) + ", Spalte " + std::to_string(columnOf(index) + 1);
}

std::string stepsFromStartText(int steps)
{
    return counted(steps, kStepWord) + " vom Start";
}

std::string cellStatusText(int index, CellKind kind, int steps)
{
    std::string text = placeText(index) + ": " + kindName(kind);
    if (steps >= 0)
        text += ", " + stepsFromStartText(steps);
    return text;
}

std::string endsText(const Grid& grid)
{
    const RouteEnds ends = endsAsSaved(grid);
    const std::string start = ends.start < 0 ? "kein Start" : "Start " + placeText(ends.start);
    const std::string goal = ends.goal < 0 ? "kein Ziel" : "Ziel " + placeText(ends.goal);
    return start + ", " + goal;
}

std::string whyNoRoute(int start, int goal)
{
    // Tested before the single cases, which would otherwise name just one of two missing ends.
    if (start < 0 && goal < 0)
        return "weder Start noch Ziel";
    if (start < 0)
        return "kein Start";
    if (goal < 0)
        return "kein Ziel";
    return "Mauern trennen Start (" + placeText(start) + ") und Ziel (" + placeText(goal) + ")";
}

} // namespace irrgarten
