#include "BoardPicture.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>

namespace irrgarten {

namespace {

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

/// Writes the prepared rows. Only libpng runs between setjmp and its end, so a longjmp out of
/// libpng skips no destructor.
bool writePng(const PngWriter& writer, std::string& out, png_uint_32 side, int bitDepth,
              const std::vector<png_color>& palette, const std::vector<std::vector<png_byte>>& cellRows,
              int cellSize, int filter)
{
    png_structp png = writer.png();
    png_infop info = writer.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, side, side, bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    // One IDAT chunk instead of one per 8 KiB: each further chunk costs 12 bytes.
    png_set_compression_buffer_size(png, png_size_t{1} << 20);
    png_write_info(png, info);
    for (const std::vector<png_byte>& row : cellRows)
        for (int y = 0; y < cellSize; ++y)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string boardPng(const Grid& grid, int cellSize, const std::vector<int>& routeCells)
{
    BoardLook look = boardLook(grid, {});
    for (const int i : routeCells)
        if (isCellIndex(i))
            look[static_cast<std::size_t>(i)] = kRouteEntry;
    return boardPng(look, cellSize);
}

std::string boardPng(const BoardLook& entries, int cellSize)
{
    if (cellSize < 1)
        return {};

    // The palette holds only the colours shown, so fewer of them take fewer bits per pixel.
    std::array<int, 256> paletteIndex;
    paletteIndex.fill(-1);
    for (const std::uint8_t entry : entries)
        paletteIndex[entry] = 0;
    std::vector<png_color> palette;
    for (int entry = 0; entry < 256; ++entry) {
        if (paletteIndex[static_cast<std::size_t>(entry)] < 0)
            continue;
        paletteIndex[static_cast<std::size_t>(entry)] = static_cast<int>(palette.size());
        const Rgb c = lookColor(static_cast<LookEntry>(entry));
        palette.push_back({c.r, c.g, c.b});
    }
    const int bitDepth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;

    // One packed scan line per row of cells; each is written cellSize times.
    const std::size_t side = static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(cellSize);
    const std::size_t perByte = static_cast<std::size_t>(8 / bitDepth);
    std::vector<std::vector<png_byte>> cellRows(kRows, std::vector<png_byte>((side + perByte - 1) / perByte));
    for (int row = 0; row < kRows; ++row) {
        std::vector<png_byte>& line = cellRows[static_cast<std::size_t>(row)];
        for (std::size_t x = 0; x < side; ++x) {
            const int cell = indexOf(row, static_cast<int>(x / static_cast<std::size_t>(cellSize)));
            const auto value = static_cast<unsigned>(paletteIndex[entries[static_cast<std::size_t>(cell)]]);
            const auto shift = static_cast<unsigned>(8 - bitDepth * static_cast<int>(x % perByte + 1));
            line[x / perByte] = static_cast<png_byte>(line[x / perByte] | value << shift);
        }
    }

    // Rows of solid squares repeat whole. Small squares compress best unfiltered; from about
    // 12 pixels on, the filter "up" (which makes a repeated row all zeros) starts to win, and
    // from 24 on it always does (measured on mazes with and without a route, 1 to 64 pixels).
    std::vector<int> filters;
    if (cellSize < 24)
        filters.push_back(PNG_FILTER_NONE);
    if (cellSize >= 12)
        filters.push_back(PNG_FILTER_UP);
    std::string smallest;
    for (const int filter : filters) {
        PngWriter writer;
        std::string out;
        if (!writer.valid()
            || !writePng(writer, out, static_cast<png_uint_32>(side), bitDepth, palette, cellRows, cellSize, filter))
            return {};
        if (smallest.empty() || out.size() < smallest.size())
            smallest = std::move(out);
    }
    return smallest;
}

} // namespace irrgarten
