#pragma once

#include "BoardLook.h"
#include "Grid.h"
#include "Palette.h"

#include <string>
#include <string_view>
#include <vector>

namespace irrgarten {

/// The eight bytes every PNG file starts with.
inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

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
/// 85 (a thumbnail) each shown column is one pixel and the others do not show. Every picture of
/// the board (PNG, SVG, PDF) is drawn by these.
std::vector<ShownBand> shownBands(int width);

/// A board's look, overlays included, as the bytes of a PNG file of width x width pixels, no
/// margin: each pixel in the lookColor of the entry of the cell under its centre. At a multiple
/// of 85 every cell is a solid square; below 85 (a thumbnail) some cells fall between the
/// pixels' centres and do not show. Written as small as a lossless file of these pixels gets: a
/// palette of just the colours shown, 1, 2, 4 or 8 bits per pixel (8 once more than 16 show),
/// no chunks beyond IHDR, PLTE, IDAT and IEND. Empty when width is below 1 or libpng fails (out
/// of memory, or a width beyond its limits).
/// In a palette with marks, each pixel whose centre a cell's shape covers (markCovers) is black.
std::string boardPngOfWidth(const BoardLook& look, int width, const Palette& palette = paletteOf(PaletteName::Standard));

/// The largest cells of a cropped picture, in pixels, as render's --cell-size.
inline constexpr int kMaxBoxCellSize = 64;

/// The cells of `box` alone as a PNG file of box.width x cellSize by box.height x cellSize
/// pixels, each cell a solid square in the lookColor of its entry, written as boardPngOfWidth
/// writes (a palette of the colours shown). Empty when cellSize is not 1 ... kMaxBoxCellSize
/// or libpng fails.
std::string boardPngOfBox(const BoardLook& look, CellBox box, int cellSize,
                          const Palette& palette = paletteOf(PaletteName::Standard));

} // namespace irrgarten
