#pragma once

namespace irrgarten {

inline constexpr int kColumns = 85;
inline constexpr int kRows = 85;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kCellSize = 10;
/// Top-left corner of the cell area in the coordinates of the board's group box.
inline constexpr int kBoardLeft = 15;
inline constexpr int kBoardTop = 20;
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

/// The rectangle of a cell in the group box's coordinates.
constexpr PixelRect cellRect(int index)
{
    return {kBoardLeft + kCellSize * columnOf(index), kBoardTop + kCellSize * rowOf(index), kCellSize,
            kCellSize};
}

/// The cell under a point in the group box's coordinates, or -1 outside the cell area.
constexpr int cellAt(int x, int y)
{
    const int dx = x - kBoardLeft;
    const int dy = y - kBoardTop;
    // Checked before dividing: integer division rounds towards zero, so -5 / 10 would be column 0.
    if (dx < 0 || dy < 0 || dx >= kBoardWidth || dy >= kBoardHeight)
        return -1;
    return indexOf(dy / kCellSize, dx / kCellSize);
}

} // namespace irrgarten
