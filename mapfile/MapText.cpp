#include "MapText.h"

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

} // namespace

void ReadMap(std::string_view text, Grid& grid)
{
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
            return;
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p < end && *p == '\n')
            ++p;
    }
}

} // namespace irrgarten
