#pragma once

#include "Grid.h"

#include <algorithm>
#include <string_view>

namespace irrgarten::testing {

/// The map reader's rules spelled out byte by byte, apart from MapText, for tests to compare
/// with: a NUL ends the text; CR LF, a lone CR and a lone LF each end a line (so LF CR ends
/// two); each of the first 7,225 lines that is exactly one of the four digits calls
/// set(line, kind). Lines after them are not looked at.
template <typename Set>
void readByTheRules(std::string_view bytes, Set set)
{
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    int line = 0;
    std::size_t length = 0;
    char first = 0;
    auto endLine = [&] {
        if (length == 1 && first >= '0' && first <= '3')
            set(line, static_cast<CellKind>(first - '0'));
        ++line;
        length = 0;
    };
    for (std::size_t i = 0; i < end && line < kCellCount; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            endLine();
            if (c == '\r' && i + 1 < end && bytes[i + 1] == '\n')
                ++i;
        } else if (length++ == 0) {
            first = c;
        }
    }
    if (length > 0 && line < kCellCount)
        endLine();
}

} // namespace irrgarten::testing
