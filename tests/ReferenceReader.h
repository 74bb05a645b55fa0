#pragma once

#include "Grid.h"

#include <QByteArray>

namespace irrgarten::testing {

/// The map reader's rules spelled out byte by byte, apart from MapText, for tests to compare
/// with: a NUL ends the text; CR LF, a lone CR and a lone LF each end a line (so LF CR ends
/// two); each of the first 7,225 lines that is exactly one of the four digits calls
/// set(line, kind). Lines after them are not looked at.
template <typename Set>
void readByTheRules(const QByteArray& bytes, Set set)
{
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    int line = 0;
    qsizetype length = 0;
    char first = 0;
    auto endLine = [&] {
        if (length == 1 && first >= '0' && first <= '3')
            set(line, static_cast<CellKind>(first - '0'));
        ++line;
        length = 0;
    };
    for (qsizetype i = 0; i < end && line < kCellCount; ++i) {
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
