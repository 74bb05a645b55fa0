#pragma once

#include "Grid.h"
#include "Palette.h"

#include <cstddef>
#include <string>
#include <vector>

namespace irrgarten {

/// A line of text for a sheet (UTF-8) and the byte offsets where it may be cut (the ends of
/// its graphemes, ascending, the text's length last): a line too long for its place is cut at
/// the last of them that leaves room for "…".
struct SheetText {
    std::string utf8;
    std::vector<std::size_t> breaks;
};

/// One maze on a sheet: the board, the box of it that is drawn, and the line beneath it.
struct SheetMaze {
    Grid grid;
    CellBox box;
    SheetText caption;
    SheetText answerCaption; ///< the line beneath it on the answer pages
};

/// How the cells are drawn: black and white for paper (walls black, paths white, the start a
/// black ring, the goal a black cross, the route a black dot in each of its cells: the shapes of
/// the black-and-white print, CellMarks.h), or in
/// the colours of one of the editor's palettes with its route colour.
enum class SheetLook { BlackAndWhite, Editor };

/// How the mazes are laid out.
struct SheetLayout {
    int perPage = 4; ///< 1, 2, 4 or 6: one, one above the other, two by two, two by three
    SheetText title;
    SheetLook look = SheetLook::BlackAndWhite;
    PaletteName palette = PaletteName::Standard; ///< the colours of SheetLook::Editor
};

/// The places a page of A4 portrait (595.28 x 841.89 points) holds, in reading order.
int sheetPages(int mazes, int perPage);

/// The sheet as a PDF document (through cairo): pages of A4 portrait, each with the title and
/// a line "Name: ______" at the top, then the mazes in reading order, each in its place drawn
/// only over its box and the ring of walls around it, with square cells as large as the place
/// allows and its caption beneath; then the same pages again with each route drawn (the route
/// of endsAsSaved's start and goal, as "Weg anzeigen" shows it) and the answer captions. No
/// date in it, so the same mazes give the same bytes. Empty when cairo fails or is missing.
std::string sheetPdf(const std::vector<SheetMaze>& mazes, const SheetLayout& layout);

/// Frees the fonts the sheets' text was set in (cairo's and fontconfig's caches), so that a
/// leak checker finds nothing at exit. Only when no sheet is being made any more, just before
/// the program ends.
void releaseSheetFonts();

} // namespace irrgarten
