#pragma once

namespace irrgarten {

inline constexpr int kColumns = 85;
inline constexpr int kRows = 85;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kCellSize = 10;
inline constexpr int kBoardWidth = kColumns * kCellSize;
inline constexpr int kBoardHeight = kRows * kCellSize;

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

} // namespace irrgarten
