#pragma once

#include "Areas.h"
#include "BoardLook.h"
#include "Palette.h"

#include <vector>

namespace irrgarten {

/// The shapes of the black-and-white look, in fractions of a cell's side, measured from its
/// top-left corner. The ring and the cross are as dark as a wall only along thin lines, and the
/// route's dot covers a tenth of its cell: none of them can be taken for a wall, a solid square.
inline constexpr double kRingRadius = 0.29;  ///< the ring's centre line
inline constexpr double kRingWidth = 0.14;
inline constexpr double kCrossFrom = 0.2;    ///< the cross's diagonals, from corner to corner
inline constexpr double kCrossTo = 0.8;      ///< of this square
inline constexpr double kCrossWidth = 0.16;
inline constexpr double kDotRadius = 0.18;

/// Whether the shape covers the point (u, v) of its cell, 0 to 1 from the top-left corner.
bool markCovers(CellMark mark, double u, double v);

/// A shape on a cell of a picture: the pixels of the cell (as shownBands gives them).
struct PlacedMark {
    CellMark mark;
    int left;
    int top;
    int width;
    int height;
    friend constexpr bool operator==(PlacedMark, PlacedMark) = default;
};

/// The shapes a picture width x width pixels of the look shows in the palette, row by row:
/// none unless the palette has marks.
std::vector<PlacedMark> pictureMarks(const BoardLook& look, int width, const Palette& palette);

/// The shapes a picture of the cells of `box` alone shows, cellSize pixels a cell, row by row.
std::vector<PlacedMark> boxMarks(const BoardLook& look, CellBox box, int cellSize, const Palette& palette);

} // namespace irrgarten
