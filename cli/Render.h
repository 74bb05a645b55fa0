#pragma once

#include "Grid.h"

#include <QByteArray>
#include <QImage>

#include <optional>
#include <vector>

namespace irrgarten::karte {

/// Pure yellow, the colour of the route's cells in a picture.
inline constexpr Rgb kRouteColor{255, 255, 0};

/// The board as the editor shows it, without margin: 85 x 85 solid squares of cellSize pixels in
/// the four cell colours, and the cells listed in `yellow` in kRouteColor. An 8-bit indexed image.
QImage renderBoard(const Grid& grid, int cellSize, const std::vector<int>& yellow);

/// The image as PNG bytes; none if encoding fails.
std::optional<QByteArray> encodePng(const QImage& image);

} // namespace irrgarten::karte
