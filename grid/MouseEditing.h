#pragma once

#include "Grid.h"

#include <optional>

namespace irrgarten {

/// Items of the tool choice; -1 (nothing selected) is a valid state too.
enum Tool : int { ToolNone = -1, ToolPath = 0, ToolWall = 1, ToolStart = 2, ToolGoal = 3 };
/// Items of the painting mode; -1 (nothing selected) is a valid state too.
enum Mode : int { ModeNone = -1, ModeSingle = 0, ModeSweep = 1 };

/// The kind a painting tool makes a cell; none for the placing tools and for no tool.
constexpr std::optional<CellKind> paintedKind(Tool tool)
{
    if (tool == ToolPath)
        return CellKind::Path;
    if (tool == ToolWall)
        return CellKind::Wall;
    return std::nullopt;
}

/// Start and goal are placed one click at a time: choosing their tools selects single-cell
/// mode and locks the mode choice until a painting tool is chosen again.
constexpr bool locksSingleCellMode(Tool tool) { return tool == ToolStart || tool == ToolGoal; }

/// A click on a cell: paints or places in single-cell mode only.
void clickCell(Grid& grid, Tool tool, Mode mode, int index);

/// The pointer moved over a cell: paints path or wall in sweep mode only.
void moveOverCell(Grid& grid, Tool tool, Mode mode, int index);

/// One pointer event over the board, as PointerCapture takes it; built with designated
/// initialisers, so that each call says what happened: `press({.cell = 5, .left = true})`.
struct PointerEvent {
    int cell = -1;            ///< the cell under the pointer, -1 for none
    bool left = false;        ///< the button that went down or up is the left one
    bool doubleClick = false; ///< the press arrives as a double-click
    /// Some other button is down: before a press, after a release, during a move.
    bool held = false;
};

/// Turns raw pointer events into cell clicks and cell moves, as if the pressed cell captured
/// the pointer: while any button is held, moves belong to the cell where the press began (or
/// to no cell if it began outside the cells), and a click is a left press and a left release
/// on the same cell. The press that arrives as a double-click is no click.
class PointerCapture {
public:
    /// A button went down.
    void press(const PointerEvent& event);
    /// A button went up; returns the clicked cell or -1.
    int release(const PointerEvent& event);
    /// The pointer moved; returns the cell the move belongs to, or -1.
    int move(const PointerEvent& event) const;

private:
    int mCaptured = -1;
    int mClickCandidate = -1;
};

} // namespace irrgarten
