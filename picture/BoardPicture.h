#pragma once

#include "BoardLook.h"
#include "Grid.h"

#include <string>
#include <string_view>
#include <vector>

namespace irrgarten {

/// The eight bytes every PNG file starts with.
inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

/// The board as the bytes of a PNG file: 85 x 85 solid squares of cellSize pixels, no margin,
/// each in its kind's cellColor, the cells listed in routeCells in kRouteColor (indices that are
/// no cell are ignored). Written as small as a lossless file of these pixels gets: a palette of
/// just the colours shown, 1, 2 or 4 bits per pixel, no chunks beyond IHDR, PLTE, IDAT and IEND.
/// Empty when cellSize is below 1 or libpng fails (out of memory).
std::string boardPng(const Grid& grid, int cellSize, const std::vector<int>& routeCells);

/// The same for a board's look, overlays included: each cell in the lookColor of its entry, at
/// 8 bits per pixel once more than 16 colours show.
std::string boardPng(const BoardLook& look, int cellSize);

} // namespace irrgarten
