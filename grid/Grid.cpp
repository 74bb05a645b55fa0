#include "Grid.h"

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

ChangedCells Grid::takeChanges()
{
    ChangedCells taken = mChanges;
    mChanges = ChangedCells{};
    return taken;
}

} // namespace irrgarten
