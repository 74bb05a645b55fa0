/*
 * Records board edits as steps that can be undone and redone. begin copies the board, commit
 * compares the board with that copy and stores the difference as a list of cells or as a packed
 * full board, and apply writes one side of a step back through Grid. The steps form one timeline
 * split at mNext, which undo and redo move by one. Both commit an open step first, so edits still
 * in progress count as the newest step.
 */
#include "History.h"

#include <cstring>
#include <utility>

namespace irrgarten {

namespace {

// Two cells share a byte, rounded up for the odd count: 7225 cells take 3613 bytes.
constexpr std::size_t kPackedBytes = (kCellCount + 1) / 2;

std::uint32_t kindBits(CellKind kind) { return static_cast<std::uint32_t>(kind); }

CellKind kindFrom(std::uint32_t bits) { return static_cast<CellKind>(bits & 3u); }

/// The indices of the cells that differ, found a machine word at a time: most of a board
/// usually is unchanged. Stops, returning false, once more than `most` differ.
bool differingCells(const std::array<CellKind, kCellCount>& before,
                    const std::array<CellKind, kCellCount>& after, std::vector<int>& out, std::size_t most)
{
    // The bytewise comparison counts on a CellKind taking one byte, so that byte k is cell k.
    const auto* a = reinterpret_cast<const unsigned char*>(before.data());
    const auto* b = reinterpret_cast<const unsigned char*>(after.data());
    constexpr int kWord = sizeof(std::uint64_t);
    int i = 0;
    for (; i + kWord <= kCellCount; i += kWord) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, kWord);
        std::memcpy(&y, b + i, kWord);
        if (x == y)
            continue;
        for (int k = i; k < i + kWord; ++k)
            if (a[k] != b[k])
                out.push_back(k);
        // Checked once per word, so out can end up to eight entries past the limit; commit
        // reserves that room.
        if (out.size() > most)
            return false;
    }
    for (; i < kCellCount; ++i)
        if (a[i] != b[i])
            out.push_back(i);
    return out.size() <= most;
}

} // namespace

BoardState BoardState::of(const Grid& grid)
{
    BoardState state;
    state.kinds = grid.kinds();
    state.start = grid.StartIndex();
    state.goal = grid.GoalIndex();
    return state;
}

std::size_t History::Step::bytes() const
{
    // A short name lives inside the string object itself.
    const std::size_t name = label.capacity() > std::string().capacity() ? label.capacity() + 1 : 0;
    return sizeof(Step) + listed.capacity() * sizeof(std::uint32_t) + packed.capacity() + name;
}

History::History(int limit) : mLimit(limit < 1 ? 1 : limit) {}

void History::begin(const Grid& grid, std::string label)
{
    if (mOpen)
        return;
    mOpen = true;
    mBefore = BoardState::of(grid);
    mOpenLabel = std::move(label);
}

// Lets a caller choose the name once it is known what the step did.
void History::nameOpenStep(std::string label)
{
    if (mOpen)
        mOpenLabel = std::move(label);
}

// Compares with the snapshot, so a cell painted and then painted back counts as unchanged.
bool History::openStepChanged(const Grid& grid) const
{
    return mOpen
        && (grid.StartIndex() != mBefore.start || grid.GoalIndex() != mBefore.goal
            || std::memcmp(grid.kinds().data(), mBefore.kinds.data(), kCellCount) != 0);
}

bool History::commit(const Grid& grid)
{
    if (!mOpen)
        return false;
    mOpen = false;
    // A string merely moved from has unspecified contents; the exchange leaves the open label
    // empty.
    std::string label = std::exchange(mOpenLabel, {});
    // A list while it is smaller than every cell in 4 bits.
    constexpr std::size_t kMostListed = kPackedBytes / sizeof(std::uint32_t);
    std::vector<int> changed;
    changed.reserve(kMostListed + sizeof(std::uint64_t));
    const bool few = differingCells(mBefore.kinds, grid.kinds(), changed, kMostListed);
    // Returning here keeps the redo steps, since nothing has replaced them.
    if (changed.empty() && grid.StartIndex() == mBefore.start && grid.GoalIndex() == mBefore.goal)
        return false;

    Step step{{}, {}, mBefore.start, mBefore.goal, grid.StartIndex(), grid.GoalIndex(), std::move(label), ++mLastMark};
    // When only the start or goal index changed, both containers stay empty and the step carries
    // just the indices. A listed cell 100 going from kind 0 to kind 1 is stored as 100 << 4 | 0 <<
    // 2 | 1 = 1601.
    if (few) {
        step.listed.reserve(changed.size());
        for (int i : changed)
            step.listed.push_back(static_cast<std::uint32_t>(i) << 4 | kindBits(mBefore.kinds[std::size_t(i)]) << 2
                                  | kindBits(grid.kind(i)));
    } else {
        step.packed.resize(kPackedBytes);
        const auto nibble = [&](int i) {
            return i < kCellCount ? kindBits(mBefore.kinds[std::size_t(i)]) << 2 | kindBits(grid.kind(i)) : 0u;
        };
        for (int i = 0; i < kCellCount; i += 2)
            step.packed[std::size_t(i / 2)] = static_cast<std::uint8_t>(nibble(i) | nibble(i + 1) << 4);
    }

    // mBytes subtracts what bytes() gave when the step was added, so a kept step must not be
    // altered.
    while (mSteps.size() > mNext) {
        mBytes -= mSteps.back().bytes();
        mSteps.pop_back();
    }
    mBytes += step.bytes();
    mSteps.push_back(std::move(step));
    if (mSteps.size() > static_cast<std::size_t>(mLimit)) {
        mBytes -= mSteps.front().bytes();
        // The board before the oldest kept step is the one the dropped step led to, so its mark
        // becomes the base.
        mBaseMark = mSteps.front().mark;
        mSteps.pop_front();
    }
    mNext = mSteps.size();
    return true;
}

const std::string& History::undoLabel() const
{
    static const std::string none;
    return canUndo() ? mSteps[mNext - 1].label : none;
}

const std::string& History::redoLabel() const
{
    static const std::string none;
    return canRedo() ? mSteps[mNext].label : none;
}

void History::apply(const Step& step, Grid& grid, bool forward) const
{
    // The old kind sits two bits above the new one: for 1601, undo reads 1601 >> 2 = 400, whose
    // low two bits are 0, and redo reads 1.
    const int shift = forward ? 0 : 2;
    if (!step.listed.empty()) {
        for (std::uint32_t entry : step.listed)
            grid.setKind(static_cast<int>(entry >> 4), kindFrom(entry >> shift));
    } else if (!step.packed.empty()) {
        for (int i = 0; i < kCellCount; ++i)
            grid.setKind(i, kindFrom(std::uint32_t{step.packed[std::size_t(i / 2)]} >> (4 * (i % 2) + shift)));
    }
    // Set directly, because markStart and markGoal would also repaint cells.
    grid.setStartIndex(forward ? step.newStart : step.oldStart);
    grid.setGoalIndex(forward ? step.newGoal : step.oldGoal);
}

bool History::undo(Grid& grid)
{
    commit(grid);
    if (!canUndo())
        return false;
    --mNext;
    apply(mSteps[mNext], grid, false);
    return true;
}

bool History::redo(Grid& grid)
{
    // If the open step changed something, this commit drops the redo steps and redo returns false.
    commit(grid);
    if (!canRedo())
        return false;
    apply(mSteps[mNext], grid, true);
    ++mNext;
    return true;
}

} // namespace irrgarten
