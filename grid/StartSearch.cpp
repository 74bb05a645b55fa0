#include "StartSearch.h"

#include "CellBits.h"

namespace irrgarten {

namespace {

constexpr std::int16_t kWall = -2; // walls and the border: never entered
constexpr std::int16_t kUnreached = -1;
constexpr std::int16_t kOtherGroup = -3; // open, joined to the start by no way

/// The four steps on the padded board, in forEachNeighbour's order (Geometry.h): up, left, right, down.
constexpr std::array<int, 4> kSteps{-StartSearch::kStride, -1, 1, StartSearch::kStride};

/// Two bytes per cell from one: four cells' bytes (in the low half) spread to 16 bits each.
constexpr std::uint64_t widened(std::uint64_t four)
{
    four = (four | four << 16) & 0x0000FFFF0000FFFFu;
    return (four | four << 8) & 0x00FF00FF00FF00FFu;
}

/// kWall for each wall of a row of kinds, kUnreached for every other cell: eight at a time
/// where words are available.
void markRow(const CellKind* kinds, std::int16_t* steps)
{
    static_assert(kUnreached == -1 && kWall == -2, "-1 less one for a wall");
    int column = 0;
    if constexpr (cellbits::kAvailable) {
        for (; column + 8 <= kColumns; column += 8) {
            const std::uint64_t walls = cellbits::kindBytes(cellbits::load(kinds + column), CellKind::Wall);
            cellbits::store(steps + column, ~std::uint64_t{0} - widened(walls & 0xFFFFFFFFu));
            cellbits::store(steps + column + 4, ~std::uint64_t{0} - widened(walls >> 32));
        }
    }
    for (; column < kColumns; ++column)
        steps[column] = kinds[column] == CellKind::Wall ? kWall : kUnreached;
}

// All four neighbours are read before any is written, and whether each is new decides what is
// stored and how far the queue grows, but never which instruction runs next: in a maze that is
// a coin toss for the processor, and a wrong guess costs more than the stores done either way.
// Measured on 1,000 mazes: 21 us a search, against 29 us reading and writing neighbour by
// neighbour and 40 us with a branch per neighbour.
inline void visitNeighbours(std::int16_t* steps, std::int16_t* queue, int cell, std::int16_t value, int& tail)
{
    // Written out four times: as a loop over the steps it is twice as slow.
    const int up = cell - StartSearch::kStride, left = cell - 1, right = cell + 1, down = cell + StartSearch::kStride;
    const std::int16_t wasUp = steps[up], wasLeft = steps[left], wasRight = steps[right], wasDown = steps[down];
    const bool freshUp = wasUp == kUnreached, freshLeft = wasLeft == kUnreached;
    const bool freshRight = wasRight == kUnreached, freshDown = wasDown == kUnreached;
    steps[up] = freshUp ? value : wasUp;
    steps[left] = freshLeft ? value : wasLeft;
    steps[right] = freshRight ? value : wasRight;
    steps[down] = freshDown ? value : wasDown;
    queue[tail] = static_cast<std::int16_t>(up);
    tail += freshUp;
    queue[tail] = static_cast<std::int16_t>(left);
    tail += freshLeft;
    queue[tail] = static_cast<std::int16_t>(right);
    tail += freshRight;
    queue[tail] = static_cast<std::int16_t>(down);
    tail += freshDown;
}

} // namespace

StartSearch::StartSearch(const Grid& grid, int start)
{
    mSteps.fill(kWall);
    for (int row = 0; row < kRows; ++row)
        markRow(grid.kinds().data() + indexOf(row, 0), mSteps.data() + padded(indexOf(row, 0)));
    if (!isCellIndex(start) || grid.kind(start) == CellKind::Wall)
        return;
    const int from = padded(start);
    mStart = from;
    mSteps[static_cast<std::size_t>(from)] = 0;
    mQueue[0] = static_cast<std::int16_t>(from);
    int head = 0;
    int tail = 1;
    while (head < tail) {
        const int cell = mQueue[static_cast<std::size_t>(head)];
        visitNeighbours(mSteps.data(), mQueue.data(), cell, static_cast<std::int16_t>(mSteps[static_cast<std::size_t>(cell)] + 1), tail);
        mChildEnd[static_cast<std::size_t>(head++)] = static_cast<std::int16_t>(tail);
    }
    mReachable = tail;
    mFarthest = mSteps[static_cast<std::size_t>(mQueue[static_cast<std::size_t>(tail - 1)])];
}

int StartSearch::farthestCell() const
{
    if (!hasStart())
        return -1;
    int cell = 0;
    while (steps(cell) != mFarthest)
        ++cell;
    return cell;
}

void StartSearch::markRoutesTo(int to, std::array<std::uint8_t, kPaddedCells>& onSome) const
{
    // Walking back from the goal, each step one less than the cell it comes from.
    std::array<std::int16_t, kCellCount> pending;
    int count = 0;
    pending[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(to);
    onSome[static_cast<std::size_t>(to)] = 1;
    while (count > 0) {
        const int cell = pending[static_cast<std::size_t>(--count)];
        const int before = mSteps[static_cast<std::size_t>(cell)] - 1;
        if (before < 0)
            continue;
        for (const int step : kSteps) {
            const auto n = static_cast<std::size_t>(cell + step);
            if (mSteps[n] == before && !onSome[n]) {
                onSome[n] = 1;
                pending[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(cell + step);
            }
        }
    }
}

std::vector<int> StartSearch::routeTo(int goal) const
{
    if (!isCellIndex(goal) || steps(goal) < 0)
        return {};
    const int to = padded(goal);
    std::array<std::uint8_t, kPaddedCells> onSome{};
    markRoutesTo(to, onSome);
    // Forward from the start, each step the first of up, left, right, down that stays on one.
    std::vector<int> route;
    route.reserve(static_cast<std::size_t>(steps(goal)) + 1);
    int cell = mStart;
    route.push_back(unpadded(cell));
    while (cell != to) {
        const int after = mSteps[static_cast<std::size_t>(cell)] + 1;
        for (const int step : kSteps) {
            const auto n = static_cast<std::size_t>(cell + step);
            if (onSome[n] && mSteps[n] == after) {
                cell += step;
                break;
            }
        }
        route.push_back(unpadded(cell));
    }
    return route;
}

void StartSearch::flood(int from, std::int16_t mark)
{
    mSteps[static_cast<std::size_t>(from)] = mark;
    mQueue[0] = static_cast<std::int16_t>(from);
    int head = 0;
    int tail = 1;
    while (head < tail)
        visitNeighbours(mSteps.data(), mQueue.data(), mQueue[static_cast<std::size_t>(head++)], mark, tail);
}

int StartSearch::countOtherGroups()
{
    int groups = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const int p = padded(cell);
        if (mSteps[static_cast<std::size_t>(p)] == kUnreached) {
            flood(p, kOtherGroup);
            ++groups;
        }
    }
    return groups;
}

int StartSearch::openNeighbours(int cell) const
{
    int open = 0;
    for (const int step : kSteps)
        open += mSteps[static_cast<std::size_t>(padded(cell) + step)] != kWall;
    return open;
}

} // namespace irrgarten
