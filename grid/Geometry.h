#pragma once

#include <algorithm>

namespace irrgarten {

inline constexpr int kColumns = 85;
inline constexpr int kRows = 85;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kCellSize = 10;
inline constexpr int kBoardWidth = kColumns * kCellSize;
inline constexpr int kBoardHeight = kRows * kCellSize;

/// A box of cells, its corners included: rows top to bottom, columns left to right.
struct CellBox {
    int top = 0;
    int left = 0;
    int bottom = kRows - 1;
    int right = kColumns - 1;

    /// The box with corner cells a and b, in any order.
    static constexpr CellBox spanning(int a, int b);
    /// The box of width x height cells whose top-left cell is at column left, row top.
    static constexpr CellBox sized(int left, int top, int width, int height)
    {
        return {top, left, top + height - 1, left + width - 1};
    }
    /// The whole board.
    static constexpr CellBox board() { return {}; }

    constexpr int rows() const { return bottom - top + 1; }
    constexpr int columns() const { return right - left + 1; }
    constexpr bool contains(int index) const;
    /// Whether the cell lies on the box's border (every cell of a box one row or column wide).
    constexpr bool onBorder(int index) const;
    friend constexpr bool operator==(const CellBox&, const CellBox&) = default;
};

/// An axis-aligned rectangle in pixels.
struct PixelRect {
    int left;
    int top;
    int width;
    int height;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

constexpr bool isCellIndex(int index) { return index >= 0 && index < kCellCount; }
constexpr int rowOf(int index) { return index / kColumns; }
constexpr int columnOf(int index) { return index % kColumns; }
constexpr int indexOf(int row, int column) { return row * kColumns + column; }

/// Calls visit(neighbour) for each of a cell's up to four neighbours on the board, in the one
/// order every search and route on the board takes them: up, left, right, down.
template <typename Visit>
constexpr void forEachNeighbour(int cell, Visit&& visit)
{
    const int row = rowOf(cell);
    const int column = columnOf(cell);
    if (row > 0)
        visit(cell - kColumns);
    if (column > 0)
        visit(cell - 1);
    if (column < kColumns - 1)
        visit(cell + 1);
    if (row < kRows - 1)
        visit(cell + kColumns);
}

/// The rectangle of a cell in the board's own coordinates, cells of cellSize pixels: cell 0 at
/// 0, 0. Where the board sits in the window is the form's business.
constexpr PixelRect cellRect(int index, int cellSize = kCellSize)
{
    return {cellSize * columnOf(index), cellSize * rowOf(index), cellSize, cellSize};
}

/// The cell under a point in the board's own coordinates, cells of cellSize pixels, or -1
/// outside the cells.
constexpr int cellAt(int x, int y, int cellSize = kCellSize)
{
    // Checked before dividing: integer division rounds towards zero, so -5 / 10 would be column 0.
    if (x < 0 || y < 0 || x >= kColumns * cellSize || y >= kRows * cellSize)
        return -1;
    return indexOf(y / cellSize, x / cellSize);
}

constexpr CellBox CellBox::spanning(int a, int b)
{
    return {std::min(rowOf(a), rowOf(b)), std::min(columnOf(a), columnOf(b)), std::max(rowOf(a), rowOf(b)),
            std::max(columnOf(a), columnOf(b))};
}

constexpr bool CellBox::contains(int index) const
{
    const int row = rowOf(index);
    const int column = columnOf(index);
    return row >= top && row <= bottom && column >= left && column <= right;
}

constexpr bool CellBox::onBorder(int index) const
{
    const int row = rowOf(index);
    const int column = columnOf(index);
    return contains(index) && (row == top || row == bottom || column == left || column == right);
}

} // namespace irrgarten
