#pragma once

#include "Geometry.h"

#include <algorithm>
#include <array>

namespace irrgarten {

/// The sizes a cell can be shown at on screen, in pixels, smallest first. kCellSize (10) is the
/// board's own and the size the window starts with.
inline constexpr std::array kZoomSizes{5, 7, 10, 15, 20, 30, 40};

constexpr bool isZoomSize(int size)
{
    return std::find(kZoomSizes.begin(), kZoomSizes.end(), size) != kZoomSizes.end();
}

/// The next size up from `size`, or the largest; any size between steps goes to the step above.
constexpr int zoomedIn(int size)
{
    for (const int step : kZoomSizes)
        if (step > size)
            return step;
    return kZoomSizes.back();
}

/// The next size down from `size`, or the smallest.
constexpr int zoomedOut(int size)
{
    for (auto step = kZoomSizes.rbegin(); step != kZoomSizes.rend(); ++step)
        if (*step < size)
            return *step;
    return kZoomSizes.front();
}

/// The largest size at which the whole board fits into width x height pixels; the smallest
/// where even that does not fit.
constexpr int fittingCellSize(int width, int height)
{
    int fitting = kZoomSizes.front();
    for (const int step : kZoomSizes)
        if (step * kColumns <= width && step * kRows <= height)
            fitting = step;
    return fitting;
}

} // namespace irrgarten
