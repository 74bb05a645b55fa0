#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace irrgarten {

/// A whole number as the command line and the seed dialog take it: decimal digits only (no
/// sign, no blanks; leading zeros allowed) from min to max, else none.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max);

/// A seed of the maze generator, 0 to 4294967295, by the rule of parseWholeNumber.
std::optional<std::uint32_t> parseSeed(std::string_view text);

} // namespace irrgarten
