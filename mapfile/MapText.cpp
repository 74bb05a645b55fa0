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

void applyLine(std::string_view line, int index, Grid& grid)
{
    if (line.size() != 1)
        return;
    const auto kind = kindFromDigit(line.front());
    if (!kind)
        return;
    grid.setKind(index, *kind);
    if (*kind == CellKind::Start)
        grid.setStartIndex(index);
    else if (*kind == CellKind::Goal)
        grid.setGoalIndex(index);
}

} // namespace

void ReadMap(std::string_view text, Grid& grid)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    std::size_t pos = 0;
    for (int index = 0; index < kCellCount && pos < text.size(); ++index) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            applyLine(text.substr(pos), index, grid);
            return;
        }
        applyLine(text.substr(pos, end - pos), index, grid);
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

} // namespace irrgarten
