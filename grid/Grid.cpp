#include "Grid.h"

#include "CellBits.h"

#include <bit>
#include <cstring>

namespace irrgarten {

Grid::Grid()
{
    mKinds.fill(CellKind::Path);
    mCounts[static_cast<std::size_t>(CellKind::Path)] = kCellCount;
}

void Grid::mark(int i, CellKind kind, int& remembered)
{
    setKind(i, kind);
    // Turning the remembered cell back into a path after colouring it would leave a path
    // remembered as start or goal; so the remembered cell itself just stays marked.
    if (remembered >= 0 && remembered != i)
        setKind(remembered, CellKind::Path);
    remembered = i;
}

void Grid::markStart(int i) { mark(i, CellKind::Start, mStartIndex); }
void Grid::markGoal(int i) { mark(i, CellKind::Goal, mGoalIndex); }

void Grid::reset()
{
    for (int i = 0; i < kCellCount; ++i)
        setKind(i, CellKind::Path);
}

void Grid::setKinds(const std::array<CellKind, kCellCount>& kinds)
{
    if constexpr (!cellbits::kAvailable) {
        for (int i = 0; i < kCellCount; ++i)
            setKind(i, kinds[static_cast<std::size_t>(i)]);
        return;
    }
    for (int row = 0; row < kRows; ++row)
        noteRowChanges(row, kinds);
    mKinds = kinds;
    countKinds();
}

namespace {

/// The word of up to eight cells from `column` on in a row of kinds; past the row's end, zeros.
std::uint64_t cellsAt(const CellKind* row, int column)
{
    if (column + 8 <= kColumns)
        return cellbits::load(row + column);
    // The row's last eight cells, those before `column` shifted out: nothing past the row is read.
    return cellbits::load(row + kColumns - 8) >> 8 * (column + 8 - kColumns);
}

} // namespace

// A map changes thousands of cells at random places: compared eight at a time, without a
// branch per cell, and listed one by one only while they are few.
void Grid::noteRowChanges(int row, const std::array<CellKind, kCellCount>& kinds)
{
    const CellKind* before = &mKinds[static_cast<std::size_t>(indexOf(row, 0))];
    const CellKind* after = &kinds[static_cast<std::size_t>(indexOf(row, 0))];
    int changed = 0;
    int first = -1;
    int last = -1;
    for (int column = 0; column < kColumns; column += 8) {
        const std::uint64_t differs = cellbits::differentBytes(cellsAt(before, column), cellsAt(after, column));
        if (differs == 0)
            continue;
        changed += cellbits::byteSum(differs);
        if (first < 0)
            first = column + std::countr_zero(differs) / 8;
        last = column + (63 - std::countl_zero(differs)) / 8;
    }
    if (changed == 0)
        return;
    if (mChanges.count + changed > ChangedCells::kListed) {
        mChanges.addUnlisted(row, first, last, changed);
        return;
    }
    for (int column = first; column <= last; ++column)
        if (before[column] != after[column])
            mChanges.add(indexOf(row, column));
}

void Grid::countKinds()
{
    int walls = 0, starts = 0, goals = 0;
    int i = 0;
    for (; i + 8 <= kCellCount; i += 8) {
        const std::uint64_t cells = cellbits::load(&mKinds[static_cast<std::size_t>(i)]);
        walls += cellbits::byteSum(cellbits::kindBytes(cells, CellKind::Wall));
        starts += cellbits::byteSum(cellbits::kindBytes(cells, CellKind::Start));
        goals += cellbits::byteSum(cellbits::kindBytes(cells, CellKind::Goal));
    }
    mCounts.fill(0);
    for (; i < kCellCount; ++i)
        ++mCounts[static_cast<std::size_t>(mKinds[static_cast<std::size_t>(i)])];
    mCounts[static_cast<std::size_t>(CellKind::Wall)] += walls;
    mCounts[static_cast<std::size_t>(CellKind::Start)] += starts;
    mCounts[static_cast<std::size_t>(CellKind::Goal)] += goals;
    mCounts[static_cast<std::size_t>(CellKind::Path)] = kCellCount - count(CellKind::Wall) - count(CellKind::Start)
                                                        - count(CellKind::Goal);
}

ChangedCells Grid::takeChanges()
{
    ChangedCells taken = mChanges;
    mChanges = ChangedCells{};
    return taken;
}

std::optional<CellBox> openCellsBox(const Grid& grid)
{
    int top = kRows, bottom = -1, left = kColumns, right = -1;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (grid.kind(cell) != CellKind::Wall) {
            top = std::min(top, rowOf(cell));
            bottom = std::max(bottom, rowOf(cell));
            left = std::min(left, columnOf(cell));
            right = std::max(right, columnOf(cell));
        }
    if (bottom < 0)
        return std::nullopt;
    return CellBox{top, left, bottom, right};
}

} // namespace irrgarten
