#include "Difficulty.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace irrgarten {

namespace {

constexpr int kStride = StartSearch::kStride;

/// The four steps on the padded board in their fixed order: up, left, right, down.
constexpr std::array<int, 4> kSteps{-kStride, -1, 1, kStride};

/// The place of a step in kSteps.
constexpr int directionOf(int step)
{
    const bool forward = step > 0;
    const bool vertical = step == kStride || step == -kStride;
    return (forward ? 2 : 0) + (forward == vertical ? 1 : 0);
}
static_assert(directionOf(-kStride) == 0 && directionOf(-1) == 1 && directionOf(1) == 2 && directionOf(kStride) == 3);

/// The order in which the solver tries the four ways from a padded cell: those that bring it
/// nearer the goal (each way changes the Manhattan distance by one, up or down) before those
/// that take it away, each group up, left, right, down. rank[d] is way d's place in it.
struct WayOrder {
    std::array<int, 4> ways{};
    std::array<int, 4> rank{};

    WayOrder(int cell, int goal)
    {
        const int row = cell / kStride, column = cell % kStride;
        const int goalRow = goal / kStride, goalColumn = goal % kStride;
        const std::array<bool, 4> nearer{row > goalRow, column > goalColumn, column < goalColumn, row < goalRow};
        int placed = 0;
        for (const bool first : {true, false})
            for (int d = 0; d < 4; ++d)
                if (nearer[static_cast<std::size_t>(d)] == first) {
                    rank[static_cast<std::size_t>(d)] = placed;
                    ways[static_cast<std::size_t>(placed++)] = d;
                }
    }
};

// Without loops the search's tree is the board's, and both measures follow from the sizes of
// its subtrees along the route r0 (the start) ... rL (the goal):
//
// The walker. Crossing the route's edge from r(k) to r(k+1) takes 2 n(k) - 1 steps on average,
// n(k) being the cells on r(k)'s side of that edge (the classic result for trees, by the first
// step: from the side's e = n(k) - 1 edges the walker returns 2e times as long). r(k)'s side is
// all n cells but the subtree of r(k+1), so the sum is L (2n - 1) - 2 * (the subtrees of
// r(1) ... r(L)).
//
// The solver walks into every branch it tries before the way on, walks all of it (the goal is
// not there) and back: two steps for each cell of those subtrees, and L steps along the route.
//
// The subtrees come from one pass backwards over the search's order, without a branch: a
// cell's children stand together in it, so with suffix sums S of the sizes (S[p] = sizes of
// places p and on) a cell's size is 1 + S[first child] - S[after its last child]. Measured on
// 1,000 mazes in one process, a pass that branches on each cell's children costs twice the
// search itself: the counts change from cell to cell, and the processor cannot guess them.
Difficulty treeDifficulty(const StartSearch& search, const std::vector<int>& route)
{
    const std::int16_t* order = search.order();
    const std::int16_t* childEnd = search.childEnd();
    const int reached = search.reachable();
    std::array<std::int32_t, kCellCount + 1> after; // S
    after[static_cast<std::size_t>(reached)] = 0;
    for (int place = reached - 1; place >= 0; --place) {
        const int first = place > 0 ? childEnd[place - 1] : 1;
        const std::int32_t size = 1 + after[static_cast<std::size_t>(first)] - after[static_cast<std::size_t>(childEnd[place])];
        after[static_cast<std::size_t>(place)] = after[static_cast<std::size_t>(place) + 1] + size;
    }
    const auto subtree = [&](int place) {
        return after[static_cast<std::size_t>(place)] - after[static_cast<std::size_t>(place) + 1];
    };
    // Along the route from the start: each route cell's children are the next route cell and
    // the branches, of which the solver tries those whose ways come before the route's.
    const int goal = StartSearch::padded(route.back());
    std::int64_t routeSubtrees = 0;
    std::int64_t triedBranches = 0;
    int place = 0;
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        const int from = order[place];
        const int next = StartSearch::padded(route[k + 1]);
        const WayOrder ways(from, goal);
        const int onRank = ways.rank[static_cast<std::size_t>(directionOf(next - from))];
        int nextPlace = place;
        for (int child = place > 0 ? childEnd[place - 1] : 1; child < childEnd[place]; ++child) {
            const int cell = order[child];
            if (cell == next)
                nextPlace = child;
            else if (ways.rank[static_cast<std::size_t>(directionOf(cell - from))] < onRank)
                triedBranches += subtree(child);
        }
        place = nextPlace;
        routeSubtrees += subtree(place);
    }
    const auto steps = static_cast<std::int64_t>(route.size()) - 1;
    return {static_cast<int>(steps * (2 * std::int64_t{reached} - 1) - 2 * routeSubtrees),
            static_cast<int>(steps + 2 * triedBranches)};
}

/// Steps rounded to a whole number, halves up. Exact halves are common (on a ring, say), and
/// the solve lands a few units of the last place to either side of them: a margin far below
/// any real difference between two nearby answers takes them up.
int roundedSteps(double steps)
{
    return static_cast<int>(std::floor(steps + 0.5 + 1e-9 * std::max(1.0, steps)));
}

/// The solver of detourSteps, step by step: a depth-first search that stops at the goal.
int walkedDetour(const StartSearch& search, int start, int goal)
{
    std::array<std::uint8_t, StartSearch::kPaddedCells> seen{};
    std::vector<int> path{start};
    std::vector<std::uint8_t> nextWay{0};
    path.reserve(static_cast<std::size_t>(search.reachable()));
    nextWay.reserve(static_cast<std::size_t>(search.reachable()));
    seen[static_cast<std::size_t>(start)] = 1;
    int steps = 0;
    while (path.back() != goal) {
        const int cell = path.back();
        const WayOrder order(cell, goal);
        int next = -1;
        for (std::uint8_t& i = nextWay.back(); i < 4 && next < 0; ++i) {
            const int n = cell + kSteps[static_cast<std::size_t>(order.ways[i])];
            if (search.paddedSteps(n) >= 0 && !seen[static_cast<std::size_t>(n)])
                next = n;
        }
        ++steps;
        if (next < 0) {
            path.pop_back();
            nextWay.pop_back();
            continue;
        }
        seen[static_cast<std::size_t>(next)] = 1;
        path.push_back(next);
        nextWay.push_back(0);
    }
    return steps;
}

// With loops the walker's expected steps h solve, at every reached cell v but the goal,
// deg(v) h(v) - sum of h over v's open neighbours = deg(v), with h(goal) = 0: the board's
// Laplacian without the goal's row and column, symmetric and positive definite on a group of
// joined cells, which a sparse LDLT factorisation (with its fill-reducing ordering) solves
// exactly up to rounding, far below the half step the answer is rounded to.
int solvedRandomWalk(const StartSearch& search, int start, int goal)
{
    const std::int16_t* order = search.order();
    const int reached = search.reachable();
    std::array<int, StartSearch::kPaddedCells> unknown;
    int count = 0;
    for (int i = 0; i < reached; ++i)
        unknown[static_cast<std::size_t>(order[i])] = order[i] == goal ? -1 : count++;
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(static_cast<std::size_t>(count) * 3);
    Eigen::VectorXd degrees(count);
    for (int i = 0; i < reached; ++i) {
        const int cell = order[i];
        const int row = unknown[static_cast<std::size_t>(cell)];
        if (row < 0)
            continue;
        int degree = 0;
        for (const int step : kSteps) {
            if (search.paddedSteps(cell + step) < 0)
                continue;
            ++degree;
            // The lower triangle is all the factorisation reads.
            if (const int column = unknown[static_cast<std::size_t>(cell + step)]; column >= 0 && column < row)
                entries.emplace_back(row, column, -1.0);
        }
        entries.emplace_back(row, row, degree);
        degrees[row] = degree;
    }
    Eigen::SparseMatrix<double> laplacian(count, count);
    laplacian.setFromTriplets(entries.begin(), entries.end());
    const Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> solver(laplacian);
    const Eigen::VectorXd steps = solver.solve(degrees);
    return roundedSteps(steps[unknown[static_cast<std::size_t>(start)]]);
}

} // namespace

bool reachedCellsFormATree(const StartSearch& search)
{
    const std::int16_t* order = search.order();
    int joins = 0;
    for (int i = 0; i < search.reachable(); ++i)
        for (const int step : kSteps)
            joins += search.paddedSteps(order[i] + step) >= 0 ? 1 : 0;
    return joins / 2 == search.reachable() - 1;
}

Difficulty difficulty(const StartSearch& search, const std::vector<int>& route, bool tree)
{
    if (route.size() < 2)
        return {};
    if (tree)
        return treeDifficulty(search, route);
    const int start = StartSearch::padded(route.front());
    const int goal = StartSearch::padded(route.back());
    return {solvedRandomWalk(search, start, goal), walkedDetour(search, start, goal)};
}

} // namespace irrgarten
