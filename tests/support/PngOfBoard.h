#pragma once

#include "BoardLook.h"
#include "Geometry.h"
#include "Grid.h"
#include "PictureFile.h"

#include <string>
#include <vector>

namespace irrgarten::testing {

/// The PNG that render and "Als Bild speichern…" write (encodePicture) of width x width pixels:
/// each cell in its kind's colour, the cells listed in routeCells in the route's (indices that
/// are no cell are ignored), so a test can colour any cells it likes.
inline std::string pngOfWidth(const Grid& grid, int width, const std::vector<int>& routeCells)
{
    BoardLook look = boardLook(grid, {});
    for (const int i : routeCells)
        if (isCellIndex(i))
            look[static_cast<std::size_t>(i)] = kRouteEntry;
    return encodePicture(PictureKind::Png, look, width);
}

/// pngOfWidth at 85 x cellSize pixels: 85 x 85 squares of cellSize pixels.
inline std::string pngOfCells(const Grid& grid, int cellSize, const std::vector<int>& routeCells)
{
    return pngOfWidth(grid, kColumns * cellSize, routeCells);
}

/// A look's PNG at 85 x cellSize pixels, as encodePicture writes it.
inline std::string pngOfCells(const BoardLook& look, int cellSize)
{
    return encodePicture(PictureKind::Png, look, kColumns * cellSize);
}

} // namespace irrgarten::testing
