#include "Grid.h"

#include <algorithm>

namespace irrgarten {

void ChangedCells::add(int index)
{
    if (count < kListed)
        indices[static_cast<std::size_t>(count)] = index;
    ++count;
    const int row = rowOf(index);
    const int column = columnOf(index);
    minRow = std::min(minRow, row);
    maxRow = std::max(maxRow, row);
    minColumn = std::min(minColumn, column);
    maxColumn = std::max(maxColumn, column);
}

Grid::Grid()
{
    mKinds.fill(CellKind::Path);
    mCounts[static_cast<std::size_t>(CellKind::Path)] = kCellCount;
}

bool Grid::setKind(int index, CellKind kind)
{
    CellKind& cell = mKinds[static_cast<std::size_t>(index)];
    if (cell == kind)
        return false;
    --mCounts[static_cast<std::size_t>(cell)];
    ++mCounts[static_cast<std::size_t>(kind)];
    cell = kind;
    mChanges.add(index);
    return true;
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

ChangedCells Grid::takeChanges()
{
    ChangedCells taken = mChanges;
    mChanges = ChangedCells{};
    return taken;
}

} // namespace irrgarten
