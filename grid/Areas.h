#pragma once

#include "Grid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace irrgarten {

/// The shapes drawn from a cell A to a cell B.
enum class Shape { Line, Box, Frame };

/// Items of the area tools ("Flächen"); -1 (nothing selected) is a valid state too.
enum AreaTool : int { AreaNone = -1, AreaLine = 0, AreaBox = 1, AreaFrame = 2, AreaFill = 3, AreaSelect = 4 };

/// The shape an area tool draws from A to B; none for Füllen, Auswahl and no tool.
constexpr std::optional<Shape> shapeOf(AreaTool tool)
{
    switch (tool) {
    case AreaLine: return Shape::Line;
    case AreaBox: return Shape::Box;
    case AreaFrame: return Shape::Frame;
    default: return std::nullopt;
    }
}

/// The cells of a shape from a to b: lineCells, boxCells or frameCells.
std::vector<int> shapeCells(Shape shape, int a, int b);

/// The 4-connected line from cell a to cell b: |Δrow| + |Δcolumn| + 1 cells from a to b, each a
/// side neighbour of the one before and one step closer to b. Of the two steps towards b, each
/// takes the one whose centre lies nearer the straight segment between the centres of a and b,
/// so every cell's centre stays within 0.71 cell widths of it, and a path drawn so is walkable.
std::vector<int> lineCells(int a, int b);

/// Every cell of the box with corners a and b, in index order.
std::vector<int> boxCells(int a, int b);

/// The cells on the border of the box with corners a and b, in index order.
std::vector<int> frameCells(int a, int b);

/// The region of cell a: every cell that reaches a through side neighbours of a's kind, a
/// included, in no particular order. Start and goal are kinds of their own, so a region of
/// paths or walls never runs through them.
std::vector<int> regionOf(const Grid& grid, int a);

/// Gives every one of these cells the kind, as a click with a painting tool does: start and
/// goal cells are painted over, StartIndex and GoalIndex stay.
void paintCells(Grid& grid, const std::vector<int>& cells, CellKind kind);

/// Füllen: gives a's region (regionOf) the kind. A region already of that kind changes nothing.
void fillRegion(Grid& grid, int a, CellKind kind);

/// Makes every cell of the box a path, StartIndex and GoalIndex untouched ("Auswahl löschen").
void clearBox(Grid& grid, const CellBox& box);

/// A block of cells as the clipboard carries it: `rows` lines of `columns` kinds, row by row.
struct CellBlock {
    int rows = 0;
    int columns = 0;
    std::vector<CellKind> kinds;

    CellKind at(int row, int column) const
    {
        return kinds[static_cast<std::size_t>(row * columns + column)];
    }
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

/// The longest text parseBlock can accept: 85 lines of 85 digits, each ended by CR LF.
inline constexpr std::size_t kMostBlockBytes = std::size_t{kRows} * (kColumns + 2);

/// The box's cells as text, as a map file writes kinds: one line per row, top to bottom, each
/// the cells' digits left to right, every line ended by LF.
std::string blockText(const Grid& grid, const CellBox& box);

/// The block a text stands for, or none: lines of the digits 0 to 3, all of one length, at
/// least one and at most 85 lines of at most 85 digits, each ended by LF or CR LF, the last
/// one's end optional. Anything else (another character, a lone CR, an empty line, a text too
/// long) is none; a text longer than kMostBlockBytes is refused before a byte is read.
std::optional<CellBlock> parseBlock(std::string_view text);

/// Einfügen: sets the cells from `topLeft` on to the block's; what reaches past the right or
/// bottom edge is cut off. A 2 places the start there, as placing the start does (the old
/// start cell becomes a path), a 3 the goal; of several, the last in reading order stays and
/// the others become paths. Returns the box of the cells set.
CellBox pasteBlock(Grid& grid, const CellBlock& block, int topLeft);

} // namespace irrgarten
