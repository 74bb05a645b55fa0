/*
 * Turns mouse input into board edits. PointerCapture reduces presses, releases and moves to a cell
 * index or -1; clickCell and moveOverCell change the grid according to tool and mode. Neither
 * checks the index, so -1 must be filtered out before calling them.
 */
#include "MouseEditing.h"

namespace irrgarten {

void clickCell(Grid& grid, Tool tool, Mode mode, int index)
{
    if (mode != ModeSingle)
        return;
    if (const std::optional<CellKind> kind = paintedKind(tool))
        grid.setKind(index, *kind);
    // Read after painting; neither placing tool replaces an existing start or goal.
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

void PointerCapture::press(const PointerEvent& event)
{
    if (!event.held)
        mCaptured = event.cell;
    // With another button held since cell 5, a left press on 7 is no candidate.
    if (event.left)
        mClickCandidate = event.doubleClick || event.cell != mCaptured ? -1 : event.cell;
}

int PointerCapture::release(const PointerEvent& event)
{
    int clicked = -1;
    if (event.left) {
        if (mClickCandidate >= 0 && mClickCandidate == event.cell)
            clicked = mClickCandidate;
        mClickCandidate = -1;
    }
    if (!event.held)
        mCaptured = -1;
    return clicked;
}

int PointerCapture::move(const PointerEvent& event) const
{
    return event.held ? mCaptured : event.cell;
}

} // namespace irrgarten
