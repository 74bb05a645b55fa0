#pragma once

#include "BoardPicture.h"

#include <string>
#include <vector>

namespace irrgarten {

/// A rectangle of a picture, in pixels, filled with one colour.
struct ColourRect {
    int left;
    int top;
    int width;
    int height;
    Rgb colour;
    friend constexpr bool operator==(ColourRect, ColourRect) = default;
};

/// The picture boardPngOfWidth draws of a look, width x width pixels, as rectangles that cover
/// every pixel exactly once, each in the lookColor those pixels show. Neighbouring cells of one
/// entry are merged: each rectangle takes as many cells of its entry to the right as are left,
/// then as many rows below as repeat that run, so a maze needs a few thousand, not 7,225.
std::vector<ColourRect> pictureRects(const BoardLook& look, int width,
                                     const Palette& palette = paletteOf(PaletteName::Standard));

/// The picture as an SVG document (through cairo) of width x width pixels, one user unit per
/// pixel: each colour's rectangles are one filled path. Below 85 pixels it shows what the PNG
/// shows, each pixel a square in the colour of the cell under its centre: the picture at its
/// own size, not the whole board shrunk. In a palette with marks, the cells' shapes are drawn
/// in black on top (pictureMarks). Empty when width is below 1 or cairo fails.
std::string boardSvg(const BoardLook& look, int width, const Palette& palette = paletteOf(PaletteName::Standard));

/// The picture as a PDF document (through cairo): one page of width x width points, one point
/// per pixel, drawn as boardSvg draws it, with no date in it, so that one board gives one file.
/// Empty when width is below 1 or cairo fails.
std::string boardPdf(const BoardLook& look, int width, const Palette& palette = paletteOf(PaletteName::Standard));

/// The cells of `box` alone, each a square of cellSize pixels, as rectangles that cover the
/// picture once, merged as pictureRects merges them.
std::vector<ColourRect> boxRects(const BoardLook& look, CellBox box, int cellSize,
                                 const Palette& palette = paletteOf(PaletteName::Standard));

/// Those rectangles as an SVG document or a PDF page (one point per pixel), drawn as boardSvg
/// and boardPdf draw the whole board. Empty when cairo fails.
std::string boxSvg(const BoardLook& look, CellBox box, int cellSize, const Palette& palette = paletteOf(PaletteName::Standard));
std::string boxPdf(const BoardLook& look, CellBox box, int cellSize, const Palette& palette = paletteOf(PaletteName::Standard));

} // namespace irrgarten
