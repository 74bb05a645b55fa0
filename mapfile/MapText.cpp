#include "MapText.h"

#include "CellBits.h"

#include <array>
#include <cstdint>
#include <optional>

namespace irrgarten {

std::string WriteMap(const Grid& grid)
{
    std::string text(kMapBytes, '\0');
    char* out = text.data();
    for (int i = 0; i < kCellCount; ++i) {
        *out++ = mapDigit(grid.kind(i));
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

namespace {

/// Sets cell `index` from a line of one character, when that character is a map digit.
void applyDigit(char digit, int index, Grid& grid)
{
    const auto kind = kindFromDigit(digit);
    if (!kind)
        return;
    if (grid.kind(index) != *kind) // most lines leave their cell as it is: no call then
        grid.setKind(index, *kind);
    if (*kind == CellKind::Start)
        grid.setStartIndex(index);
    else if (*kind == CellKind::Goal)
        grid.setGoalIndex(index);
}

/// Byte k of word `word` of eight written lines (24 bytes, three words): the digit's place
/// masked to its two low bits in `mask`, whole CR and LF in the others; what the byte must be
/// after masking in the pattern.
constexpr std::uint64_t lineWord(int word, bool mask)
{
    std::uint64_t value = 0;
    for (int k = 7; k >= 0; --k) {
        const int place = (8 * word + k) % 3;
        const unsigned byte = place == 0 ? (mask ? 0xFCu : unsigned{'0'}) : mask ? 0xFFu : place == 1 ? unsigned{'\r'} : unsigned{'\n'};
        value = value << 8 | byte;
    }
    return value;
}

/// The kinds of eight written lines, one per byte, from their three words.
constexpr std::uint64_t digitsOf(std::uint64_t w0, std::uint64_t w1, std::uint64_t w2)
{
    // The digits stand at bytes 0, 3, 6 of the first word, 1, 4, 7 of the second, 2, 5 of the third.
    return (w0 & 3) | (w0 >> 24 & 3) << 8 | (w0 >> 48 & 3) << 16 | (w1 >> 8 & 3) << 24 | (w1 >> 32 & 3) << 32
           | (w1 >> 56 & 3) << 40 | (w2 >> 16 & 3) << 48 | (w2 >> 40 & 3) << 56;
}

/// Moves start and goal to the last start and goal among eight cells from `first` on.
void noteEnds(std::uint64_t kinds, int first, int& start, int& goal)
{
    for (int k = 0; k < 8; ++k) {
        const auto kind = static_cast<CellKind>(kinds >> 8 * k & 3);
        if (kind == CellKind::Start)
            start = first + k;
        else if (kind == CellKind::Goal)
            goal = first + k;
    }
}

/// Whether line `index` is one digit and CR LF; its kind into `kinds`, moving start or goal.
bool readWrittenLine(const char* line, int index, std::array<CellKind, kCellCount>& kinds, int& start, int& goal)
{
    const std::optional<CellKind> kind = kindFromDigit(line[0]);
    if (!kind || line[1] != '\r' || line[2] != '\n')
        return false;
    kinds[static_cast<std::size_t>(index)] = *kind;
    if (*kind == CellKind::Start)
        start = index;
    else if (*kind == CellKind::Goal)
        goal = index;
    return true;
}

/// The kinds of the first 7,225 lines, with the last start and goal line, when each of them is
/// a digit 0 to 3 and CR LF, as WriteMap writes them; otherwise false, `kinds` partly filled.
bool readWrittenLines(std::string_view text, std::array<CellKind, kCellCount>& kinds, int& start, int& goal)
{
    if (text.size() < kMapBytes)
        return false;
    int index = 0;
    if constexpr (cellbits::kAvailable) {
        // Eight lines at a time, checked against the pattern without a branch; start and goal
        // lines are rare enough for one.
        std::uint64_t wrong = 0;
        for (const char* line = text.data(); index + 8 <= kCellCount; index += 8, line += 24) {
            const std::uint64_t w0 = cellbits::load(line), w1 = cellbits::load(line + 8);
            const std::uint64_t w2 = cellbits::load(line + 16);
            wrong |= ((w0 & lineWord(0, true)) ^ lineWord(0, false)) | ((w1 & lineWord(1, true)) ^ lineWord(1, false))
                     | ((w2 & lineWord(2, true)) ^ lineWord(2, false));
            const std::uint64_t eight = digitsOf(w0, w1, w2);
            cellbits::store(&kinds[static_cast<std::size_t>(index)], eight);
            if ((eight & cellbits::kLowBits << 1) != 0)
                noteEnds(eight, index, start, goal);
            if (index % 1024 == 0 && wrong != 0) // another text ends early
                return false;
        }
        if (wrong != 0)
            return false;
    }
    for (; index < kCellCount; ++index)
        if (!readWrittenLine(text.data() + 3 * static_cast<std::size_t>(index), index, kinds, start, goal))
            return false;
    return true;
}

} // namespace

bool ReadMap(std::string_view text, Grid& grid)
{
    // Most maps are as Save wrote them: read as a whole, a fixed three bytes per line.
    std::array<CellKind, kCellCount> kinds;
    int start = -1;
    int goal = -1;
    if (readWrittenLines(text, kinds, start, goal)) {
        grid.setKinds(kinds);
        if (start >= 0)
            grid.setStartIndex(start);
        if (goal >= 0)
            grid.setGoalIndex(goal);
        return true;
    }
    // One plain pass, byte by byte: searching each line's end with a library call costs a call
    // per line of one digit, which was most of the time of checking a map.
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int index = 0; index < kCellCount && p < end; ++index) {
        // The common line first: one character and CR LF, as Save writes it.
        if (end - p >= 3 && p[1] == '\r' && p[2] == '\n' && p[0] != '\r' && p[0] != '\n' && p[0] != '\0') {
            applyDigit(p[0], index, grid);
            p += 3;
            continue;
        }
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0')
            ++lineEnd;
        if (lineEnd == p + 1)
            applyDigit(*p, index, grid);
        if (lineEnd == end || *lineEnd == '\0') // a NUL byte ends the text
            return false;
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p < end && *p == '\n')
            ++p;
    }
    return false;
}

} // namespace irrgarten
