#include "MouseEditing.h"

namespace irrgarten {

void clickCell(Grid& grid, Tool tool, Mode mode, int index)
{
    if (mode != ModeSingle)
        return;
    if (const std::optional<CellKind> kind = paintedKind(tool))
        grid.setKind(index, *kind);
    const CellKind now = grid.kind(index);
    if (now == CellKind::Start || now == CellKind::Goal)
        return;
    if (tool == ToolStart)
        grid.markStart(index);
    else if (tool == ToolGoal)
        grid.markGoal(index);
}

void moveOverCell(Grid& grid, Tool tool, Mode mode, int index)
{
    if (mode != ModeSweep)
        return;
    if (const std::optional<CellKind> kind = paintedKind(tool))
        grid.setKind(index, *kind);
}

void PointerCapture::press(int cell, bool left, bool doubleClick, bool anyHeldBefore)
{
    if (!anyHeldBefore)
        mCaptured = cell;
    if (left)
        mClickCandidate = doubleClick || cell != mCaptured ? -1 : cell;
}

int PointerCapture::release(int cell, bool left, bool anyHeldAfter)
{
    int clicked = -1;
    if (left) {
        if (mClickCandidate >= 0 && mClickCandidate == cell)
            clicked = mClickCandidate;
        mClickCandidate = -1;
    }
    if (!anyHeldAfter)
        mCaptured = -1;
    return clicked;
}

int PointerCapture::move(int cell, bool anyHeld) const
{
    return anyHeld ? mCaptured : cell;
}

} // namespace irrgarten
