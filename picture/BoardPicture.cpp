#include "BoardPicture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace irrgarten {

namespace {

std::uint32_t packed(Rgb c)
{
    return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

/// Listed first and in this order wherever they show, so that the board's own colours keep
/// their entries (and a picture its bytes) whatever else a picture shows.
constexpr std::array<Rgb, 5> kUsualColours{cellColor(CellKind::Path), cellColor(CellKind::Wall),
                                           cellColor(CellKind::Start), cellColor(CellKind::Goal), kRouteColor};

/// The most colours a PNG palette holds.
constexpr std::size_t kPaletteLimit = 256;

/// The column (or row) of the cell under the centre of pixel `pixel` of a picture `width`
/// pixels wide. At a multiple of 85 this is pixel / (width / 85): whole squares.
int cellUnder(int pixel, int width)
{
    return static_cast<int>((2 * std::int64_t{pixel} + 1) * kColumns / (2 * std::int64_t{width}));
}

/// The first pixel whose centre lies on the column (or row) or right of it: cellUnder's
/// inverse, width for the column after the last.
int firstPixelOf(int column, int width)
{
    const std::int64_t numerator = 2 * std::int64_t{width} * column - kColumns;
    const std::int64_t denominator = 2 * std::int64_t{kColumns};
    return numerator <= 0 ? 0 : static_cast<int>((numerator + denominator - 1) / denominator);
}

/// The palette: the colours of the cells shown, and each shown cell's entry in it; no colours
/// at all when there are too many for a palette.
struct Palette {
    std::vector<png_color> colors;
    std::array<std::uint8_t, kCellCount> cellEntry{};
};

/// The colours of the cells shown, each once, in the order of the palette.
std::vector<Rgb> paletteColours(const CellColours& colours, const std::vector<ShownBand>& bands)
{
    std::vector<Rgb> found;
    std::unordered_set<std::uint32_t> seen;
    for (const ShownBand& row : bands)
        for (const ShownBand& column : bands)
            if (const Rgb c = colours[static_cast<std::size_t>(indexOf(row.column, column.column))];
                seen.insert(packed(c)).second)
                found.push_back(c);
    std::vector<Rgb> ordered;
    for (const Rgb usual : kUsualColours)
        if (seen.contains(packed(usual)))
            ordered.push_back(usual);
    for (const Rgb c : found)
        if (std::find(kUsualColours.begin(), kUsualColours.end(), c) == kUsualColours.end())
            ordered.push_back(c);
    return ordered;
}

Palette paletteOf(const CellColours& colours, const std::vector<ShownBand>& bands)
{
    Palette palette;
    const std::vector<Rgb> ordered = paletteColours(colours, bands);
    if (ordered.size() > kPaletteLimit)
        return palette;
    std::unordered_map<std::uint32_t, std::uint8_t> entry;
    for (const Rgb c : ordered) {
        entry.emplace(packed(c), static_cast<std::uint8_t>(palette.colors.size()));
        palette.colors.push_back({c.r, c.g, c.b});
    }
    for (const ShownBand& row : bands)
        for (const ShownBand& column : bands) {
            const auto cell = static_cast<std::size_t>(indexOf(row.column, column.column));
            palette.cellEntry[cell] = entry.at(packed(colours[cell]));
        }
    return palette;
}

int bitDepthOf(const Palette& palette)
{
    const std::size_t n = palette.colors.size();
    return n == 0 ? 8 : n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
}

/// One scan line per row of cells, `width` pixels long: packed palette entries, or RGB.
std::vector<std::vector<png_byte>> cellRowsOf(const CellColours& colours, const Palette& palette, int width,
                                              int bitDepth)
{
    const auto side = static_cast<std::size_t>(width);
    const bool rgb = palette.colors.empty();
    const std::size_t perByte = rgb ? 1 : static_cast<std::size_t>(8 / bitDepth);
    const std::size_t length = rgb ? 3 * side : (side + perByte - 1) / perByte;
    std::vector<std::vector<png_byte>> cellRows(kRows, std::vector<png_byte>(length));
    for (int row = 0; row < kRows; ++row) {
        std::vector<png_byte>& line = cellRows[static_cast<std::size_t>(row)];
        for (std::size_t x = 0; x < side; ++x) {
            const auto cell = static_cast<std::size_t>(indexOf(row, cellUnder(static_cast<int>(x), width)));
            if (rgb) {
                line[3 * x] = colours[cell].r;
                line[3 * x + 1] = colours[cell].g;
                line[3 * x + 2] = colours[cell].b;
                continue;
            }
            const auto shift = static_cast<unsigned>(8 - bitDepth * static_cast<int>(x % perByte + 1));
            line[x / perByte] = static_cast<png_byte>(line[x / perByte] | unsigned{palette.cellEntry[cell]} << shift);
        }
    }
    return cellRows;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

/// Owns libpng's write structures.
class PngWriter {
public:
    PngWriter()
        : mPng(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr))
        , mInfo(mPng ? png_create_info_struct(mPng) : nullptr)
    {
    }
    ~PngWriter() { png_destroy_write_struct(&mPng, &mInfo); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool valid() const { return mPng && mInfo; }
    png_structp png() const { return mPng; }
    png_infop info() const { return mInfo; }

private:
    png_structp mPng;
    png_infop mInfo;
};

/// Writes the prepared rows, each pixel row the row of cells under its centre. Only libpng runs
/// between setjmp and its end, so a longjmp out of libpng skips no destructor.
bool writePng(const PngWriter& writer, std::string& out, int width, int bitDepth,
              const std::vector<png_color>& palette, const std::vector<std::vector<png_byte>>& cellRows, int filter)
{
    png_structp png = writer.png();
    png_infop info = writer.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, appendBytes, noFlush);
    const auto side = static_cast<png_uint_32>(width);
    png_set_IHDR(png, info, side, side, bitDepth, palette.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    // One IDAT chunk instead of one per 8 KiB: each further chunk costs 12 bytes.
    png_set_compression_buffer_size(png, png_size_t{1} << 20);
    png_write_info(png, info);
    for (int y = 0; y < width; ++y)
        png_write_row(png, cellRows[static_cast<std::size_t>(cellUnder(y, width))].data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

CellColours shownColours(const Grid& grid, const std::vector<int>& routeCells)
{
    CellColours colours{};
    for (int i = 0; i < kCellCount; ++i)
        colours[static_cast<std::size_t>(i)] = cellColor(grid.kind(i));
    for (const int i : routeCells)
        if (isCellIndex(i))
            colours[static_cast<std::size_t>(i)] = kRouteColor;
    return colours;
}

std::vector<ShownBand> shownBands(int width)
{
    std::vector<ShownBand> bands;
    for (int column = 0; column < kColumns; ++column) {
        const int first = firstPixelOf(column, width);
        const int count = firstPixelOf(column + 1, width) - first;
        if (count > 0)
            bands.push_back({column, first, count});
    }
    return bands;
}

std::string boardPngOfWidth(const CellColours& colours, int width)
{
    if (width < 1)
        return {};
    // The palette holds only the colours shown, so fewer of them take fewer bits per pixel.
    const Palette palette = paletteOf(colours, shownBands(width));
    const int bitDepth = bitDepthOf(palette);
    const std::vector<std::vector<png_byte>> cellRows = cellRowsOf(colours, palette, width, bitDepth);

    // Rows of solid squares repeat whole. Small squares compress best unfiltered; from about
    // 12 pixels on, the filter "up" (which makes a repeated row all zeros) starts to win, and
    // from 24 on it always does (measured on mazes with and without a route, 1 to 64 pixels).
    const int cellSize = width / kColumns;
    std::vector<int> filters;
    if (cellSize < 24)
        filters.push_back(PNG_FILTER_NONE);
    if (cellSize >= 12)
        filters.push_back(PNG_FILTER_UP);
    std::string smallest;
    for (const int filter : filters) {
        PngWriter writer;
        std::string out;
        if (!writer.valid() || !writePng(writer, out, width, bitDepth, palette.colors, cellRows, filter))
            return {};
        if (smallest.empty() || out.size() < smallest.size())
            smallest = std::move(out);
    }
    return smallest;
}

std::string boardPngOfWidth(const Grid& grid, int width, const std::vector<int>& routeCells)
{
    return boardPngOfWidth(shownColours(grid, routeCells), width);
}

std::string boardPng(const Grid& grid, int cellSize, const std::vector<int>& routeCells)
{
    // Beyond this the width is no int; libpng refuses far smaller pictures anyway.
    if (cellSize < 1 || cellSize > std::numeric_limits<int>::max() / kColumns)
        return {};
    return boardPngOfWidth(grid, kColumns * cellSize, routeCells);
}

} // namespace irrgarten
