#pragma once

#include "StartSearch.h"

#include <optional>
#include <vector>

namespace irrgarten {

/// How hard the way from the start to the goal is for two kinds of walker.
struct Difficulty {
    /// The expected steps of a walker who at every cell steps to one of its open neighbours
    /// chosen uniformly at random, from the start until it first stands on the goal; rounded
    /// to a whole number (halves up).
    int randomWalk = 0;
    /// The steps of a solver who at every cell tries its unvisited open neighbours nearest to
    /// the goal first (Manhattan distance; ties up, left, right, down), walks back out of every
    /// dead end and stops at the goal: every step back counted.
    int detourSteps = 0;
    friend bool operator==(const Difficulty&, const Difficulty&) = default;
};

/// Both measures for the search from a start and a route it found (search.routeTo(goal), not
/// empty). `tree`: the start's group of open cells has no loop, which allows a closed form
/// over the route for the walker and a walk of the search's tree for the solver, without
/// another search; otherwise the walker's linear system is solved (sparse Cholesky) and the
/// solver is followed step by step.
Difficulty difficulty(const StartSearch& search, const std::vector<int>& route, bool tree);

/// Whether the start's group of open cells has no loop: one join fewer than cells.
bool reachedCellsFormATree(const StartSearch& search);

} // namespace irrgarten
