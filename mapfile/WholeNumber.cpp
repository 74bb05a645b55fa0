#include "WholeNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace irrgarten {

std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max)
{
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Leading zeros of any count mean nothing; from_chars reports what is left beyond 64 bits
    // as out of range, however long it is.
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    text.remove_prefix(first);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parseSeed(std::string_view text)
{
    const std::optional<std::uint64_t> value = parseWholeNumber(text, 0, std::numeric_limits<std::uint32_t>::max());
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

} // namespace irrgarten
