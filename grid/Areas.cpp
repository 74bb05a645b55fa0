#include "Areas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace irrgarten {

namespace {

constexpr int signOf(int value) { return (value > 0) - (value < 0); }

} // namespace

// The candidates' distances to the line through both centres compare as |dy·(x − x0) − dx·(y − y0)|,
// whole numbers. Two candidates differ in it by |dx| + |dy|, so the nearer one is at most half
// that from the line: (|dx| + |dy|) / (2·√(dx² + dy²)) ≤ √2 / 2 cell widths. Once a row or a
// column is reached the rest is straight, coming ever nearer.
std::vector<int> lineCells(int a, int b)
{
    const int r0 = rowOf(a), c0 = columnOf(a);
    const int dr = rowOf(b) - r0, dc = columnOf(b) - c0;
    const int sr = signOf(dr), sc = signOf(dc);
    const auto off = [&](int r, int c) { return std::abs(dr * (c - c0) - dc * (r - r0)); };
    std::vector<int> cells;
    cells.reserve(static_cast<std::size_t>(std::abs(dr) + std::abs(dc) + 1));
    int r = r0, c = c0;
    cells.push_back(a);
    while (r != r0 + dr || c != c0 + dc) {
        const bool canAcross = c != c0 + dc;
        const bool canDown = r != r0 + dr;
        // A tie goes along the longer axis, so a 45° line still steps evenly.
        const bool across = canAcross
            && (!canDown || off(r, c + sc) < off(r + sr, c)
                || (off(r, c + sc) == off(r + sr, c) && std::abs(dc) >= std::abs(dr)));
        (across ? c : r) += across ? sc : sr;
        cells.push_back(indexOf(r, c));
    }
    return cells;
}

std::vector<int> boxCells(int a, int b)
{
    const CellBox box = CellBox::spanning(a, b);
    std::vector<int> cells;
    cells.reserve(static_cast<std::size_t>(box.rows() * box.columns()));
    for (int r = box.top; r <= box.bottom; ++r)
        for (int c = box.left; c <= box.right; ++c)
            cells.push_back(indexOf(r, c));
    return cells;
}

std::vector<int> frameCells(int a, int b)
{
    const CellBox box = CellBox::spanning(a, b);
    std::vector<int> cells;
    for (int r = box.top; r <= box.bottom; ++r) {
        const bool edgeRow = r == box.top || r == box.bottom;
        for (int c = box.left; c <= box.right; c += edgeRow || c == box.right ? 1 : box.right - box.left)
            cells.push_back(indexOf(r, c));
    }
    return cells;
}

std::vector<int> shapeCells(Shape shape, int a, int b)
{
    switch (shape) {
    case Shape::Line: return lineCells(a, b);
    case Shape::Box: return boxCells(a, b);
    case Shape::Frame: return frameCells(a, b);
    }
    return {};
}

std::vector<int> regionOf(const Grid& grid, int a)
{
    const CellKind kind = grid.kind(a);
    std::array<bool, kCellCount> seen{};
    std::vector<int> region;
    std::vector<int> open{a};
    seen[static_cast<std::size_t>(a)] = true;
    const auto reach = [&](int index) {
        if (!seen[static_cast<std::size_t>(index)] && grid.kind(index) == kind) {
            seen[static_cast<std::size_t>(index)] = true;
            open.push_back(index);
        }
    };
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        region.push_back(cell);
        const int r = rowOf(cell), c = columnOf(cell);
        if (c > 0)
            reach(cell - 1);
        if (c < kColumns - 1)
            reach(cell + 1);
        if (r > 0)
            reach(cell - kColumns);
        if (r < kRows - 1)
            reach(cell + kColumns);
    }
    return region;
}

void paintCells(Grid& grid, const std::vector<int>& cells, CellKind kind)
{
    for (const int cell : cells)
        grid.setKind(cell, kind);
}

void fillRegion(Grid& grid, int a, CellKind kind)
{
    if (grid.kind(a) != kind)
        paintCells(grid, regionOf(grid, a), kind);
}

void clearBox(Grid& grid, const CellBox& box)
{
    for (int r = box.top; r <= box.bottom; ++r)
        for (int c = box.left; c <= box.right; ++c)
            grid.setKind(indexOf(r, c), CellKind::Path);
}

std::string blockText(const Grid& grid, const CellBox& box)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(box.rows() * (box.columns() + 1)));
    for (int r = box.top; r <= box.bottom; ++r) {
        for (int c = box.left; c <= box.right; ++c)
            text += mapDigit(grid.kind(indexOf(r, c)));
        text += '\n';
    }
    return text;
}

namespace {

/// The line from `at` on without its end (LF or CR LF), and where the next begins; none for a
/// lone CR or a character that is no digit of a kind.
std::optional<std::string_view> blockLine(std::string_view text, std::size_t& at)
{
    const std::size_t begin = at;
    while (at < text.size() && kindFromDigit(text[at]))
        ++at;
    const std::string_view line = text.substr(begin, at - begin);
    if (at == text.size())
        return line;
    if (text[at] == '\r')
        ++at;
    if (at == text.size() || text[at] != '\n')
        return std::nullopt;
    ++at;
    return line;
}

} // namespace

std::optional<CellBlock> parseBlock(std::string_view text)
{
    if (text.empty() || text.size() > kMostBlockBytes)
        return std::nullopt;
    CellBlock block;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<std::string_view> line = blockLine(text, at);
        if (!line || line->empty() || line->size() > std::size_t{kColumns} || block.rows == kRows)
            return std::nullopt;
        if (block.rows == 0)
            block.columns = static_cast<int>(line->size());
        else if (line->size() != static_cast<std::size_t>(block.columns))
            return std::nullopt;
        for (const char digit : *line)
            block.kinds.push_back(*kindFromDigit(digit));
        ++block.rows;
    }
    return block;
}

CellBox pasteBlock(Grid& grid, const CellBlock& block, int topLeft)
{
    const int top = rowOf(topLeft), left = columnOf(topLeft);
    const CellBox box{top, left, std::min(top + block.rows, kRows) - 1, std::min(left + block.columns, kColumns) - 1};
    int start = -1, goal = -1;
    for (int r = box.top; r <= box.bottom; ++r) {
        for (int c = box.left; c <= box.right; ++c) {
            const CellKind kind = block.at(r - top, c - left);
            if (kind == CellKind::Start)
                start = indexOf(r, c);
            else if (kind == CellKind::Goal)
                goal = indexOf(r, c);
        }
    }
    // Placed first, so that an old start or goal inside the box is then set as the block says;
    // set again after, since placing the goal turns the old goal cell into a path, which may be
    // the new start.
    if (start >= 0)
        grid.markStart(start);
    if (goal >= 0)
        grid.markGoal(goal);
    for (int r = box.top; r <= box.bottom; ++r) {
        for (int c = box.left; c <= box.right; ++c) {
            const int index = indexOf(r, c);
            const CellKind kind = block.at(r - top, c - left);
            const bool placed = index == start || index == goal;
            grid.setKind(index, placed ? kind : kind == CellKind::Wall ? CellKind::Wall : CellKind::Path);
        }
    }
    return box;
}

} // namespace irrgarten
