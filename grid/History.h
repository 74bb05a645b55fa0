#pragma once

#include "Grid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace irrgarten {

/// The board as undo brings it back: every cell and both remembered indices.
struct BoardState {
    std::array<CellKind, kCellCount> kinds{};
    int start = -1;
    int goal = -1;

    static BoardState of(const Grid& grid);
    friend bool operator==(const BoardState&, const BoardState&) = default;
};

/// Undo and redo of changes to a board. A step is whatever changed between begin and commit,
/// found by comparing the board with the state remembered at begin, so any way of changing
/// the board is recorded alike; a step that changed nothing is not kept. Each step holds the
/// changed cells with their old and new kinds and the old and new remembered indices; a step
/// that changes many cells holds every cell in 4 bits instead (about 3.6 KB), so no step costs
/// more than that. At most `limit` steps are kept; beyond it the oldest is dropped.
class History {
public:
    static constexpr int kDefaultLimit = 1000;

    explicit History(int limit = kDefaultLimit);

    /// Opens a step named `label` (UTF-8) from the board as it is now. With a step already
    /// open it does nothing, so the changes of several calls can make one step.
    void begin(const Grid& grid, std::string label = {});
    /// Renames the open step; does nothing with none open.
    void nameOpenStep(std::string label);
    bool isOpen() const { return mOpen; }
    /// Whether the board differs from the open step's beginning; false with none open.
    bool openStepChanged(const Grid& grid) const;
    /// The open step's name, empty with none open.
    const std::string& openLabel() const { return mOpenLabel; }

    /// Closes the open step. If the board differs from its beginning, the difference becomes
    /// the newest step and what could have been redone is dropped. Returns whether a step was
    /// added; false with none open.
    bool commit(const Grid& grid);

    bool canUndo() const { return mNext > 0; }
    bool canRedo() const { return mNext < mSteps.size(); }
    /// How many steps undo (redo) can take back (re-apply).
    int undoCount() const { return static_cast<int>(mNext); }
    int redoCount() const { return static_cast<int>(mSteps.size() - mNext); }
    /// The name of the step undo (redo) would take back (re-apply); empty when there is none.
    const std::string& undoLabel() const;
    const std::string& redoLabel() const;

    /// Puts every cell and both indices back as they were before the newest step, closing an
    /// open step first. Returns false, changing nothing, when there is nothing to undo.
    bool undo(Grid& grid);
    /// Applies the step undone last again, exactly. Returns false when there is none.
    bool redo(Grid& grid);

    /// Names the board the history stands at, its open step aside: each step kept gets a mark
    /// of its own, never given again, so the mark after undoing back to a step is that step's
    /// once more, while a new step after it, or a redo past it, gives another.
    using Mark = std::uint64_t;
    Mark mark() const { return mNext > 0 ? mSteps[mNext - 1].mark : mBaseMark; }

    int limit() const { return mLimit; }
    /// The memory the kept steps take, in bytes: each step with the cells it holds and its
    /// name; not the container's slack, nor the open step's fixed snapshot of one board.
    std::size_t bytes() const { return mBytes; }

private:
    struct Step {
        /// A few changed cells: index << 4 | old kind << 2 | new kind.
        std::vector<std::uint32_t> listed;
        /// Or every cell, two to a byte, each nibble old kind << 2 | new kind.
        std::vector<std::uint8_t> packed;
        int oldStart, oldGoal, newStart, newGoal;
        std::string label;
        Mark mark = 0;

        std::size_t bytes() const;
    };

    void apply(const Step& step, Grid& grid, bool forward) const;

    int mLimit;
    std::deque<Step> mSteps;
    std::size_t mNext = 0; ///< steps before it can be undone, the rest redone
    std::size_t mBytes = 0;
    Mark mLastMark = 0; ///< the mark given last
    Mark mBaseMark = 0; ///< the board before the oldest step kept: the one dropped last, or none

    bool mOpen = false;
    BoardState mBefore;
    std::string mOpenLabel;
};

} // namespace irrgarten
