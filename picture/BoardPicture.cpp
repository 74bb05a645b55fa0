#include "BoardPicture.h"

#include "CellMarks.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>

namespace irrgarten {

namespace {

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

/// The PNG's palette: the colours of the cells shown, and each entry's index in it (-1: not
/// shown). Entries of one colour share an index.
struct PngPalette {
    std::vector<png_color> colors;
    std::array<int, 256> entryIndex{};
    int markIndex = -1; ///< the index of the marks' black, -1 without marks
};

int indexOfColour(PngPalette& png, Rgb c)
{
    for (std::size_t i = 0; i < png.colors.size(); ++i)
        if (png.colors[i].red == c.r && png.colors[i].green == c.g && png.colors[i].blue == c.b)
            return static_cast<int>(i);
    png.colors.push_back({c.r, c.g, c.b});
    return static_cast<int>(png.colors.size() - 1);
}

PngPalette paletteOf(const BoardLook& entries, int width, const Palette& palette, bool marked)
{
    PngPalette png;
    png.entryIndex.fill(-1);
    const std::vector<ShownBand> shown = shownBands(width);
    for (const ShownBand& row : shown)
        for (const ShownBand& column : shown)
            png.entryIndex[entries[static_cast<std::size_t>(indexOf(row.column, column.column))]] = 0;
    for (int entry = 0; entry < 256; ++entry) {
        int& index = png.entryIndex[static_cast<std::size_t>(entry)];
        if (index >= 0)
            index = indexOfColour(png, lookColor(static_cast<LookEntry>(entry), palette));
    }
    if (marked)
        png.markIndex = indexOfColour(png, Rgb{0, 0, 0});
    return png;
}

/// Sets pixel x of a packed scan line to palette index `value`.
void setPixel(std::vector<png_byte>& line, std::size_t x, int value, int bitDepth)
{
    const std::size_t perByte = static_cast<std::size_t>(8 / bitDepth);
    const auto shift = static_cast<unsigned>(8 - bitDepth * static_cast<int>(x % perByte + 1));
    const unsigned mask = ((1U << static_cast<unsigned>(bitDepth)) - 1) << shift;
    png_byte& byte = line[x / perByte];
    byte = static_cast<png_byte>((byte & ~mask) | static_cast<unsigned>(value) << shift);
}

/// One packed scan line per row of cells, `width` pixels long.
std::vector<std::vector<png_byte>> cellRowsOf(const BoardLook& entries, const PngPalette& palette, int width, int bitDepth)
{
    const auto side = static_cast<std::size_t>(width);
    const std::size_t perByte = static_cast<std::size_t>(8 / bitDepth);
    std::vector<std::vector<png_byte>> cellRows(kRows, std::vector<png_byte>((side + perByte - 1) / perByte));
    for (int row = 0; row < kRows; ++row) {
        std::vector<png_byte>& line = cellRows[static_cast<std::size_t>(row)];
        for (std::size_t x = 0; x < side; ++x) {
            const int cell = indexOf(row, cellUnder(static_cast<int>(x), width));
            const int value = palette.entryIndex[entries[static_cast<std::size_t>(cell)]];
            setPixel(line, x, value, bitDepth);
        }
    }
    return cellRows;
}

/// The pixel rows of the picture and, for each row of the picture, which of them it is: one
/// per row of cells while every cell is a solid square, one per pixel row with marks.
struct PixelRows {
    std::vector<std::vector<png_byte>> lines;
    std::vector<std::size_t> lineOf;
};

/// Draws the shapes into the rows, each pixel whose centre a shape covers, the shape's geometry
/// being the vector pictures': first one line per pixel row, as the shapes make rows differ.
void markPixels(PixelRows& rows, const PngPalette& palette, int bitDepth, const std::vector<PlacedMark>& marks)
{
    if (marks.empty())
        return;
    std::vector<std::vector<png_byte>> lines;
    lines.reserve(rows.lineOf.size());
    for (std::size_t y = 0; y < rows.lineOf.size(); ++y) {
        lines.push_back(rows.lines[rows.lineOf[y]]);
        rows.lineOf[y] = y;
    }
    for (const PlacedMark& m : marks)
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (markCovers(m.mark, (x + 0.5) / m.width, (y + 0.5) / m.height))
                    setPixel(lines[static_cast<std::size_t>(m.top + y)], static_cast<std::size_t>(m.left + x),
                             palette.markIndex, bitDepth);
    rows.lines = std::move(lines);
}

PixelRows pixelRowsOf(const BoardLook& entries, const PngPalette& palette, int width, int bitDepth,
                      const std::vector<PlacedMark>& marks)
{
    PixelRows rows{cellRowsOf(entries, palette, width, bitDepth), {}};
    const auto side = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < side; ++y)
        rows.lineOf.push_back(static_cast<std::size_t>(cellUnder(static_cast<int>(y), width)));
    markPixels(rows, palette, bitDepth, marks);
    return rows;
}

// No exception may unwind through libpng's C frames: running out of memory is libpng's error,
// which ends the write through its own jump.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    bool appended = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        appended = false;
    }
    if (!appended)
        png_error(png, "out of memory");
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
bool writePng(const PngWriter& writer, std::string& out, int width, int height, int bitDepth,
              const std::vector<png_color>& palette, const PixelRows& rows, int filter)
{
    png_structp png = writer.png();
    png_infop info = writer.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    // One IDAT chunk instead of one per 8 KiB: each further chunk costs 12 bytes.
    png_set_compression_buffer_size(png, png_size_t{1} << 20);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows.lines[rows.lineOf[static_cast<std::size_t>(y)]].data());
    png_write_end(png, nullptr);
    return true;
}

/// The palette holds only the colours shown, so fewer of them take fewer bits per pixel.
int bitDepthFor(std::size_t colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

/// The encodings worth trying at this width; the smaller result is kept. Rows of solid squares
/// repeat whole. Small squares compress best unfiltered; from about 12 pixels on, the filter
/// "up" (which makes a repeated row all zeros) starts to win, and from 24 on it always does
/// (measured on mazes with and without a route, 1 to 64 pixels).
std::vector<int> filtersFor(int width)
{
    const int cellSize = width / kColumns;
    std::vector<int> filters;
    if (cellSize < 24)
        filters.push_back(PNG_FILTER_NONE);
    if (cellSize >= 12)
        filters.push_back(PNG_FILTER_UP);
    return filters;
}

/// The smallest of the encodings tried.
std::string smallestPng(int width, int height, int bitDepth, const std::vector<png_color>& palette,
                        const PixelRows& rows, const std::vector<int>& filters)
{
    std::string smallest;
    for (const int filter : filters) {
        PngWriter writer;
        std::string out;
        if (!writer.valid() || !writePng(writer, out, width, height, bitDepth, palette, rows, filter))
            return {};
        if (smallest.empty() || out.size() < smallest.size())
            smallest = std::move(out);
    }
    return smallest;
}

} // namespace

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

std::string boardPngOfWidth(const BoardLook& look, int width, const Palette& colours)
{
    if (width < 1)
        return {};
    const std::vector<PlacedMark> marks = pictureMarks(look, width, colours);
    const PngPalette palette = paletteOf(look, width, colours, !marks.empty());
    const int bitDepth = bitDepthFor(palette.colors.size());
    const PixelRows rows = pixelRowsOf(look, palette, width, bitDepth, marks);
    return smallestPng(width, width, bitDepth, palette.colors, rows, filtersFor(width));
}

std::string boardPngOfBox(const BoardLook& look, CellBox box, int cellSize, const Palette& colours)
{
    if (cellSize < 1 || cellSize > kMaxBoxCellSize || box.columns() < 1 || box.rows() < 1)
        return {};
    const std::vector<PlacedMark> marks = boxMarks(look, box, cellSize, colours);
    PngPalette palette;
    palette.entryIndex.fill(-1);
    for (int row = box.top; row < box.top + box.rows(); ++row)
        for (int column = box.left; column < box.left + box.columns(); ++column)
            palette.entryIndex[look[static_cast<std::size_t>(indexOf(row, column))]] = 0;
    for (int entry = 0; entry < 256; ++entry)
        if (int& index = palette.entryIndex[static_cast<std::size_t>(entry)]; index >= 0)
            index = indexOfColour(palette, lookColor(static_cast<LookEntry>(entry), colours));
    if (!marks.empty())
        palette.markIndex = indexOfColour(palette, Rgb{0, 0, 0});
    const int bitDepth = bitDepthFor(palette.colors.size());
    const int width = box.columns() * cellSize, height = box.rows() * cellSize;
    const std::size_t perByte = static_cast<std::size_t>(8 / bitDepth);
    PixelRows rows{std::vector<std::vector<png_byte>>(static_cast<std::size_t>(box.rows()),
                                                      std::vector<png_byte>((static_cast<std::size_t>(width) + perByte - 1) / perByte)),
                   {}};
    for (int r = 0; r < box.rows(); ++r)
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const int cell = indexOf(box.top + r, box.left + static_cast<int>(x) / cellSize);
            setPixel(rows.lines[static_cast<std::size_t>(r)], x, palette.entryIndex[look[static_cast<std::size_t>(cell)]], bitDepth);
        }
    for (int y = 0; y < height; ++y)
        rows.lineOf.push_back(static_cast<std::size_t>(y / cellSize));
    markPixels(rows, palette, bitDepth, marks);
    return smallestPng(width, height, bitDepth, palette.colors, rows, filtersFor(kColumns * cellSize));
}

} // namespace irrgarten
