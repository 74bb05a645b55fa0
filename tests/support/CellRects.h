#pragma once

#include "Geometry.h"

#include <QRect>

namespace irrgarten::testing {

/// A cell's rectangle in the board's coordinates at the size the window starts with (10
/// pixels), for pictures of the board made without a window.
inline QRect unzoomedCellRect(int index)
{
    const PixelRect r = cellRect(index);
    return {r.left, r.top, r.width, r.height};
}

} // namespace irrgarten::testing
