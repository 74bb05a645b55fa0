#pragma once

#include "Grid.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace irrgarten {

/// The eight bytes every PNG file starts with.
inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

/// Pure yellow, the colour of the route's cells in a picture.
inline constexpr Rgb kRouteColor{255, 255, 0};

/// The colour every cell shows in a picture, in index order. Every picture of the board (PNG,
/// SVG, PDF, the print) is drawn from these, so an overlay that sets them shows in all alike.
using CellColours = std::array<Rgb, kCellCount>;

/// What each cell shows: its kind's cellColor, or kRouteColor for the cells listed in
/// routeCells (indices that are no cell are ignored).
CellColours shownColours(const Grid& grid, const std::vector<int>& routeCells);

/// The pixels of a picture that show one column of cells (rows alike): `count` pixels from
/// `first` on.
struct ShownBand {
    int column;
    int first;
    int count;
    friend constexpr bool operator==(ShownBand, ShownBand) = default;
};

/// The columns (the same as the rows) of a picture width x width pixels, each pixel in the
/// colour of the cell under its centre: for each column some pixel's centre falls on, in order,
/// the pixels that show it. At a multiple of 85 these are 85 bands of width / 85 pixels; below
/// 85 (a thumbnail) each shown column is one pixel and the others do not show.
std::vector<ShownBand> shownBands(int width);

/// The cells as the bytes of a PNG file of width x width pixels, no margin, drawn as shownBands
/// says. Written as small as a lossless file of these pixels gets: a palette of just the
/// colours shown, 1, 2, 4 or 8 bits per pixel (plain RGB beyond 256 colours), no chunks beyond
/// IHDR, PLTE, IDAT and IEND. Empty when width is below 1 or libpng fails (out of memory, or a
/// width beyond its limits).
std::string boardPngOfWidth(const CellColours& colours, int width);

/// boardPngOfWidth of the board's shownColours.
std::string boardPngOfWidth(const Grid& grid, int width, const std::vector<int>& routeCells);

/// boardPngOfWidth at 85 x cellSize pixels: 85 x 85 solid squares of cellSize pixels. Empty when
/// cellSize is below 1.
std::string boardPng(const Grid& grid, int cellSize, const std::vector<int>& routeCells);

} // namespace irrgarten
