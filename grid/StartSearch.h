#pragma once

#include "Grid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace irrgarten {

/// One breadth-first search from the start over the open cells (every cell that is not a wall,
/// four neighbours each): the steps to each cell it reaches, how many it reaches, how far the
/// farthest is, and the route to any of them. The figures, the distance overlay and the route
/// of a board all come from this one search.
class StartSearch {
public:
    /// Searches from `start`; reaches nothing when `start` is no cell or a wall.
    StartSearch(const Grid& grid, int start);

    /// Whether the search had a start to go from.
    bool hasStart() const { return mReachable > 0; }
    /// The fewest steps from the start to a cell, -1 where the search did not reach it.
    int steps(int cell) const
    {
        const int steps = mSteps[static_cast<std::size_t>(padded(cell))];
        return steps < 0 ? -1 : steps;
    }
    /// Open cells reached, the start counted; 0 without a start.
    int reachable() const { return mReachable; }
    /// The most steps to any cell reached; 0 without a start.
    int farthest() const { return mFarthest; }
    /// The lowest index of the cells farthest() steps away; -1 without a start.
    int farthestCell() const;

    /// The cells of the one shortest route from the start to `goal` that shortestRoute gives,
    /// the start first and `goal` last; empty when `goal` is no cell or not reached.
    std::vector<int> routeTo(int goal) const;

    /// How many groups of joined open cells the cells not reached form. Counts each only once:
    /// afterwards they count as reached by nothing, and a second call gives 0. It reuses the
    /// search's queue: order() and childEnd() are no longer the search's after it.
    int countOtherGroups();

    /// How many of the four neighbours of a cell are open.
    int openNeighbours(int cell) const;

    /// The cells reached (padded), in the order the search reached them: reachable() of them,
    /// the start first. Each one's neighbours first reached from it follow one another, from
    /// the end of the previous one's (from 1 for the start's) to childEnd()[its place].
    const std::int16_t* order() const { return mQueue.data(); }
    const std::int16_t* childEnd() const { return mChildEnd.data(); }
    /// The fewest steps to a padded cell: -1 where not reached, less for walls and the border.
    std::int16_t paddedSteps(int p) const { return mSteps[static_cast<std::size_t>(p)]; }

    /// The board with a border of walls around it, so that a step needs no bounds check:
    /// cell (row, column) at (row + 1) * kStride + column + 1.
    static constexpr int kStride = kColumns + 2;
    static constexpr int kPaddedCells = kStride * (kRows + 2);
    static constexpr int padded(int cell) { return cell + kStride + 1 + 2 * rowOf(cell); }
    static constexpr int unpadded(int p) { return (p / kStride - 1) * kColumns + p % kStride - 1; }

private:
    /// Marks every cell reachable from `from` (padded) over cells still unreached with `mark`,
    /// using mQueue.
    void flood(int from, std::int16_t mark);
    /// Sets onSome for every cell (padded) on some shortest route from the start to `to`.
    void markRoutesTo(int to, std::array<std::uint8_t, kPaddedCells>& onSome) const;

    alignas(64) std::array<std::int16_t, kPaddedCells> mSteps;
    // One more than the open cells can fill: the search writes each neighbour's slot before it
    // knows whether to keep it.
    alignas(64) std::array<std::int16_t, kCellCount + 1> mQueue;
    // Where the neighbours each reached cell was first to reach end in mQueue: the search's
    // tree, which the measures of difficulty walk without another search.
    alignas(64) std::array<std::int16_t, kCellCount> mChildEnd;
    int mStart = -1; ///< padded
    int mReachable = 0;
    int mFarthest = 0;
};

} // namespace irrgarten
