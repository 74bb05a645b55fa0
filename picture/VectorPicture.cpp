#include "VectorPicture.h"

#include "CairoLibrary.h"
#include "CellMarks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace irrgarten {

namespace {

/// The cells as shownBands shows them: band row by band column, each cell's look.
class BandGrid {
public:
    BandGrid(const BoardLook& look, int width) : mLook(look), mBands(shownBands(width)) {}

    std::size_t size() const { return mBands.size(); }
    LookEntry at(std::size_t row, std::size_t column) const
    {
        return mLook[static_cast<std::size_t>(indexOf(mBands[row].column, mBands[column].column))];
    }
    /// The pixels from band `from` to band `to`, both included: the first and how many.
    std::pair<int, int> span(std::size_t from, std::size_t to) const
    {
        return {mBands[from].first, mBands[to].first + mBands[to].count - mBands[from].first};
    }

private:
    const BoardLook& mLook;
    std::vector<ShownBand> mBands;
};

/// Whether the cells from `left` to `right` of a row are all free and show this colour.
bool runRepeats(const BandGrid& grid, const std::vector<bool>& taken, std::size_t row, std::size_t left,
                std::size_t right, Rgb colour, const Palette& palette)
{
    for (std::size_t column = left; column <= right; ++column)
        if (taken[row * grid.size() + column] || lookColor(grid.at(row, column), palette) != colour)
            return false;
    return true;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairoLibrary()->surfaceDestroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

/// How the rectangles of one colour are filled.
enum class Fills { OnePathPerColour, OnePerRect };

/// Fills each colour's rectangles, then finishes the surface, which writes the rest of the
/// document; false when cairo failed anywhere.
/// Strokes or fills one shape within its cell's pixels, as markCovers describes it.
void drawMark(const CairoLibrary& c, cairo_t* cr, const PlacedMark& m)
{
    const double side = std::min(m.width, m.height);
    const double cx = m.left + m.width / 2.0;
    const double cy = m.top + m.height / 2.0;
    constexpr double kFullCircle = 6.283185307179586;
    switch (m.mark) {
    case CellMark::Ring:
        c.newSubPath(cr);
        c.arc(cr, cx, cy, kRingRadius * side, 0, kFullCircle);
        c.setLineWidth(cr, kRingWidth * side);
        c.stroke(cr);
        break;
    case CellMark::Cross: {
        const double from = kCrossFrom - 0.5, to = kCrossTo - 0.5;
        c.moveTo(cr, cx + from * side, cy + from * side);
        c.lineTo(cr, cx + to * side, cy + to * side);
        c.moveTo(cr, cx + from * side, cy + to * side);
        c.lineTo(cr, cx + to * side, cy + from * side);
        c.setLineWidth(cr, kCrossWidth * side);
        c.stroke(cr);
        break;
    }
    case CellMark::Dot:
        c.newSubPath(cr);
        c.arc(cr, cx, cy, kDotRadius * side, 0, kFullCircle);
        c.fill(cr);
        break;
    case CellMark::None: break;
    }
}

bool draw(const CairoLibrary& c, const Surface& surface, const std::vector<ColourRect>& rectangles,
          const std::vector<PlacedMark>& marks, Fills fills)
{
    std::map<std::uint32_t, std::vector<ColourRect>> byColour;
    for (const ColourRect& rect : rectangles)
        byColour[std::uint32_t{rect.colour.r} << 16 | std::uint32_t{rect.colour.g} << 8 | rect.colour.b].push_back(rect);
    cairo_t* cr = c.create(surface.get());
    for (const auto& [_, rects] : byColour) {
        const Rgb colour = rects.front().colour;
        c.setSourceRgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        for (const ColourRect& r : rects) {
            c.rectangle(cr, r.left, r.top, r.width, r.height);
            if (fills == Fills::OnePerRect)
                c.fill(cr);
        }
        c.fill(cr);
    }
    if (!marks.empty())
        c.setSourceRgb(cr, 0, 0, 0);
    for (const PlacedMark& mark : marks)
        drawMark(c, cr, mark);
    const cairo_status_t drawn = c.status(cr);
    c.destroy(cr);
    c.surfaceFinish(surface.get());
    return drawn == CAIRO_STATUS_SUCCESS && c.surfaceStatus(surface.get()) == CAIRO_STATUS_SUCCESS;
}

/// cairo names an SVG's drawing after a count of all surfaces the process has made
/// ("surface6"). Named as a process's first, one board gives the same bytes in the window,
/// however many pictures it made before, as in irrgarten-karte.
void nameAsFirstSurface(std::string& svg)
{
    constexpr std::string_view kId = "<g id=\"surface";
    const std::size_t at = svg.find(kId);
    if (at == std::string::npos)
        return;
    const std::size_t digits = at + kId.size();
    const std::size_t end = svg.find('"', digits);
    if (end != std::string::npos)
        svg.replace(digits, end - digits, 1, '1');
}

} // namespace

std::vector<ColourRect> pictureRects(const BoardLook& look, int width, const Palette& palette)
{
    if (width < 1)
        return {};
    const BandGrid grid(look, width);
    const std::size_t n = grid.size();
    std::vector<bool> taken(n * n);
    std::vector<ColourRect> rects;
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t left = 0; left < n; ++left) {
            if (taken[row * n + left])
                continue;
            const Rgb colour = lookColor(grid.at(row, left), palette);
            std::size_t right = left;
            while (right + 1 < n && runRepeats(grid, taken, row, right + 1, right + 1, colour, palette))
                ++right;
            std::size_t bottom = row;
            while (bottom + 1 < n && runRepeats(grid, taken, bottom + 1, left, right, colour, palette))
                ++bottom;
            for (std::size_t r = row; r <= bottom; ++r)
                for (std::size_t c = left; c <= right; ++c)
                    taken[r * n + c] = true;
            const auto [x, w] = grid.span(left, right);
            const auto [y, h] = grid.span(row, bottom);
            rects.push_back({x, y, w, h, colour});
        }
    return rects;
}

std::string boardSvg(const BoardLook& look, int width, const Palette& palette)
{
    const CairoLibrary* c = cairoLibrary();
    if (width < 1 || !c)
        return {};
    std::string out;
    const Surface surface(c->svgSurfaceCreateForStream(appendToString, &out, width, width));
    // Pixels, not cairo's default points, so that a viewer shows it at the PNG's size.
    c->svgSurfaceSetDocumentUnit(surface.get(), CAIRO_SVG_UNIT_PX);
    if (!draw(*c, surface, pictureRects(look, width, palette), pictureMarks(look, width, palette), Fills::OnePathPerColour))
        return {};
    nameAsFirstSurface(out);
    return out;
}

std::string boardPdf(const BoardLook& look, int width, const Palette& palette)
{
    const CairoLibrary* c = cairoLibrary();
    if (width < 1 || !c)
        return {};
    std::string out;
    const Surface surface(c->pdfSurfaceCreateForStream(appendToString, &out, width, width));
    // cairo stamps the time of writing unless given a date; an empty one leaves it out.
    c->pdfSurfaceSetMetadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    // poppler fits a filled rectangle's edges to whole pixels only when the path is that one
    // rectangle; one path per colour blurs them into the neighbours' pixels (5 % of a maze's
    // pixels at 72 dpi). Each rectangle is "x y w h re f", which compresses well.
    return draw(*c, surface, pictureRects(look, width, palette), pictureMarks(look, width, palette), Fills::OnePerRect)
        ? out
        : std::string();
}

std::vector<ColourRect> boxRects(const BoardLook& look, CellBox box, int cellSize, const Palette& palette)
{
    // The box's cells as the bands of a picture one pixel per cell, then scaled: the same
    // merging as the whole board's.
    std::vector<ColourRect> rects;
    std::vector<bool> taken(static_cast<std::size_t>(box.columns() * box.rows()));
    const auto at = [&](int r, int c) { return look[static_cast<std::size_t>(indexOf(box.top + r, box.left + c))]; };
    const auto free = [&](int r, int c, LookEntry entry) {
        return !taken[static_cast<std::size_t>(r * box.columns() + c)] && at(r, c) == entry;
    };
    for (int row = 0; row < box.rows(); ++row)
        for (int left = 0; left < box.columns(); ++left) {
            if (taken[static_cast<std::size_t>(row * box.columns() + left)])
                continue;
            const LookEntry entry = at(row, left);
            int right = left;
            while (right + 1 < box.columns() && free(row, right + 1, entry))
                ++right;
            int bottom = row;
            const auto rowRepeats = [&](int r) {
                for (int c = left; c <= right; ++c)
                    if (!free(r, c, entry))
                        return false;
                return true;
            };
            while (bottom + 1 < box.rows() && rowRepeats(bottom + 1))
                ++bottom;
            for (int r = row; r <= bottom; ++r)
                for (int c = left; c <= right; ++c)
                    taken[static_cast<std::size_t>(r * box.columns() + c)] = true;
            rects.push_back({left * cellSize, row * cellSize, (right - left + 1) * cellSize, (bottom - row + 1) * cellSize,
                             lookColor(entry, palette)});
        }
    return rects;
}

std::string boxSvg(const BoardLook& look, CellBox box, int cellSize, const Palette& palette)
{
    const CairoLibrary* c = cairoLibrary();
    if (cellSize < 1 || !c)
        return {};
    std::string out;
    const Surface surface(c->svgSurfaceCreateForStream(appendToString, &out, box.columns() * cellSize, box.rows() * cellSize));
    c->svgSurfaceSetDocumentUnit(surface.get(), CAIRO_SVG_UNIT_PX);
    if (!draw(*c, surface, boxRects(look, box, cellSize, palette), boxMarks(look, box, cellSize, palette), Fills::OnePathPerColour))
        return {};
    nameAsFirstSurface(out);
    return out;
}

std::string boxPdf(const BoardLook& look, CellBox box, int cellSize, const Palette& palette)
{
    const CairoLibrary* c = cairoLibrary();
    if (cellSize < 1 || !c)
        return {};
    std::string out;
    const Surface surface(c->pdfSurfaceCreateForStream(appendToString, &out, box.columns() * cellSize, box.rows() * cellSize));
    c->pdfSurfaceSetMetadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    return draw(*c, surface, boxRects(look, box, cellSize, palette), boxMarks(look, box, cellSize, palette), Fills::OnePerRect) ? out : std::string();
}

} // namespace irrgarten
