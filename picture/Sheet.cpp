#include "Sheet.h"

#include "BoardLook.h"
#include "CairoLibrary.h"
#include "CellMarks.h"
#include "Route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace irrgarten {

namespace {

// A4 portrait in points, and the page's parts: margins, the header's two lines, the gaps
// between the places and the caption's line beneath each maze.
constexpr double kPageWidth = 595.2756;
constexpr double kPageHeight = 841.8898;
constexpr double kMargin = 42;
constexpr double kTitleSize = 16;
constexpr double kNameSize = 12;
constexpr double kHeaderHeight = 62;
constexpr double kGap = 18;
constexpr double kCaptionSize = 10;
constexpr double kCaptionHeight = 18;
constexpr const char* kEllipsis = "\u2026";

/// The places of a page: columns and rows for 1, 2, 4 and 6 mazes a page.
std::pair<int, int> grid(int perPage)
{
    switch (perPage) {
    case 1: return {1, 1};
    case 2: return {1, 2};
    case 4: return {2, 2};
    default: return {2, 3};
    }
}

struct Rect {
    double x, y, width, height;
};

/// Place `i` (reading order) of a page.
Rect placeOf(int i, int perPage)
{
    const auto [columns, rows] = grid(perPage);
    const double top = kMargin + kHeaderHeight;
    const double width = (kPageWidth - 2 * kMargin - (columns - 1) * kGap) / columns;
    const double height = (kPageHeight - top - kMargin - (rows - 1) * kGap) / rows;
    return {kMargin + (i % columns) * (width + kGap), top + (i / columns) * (height + kGap), width, height};
}

/// Draws one page after another on a PDF surface.
class Painter {
public:
    Painter(const CairoLibrary& c, cairo_t* cr) : c(c), cr(cr) {}

    void fill(double r, double g, double b)
    {
        c.setSourceRgb(cr, r, g, b);
        c.fill(cr);
    }

    /// The longest start of `text` (cut at one of its breaks, with "…" after it) that is at
    /// most `width` wide in the current font.
    std::string fitted(const SheetText& text, double width) const
    {
        if (advance(text.utf8) <= width)
            return text.utf8;
        std::size_t best = 0;
        std::size_t low = 0, high = text.breaks.size();
        // The breaks ascend, and so do the widths of the starts they cut.
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (advance(text.utf8.substr(0, text.breaks[mid]) + kEllipsis) <= width) {
                best = text.breaks[mid];
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return text.utf8.substr(0, best) + kEllipsis;
    }

    double advance(const std::string& text) const
    {
        cairo_text_extents_t extents{};
        c.textExtents(cr, text.c_str(), &extents);
        return extents.x_advance;
    }

    void font(double size, bool bold)
    {
        c.selectFontFace(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        c.setFontSize(cr, size);
    }

    void text(double x, double baseline, const std::string& line)
    {
        c.setSourceRgb(cr, 0, 0, 0);
        c.moveTo(cr, x, baseline);
        c.showText(cr, line.c_str());
    }

    const CairoLibrary& c;
    cairo_t* cr;
};

/// Where a maze's cells lie on the page: the box with its ring of walls, from (x, y) on.
struct CellFrame {
    CellBox ring; ///< the box grown by one cell each way, which may reach past the board
    double x, y, cell;

    double left(int column) const { return x + (column - ring.left) * cell; }
    double top(int row) const { return y + (row - ring.top) * cell; }
    double centreX(int cell_) const { return left(columnOf(cell_)) + cell / 2; }
    double centreY(int cell_) const { return top(rowOf(cell_)) + cell / 2; }
};

/// What a cell of the ring shows: beyond the board a wall.
LookEntry entryAt(const BoardLook& look, int row, int column)
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return static_cast<LookEntry>(CellKind::Wall);
    return look[static_cast<std::size_t>(indexOf(row, column))];
}

/// Each row's runs of cells that show one entry, as rectangles in the colour `colourOf` gives
/// (none: left as the paper is), filled as one path for each colour: a fill of its own for
/// every rectangle would make a sheet of 1,000 whole-board mazes take ten times as long.
template <typename ColourOf>
void fillRuns(Painter& p, const CellFrame& f, const BoardLook& look, ColourOf colourOf)
{
    std::array<std::vector<std::array<int, 3>>, 256> runs; // row, first column, end, by entry
    for (int row = f.ring.top; row < f.ring.top + f.ring.rows(); ++row)
        for (int column = f.ring.left; column < f.ring.left + f.ring.columns();) {
            const LookEntry entry = entryAt(look, row, column);
            int end = column + 1;
            while (end < f.ring.left + f.ring.columns() && entryAt(look, row, end) == entry)
                ++end;
            runs[entry].push_back({row, column, end});
            column = end;
        }
    for (std::size_t entry = 0; entry < runs.size(); ++entry) {
        const std::optional<Rgb> colour = colourOf(static_cast<LookEntry>(entry));
        if (runs[entry].empty() || !colour)
            continue;
        for (const auto& [row, column, end] : runs[entry])
            p.c.rectangle(p.cr, f.left(column), f.top(row), (end - column) * f.cell, f.cell);
        p.fill(colour->r / 255.0, colour->g / 255.0, colour->b / 255.0);
    }
}

// The black-and-white look of the print, its shapes as CellMarks.h gives them: walls black,
// paths white (the paper), the start a ring and the goal a cross, both black, and the route a
// dot in each of its cells, which cannot be taken for a wall.
void drawBlackAndWhite(Painter& p, const CellFrame& f, const Grid& grid, const std::vector<int>* route)
{
    BoardLook look{};
    std::transform(grid.kinds().begin(), grid.kinds().end(), look.begin(),
                   [](CellKind kind) { return static_cast<LookEntry>(kind); });
    fillRuns(p, f, look, [](LookEntry entry) {
        return entry == static_cast<LookEntry>(CellKind::Wall) ? std::optional<Rgb>(Rgb{0, 0, 0}) : std::nullopt;
    });
    constexpr double kFullCircle = 6.283185307179586;
    const RouteEnds ends = endsAsSaved(grid);
    p.c.setSourceRgb(p.cr, 0, 0, 0);
    if (route && !route->empty()) {
        for (const int cell : *route) {
            p.c.newSubPath(p.cr);
            p.c.arc(p.cr, f.centreX(cell), f.centreY(cell), kDotRadius * f.cell, 0, kFullCircle);
        }
        p.c.fill(p.cr);
    }
    // Only the start and goal that count get their shapes; another start- or goal-coloured
    // cell is a path like any.
    p.c.setLineCap(p.cr, CAIRO_LINE_CAP_BUTT);
    if (ends.start >= 0) {
        p.c.setLineWidth(p.cr, kRingWidth * f.cell);
        p.c.newSubPath(p.cr);
        p.c.arc(p.cr, f.centreX(ends.start), f.centreY(ends.start), kRingRadius * f.cell, 0, kFullCircle);
        p.c.stroke(p.cr);
    }
    if (ends.goal >= 0) {
        const double x = f.centreX(ends.goal), y = f.centreY(ends.goal);
        const double from = (kCrossFrom - 0.5) * f.cell, to = (kCrossTo - 0.5) * f.cell;
        p.c.setLineWidth(p.cr, kCrossWidth * f.cell);
        p.c.moveTo(p.cr, x + from, y + from);
        p.c.lineTo(p.cr, x + to, y + to);
        p.c.moveTo(p.cr, x + from, y + to);
        p.c.lineTo(p.cr, x + to, y + from);
        p.c.stroke(p.cr);
    }
}

void drawInColour(Painter& p, const CellFrame& f, const Grid& grid, bool withRoute, const Palette& palette)
{
    const BoardLook look = boardLook(grid, {.route = withRoute, .distances = false});
    fillRuns(p, f, look, [&palette](LookEntry entry) { return std::optional<Rgb>(lookColor(entry, palette)); });
}

void drawMaze(Painter& p, const SheetMaze& maze, const Rect& place, const SheetLayout& layout, bool answers)
{
    const CellBox ring{maze.box.top - 1, maze.box.left - 1, maze.box.bottom + 1, maze.box.right + 1};
    // In quarter points: the document's numbers stay short, which makes it smaller and faster.
    const auto quarter = [](double points) { return std::floor(points * 4) / 4; };
    const double cell = quarter(std::min(place.width / ring.columns(), (place.height - kCaptionHeight) / ring.rows()));
    const CellFrame frame{ring, quarter(place.x + (place.width - cell * ring.columns()) / 2), quarter(place.y), cell};
    const RouteEnds ends = endsAsSaved(maze.grid);
    const std::optional<std::vector<int>> route = answers ? routeBetween(maze.grid, ends.start, ends.goal) : std::nullopt;
    if (layout.look == SheetLook::BlackAndWhite)
        drawBlackAndWhite(p, frame, maze.grid, route ? &*route : nullptr);
    else
        drawInColour(p, frame, maze.grid, answers, paletteOf(layout.palette));
    p.font(kCaptionSize, false);
    const std::string caption = p.fitted(answers ? maze.answerCaption : maze.caption, place.width);
    p.text(place.x + (place.width - p.advance(caption)) / 2, place.y + cell * ring.rows() + kCaptionHeight - 5, caption);
}

void drawHeader(Painter& p, const SheetText& title)
{
    const double width = kPageWidth - 2 * kMargin;
    p.font(kTitleSize, true);
    p.text(kMargin, kMargin + kTitleSize, p.fitted(title, width));
    p.font(kNameSize, false);
    p.text(kMargin, kMargin + kTitleSize + 12 + kNameSize, "Name: ______________________________");
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairoLibrary()->surfaceDestroy(surface); }
};

} // namespace

int sheetPages(int mazes, int perPage)
{
    return (mazes + perPage - 1) / perPage;
}

std::string sheetPdf(const std::vector<SheetMaze>& mazes, const SheetLayout& layout)
{
    const CairoLibrary* c = cairoLibrary();
    if (!c)
        return {};
    std::string out;
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        c->pdfSurfaceCreateForStream(appendToString, &out, kPageWidth, kPageHeight));
    c->pdfSurfaceSetMetadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    c->pdfSurfaceSetMetadata(surface.get(), CAIRO_PDF_METADATA_TITLE, layout.title.utf8.c_str());
    cairo_t* cr = c->create(surface.get());
    Painter painter(*c, cr);
    const int pages = sheetPages(static_cast<int>(mazes.size()), layout.perPage);
    for (const bool answers : {false, true})
        for (int page = 0; page < pages; ++page) {
            drawHeader(painter, layout.title);
            for (int i = 0; i < layout.perPage; ++i) {
                const std::size_t at = static_cast<std::size_t>(page * layout.perPage + i);
                if (at < mazes.size())
                    drawMaze(painter, mazes[at], placeOf(i, layout.perPage), layout, answers);
            }
            c->showPage(cr);
        }
    const cairo_status_t drawn = c->status(cr);
    c->destroy(cr);
    c->surfaceFinish(surface.get());
    return drawn == CAIRO_STATUS_SUCCESS && c->surfaceStatus(surface.get()) == CAIRO_STATUS_SUCCESS ? out : std::string();
}

void releaseSheetFonts()
{
    releaseCairoFonts();
}

} // namespace irrgarten
