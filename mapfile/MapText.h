#pragma once

#include "Grid.h"

#include <string>
#include <string_view>

namespace irrgarten {

/// Bytes of a written map: 7,225 lines of one digit, each ending in CR LF.
inline constexpr std::size_t kMapBytes = static_cast<std::size_t>(kCellCount) * 3;

/// The map text of the board, one digit line per cell in index order.
std::string WriteMap(const Grid& grid);

/// Applies map text to the board. Lines end at CR LF, a lone CR or a lone LF (LF CR ends two);
/// a NUL byte ends the text. Line i sets cell i when it is exactly "0", "1", "2" or "3" and is
/// otherwise skipped; "2" and "3" also move StartIndex and GoalIndex. Cells past the end of a
/// short text, and lines past the last cell, are left alone. Safe and linear on any bytes.
/// Returns whether the text starts with 7,225 lines exactly as WriteMap writes them.
bool ReadMap(std::string_view text, Grid& grid);

} // namespace irrgarten
