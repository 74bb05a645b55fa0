/*
 * Places the black shapes that a palette with marks draws on cells. markCovers judges a single
 * point in fractions of a cell's side, so it knows nothing of pixels; pictureMarks and boxMarks
 * give pixel rectangles for whole cells, so they know nothing of the shapes' geometry. Both lists
 * take each cell's shape from lookMark and keep no state between calls.
 */
#include "CellMarks.h"

#include "BoardPicture.h"

#include <cmath>

namespace irrgarten {

bool markCovers(CellMark mark, double u, double v)
{
    const double fromCentre = std::hypot(u - 0.5, v - 0.5);
    switch (mark) {
    case CellMark::Ring: return std::abs(fromCentre - kRingRadius) <= kRingWidth / 2;
    case CellMark::Dot: return fromCentre <= kDotRadius;
    case CellMark::Cross: {
        // Clips the diagonals to the square, which would otherwise run on into the cell's corners.
        if (u < kCrossFrom || u > kCrossTo || v < kCrossFrom || v > kCrossTo)
            return false;
        // Each diagonal's distance is |u − v| / √2, or |u + v − 1| / √2.
        const double limit = kCrossWidth / 2 * std::sqrt(2.0);
        // With a width of 0.16 the limit is about 0.113: (0.5, 0.6) is covered, its difference
        // being 0.1, but (0.5, 0.62) is not.
        return std::abs(u - v) <= limit || std::abs(u + v - 1) <= limit;
    }
    case CellMark::None: break;
    }
    return false;
}

std::vector<PlacedMark> pictureMarks(const BoardLook& look, int width, const Palette& palette)
{
    std::vector<PlacedMark> marks;
    if (!palette.marks || width < 1)
        return marks;
    const std::vector<ShownBand> bands = shownBands(width);
    // The picture is square, so one list of bands serves both ways. At width 170 the cell in row
    // 3, column 4 gets left 8, top 6 and 2 x 2 pixels.
    for (const ShownBand& row : bands)
        for (const ShownBand& column : bands)
            if (const CellMark mark = lookMark(look[static_cast<std::size_t>(indexOf(row.column, column.column))], palette);
                mark != CellMark::None)
                marks.push_back({mark, column.first, row.first, column.count, row.count});
    return marks;
}

std::vector<PlacedMark> boxMarks(const BoardLook& look, CellBox box, int cellSize, const Palette& palette)
{
    std::vector<PlacedMark> marks;
    if (!palette.marks || cellSize < 1)
        return marks;
    // Both edges of the box are included, and pixels count from its corner: with left 10 and 8
    // pixels a cell, column 12 starts at 16.
    for (int row = box.top; row <= box.bottom; ++row)
        for (int column = box.left; column <= box.right; ++column)
            if (const CellMark mark = lookMark(look[static_cast<std::size_t>(indexOf(row, column))], palette);
                mark != CellMark::None)
                marks.push_back({mark, (column - box.left) * cellSize, (row - box.top) * cellSize, cellSize, cellSize});
    return marks;
}

} // namespace irrgarten
