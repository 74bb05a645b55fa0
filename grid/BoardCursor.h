#pragma once

#include "Geometry.h"

#include <algorithm>

namespace irrgarten {

/// The ways the keyboard moves the board's cell cursor.
enum class CursorMove { Left, Right, Up, Down, RowStart, RowEnd, PageUp, PageDown, First, Last };

/// How many rows a page key moves the cursor.
inline constexpr int kCursorPageRows = 10;

/// The cell the cursor goes to from cell `from`. Every move stops at the board's edge: it never
/// wraps into the next row.
constexpr int movedCursor(int from, CursorMove move)
{
    const int row = rowOf(from);
    const int column = columnOf(from);
    const auto at = [](int r, int c) { return indexOf(std::clamp(r, 0, kRows - 1), std::clamp(c, 0, kColumns - 1)); };
    switch (move) {
    case CursorMove::Left: return at(row, column - 1);
    case CursorMove::Right: return at(row, column + 1);
    case CursorMove::Up: return at(row - 1, column);
    case CursorMove::Down: return at(row + 1, column);
    case CursorMove::RowStart: return at(row, 0);
    case CursorMove::RowEnd: return at(row, kColumns - 1);
    case CursorMove::PageUp: return at(row - kCursorPageRows, column);
    case CursorMove::PageDown: return at(row + kCursorPageRows, column);
    case CursorMove::First: return 0;
    case CursorMove::Last: return kCellCount - 1;
    }
    return from;
}

} // namespace irrgarten
