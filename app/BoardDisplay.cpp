/*
 * Keeps the board's overlays, colours, cell size and selection, each behind a setter that returns
 * silently when nothing would change and otherwise updates before it emits its signal.
 */
#include "BoardDisplay.h"

#include "Zoom.h"

namespace irrgarten {

BoardDisplay::BoardDisplay(QObject* parent) : QObject(parent) {}

void BoardDisplay::setOverlays(const Grid& grid, Overlays overlays)
{
    const Overlays before = mShown.overlays();
    // A different grid alone does not get past this check.
    if (overlays.route == before.route && overlays.distances == before.distances)
        return;
    const std::vector<int> cells = mShown.show(grid, overlays);
    emit overlaysChanged(cells, before);
}

void BoardDisplay::setColours(PaletteName name)
{
    if (name == mColours)
        return;
    mColours = name;
    emit coloursChanged(name);
}

void BoardDisplay::setCellSize(int size)
{
    if (!isZoomSize(size) || size == mCellSize)
        return;
    mCellSize = size;
    emit cellSizeChanged(size);
}

void BoardDisplay::setSelection(const std::optional<CellBox>& box)
{
    if (box == mSelection)
        return;
    // Copied before the assignment, because the signal carries the old box.
    const std::optional<CellBox> before = mSelection;
    mSelection = box;
    emit selectionChanged(before);
}

} // namespace irrgarten
