/*
 * Turns decimal text into a range-checked unsigned integer, or nothing on bad input; seeds take
 * the same path with a 32-bit ceiling.
 */
#include "WholeNumber.h"

#include <charconv>
#include <limits>

namespace irrgarten {

std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max)
{
    // At most 20 digits, the most that the largest value needs with one leading zero.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Twenty nines overflow 64 bits: from_chars then reports an error and leaves value at 0, which
    // could pass the range test alone.
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parseSeed(std::string_view text)
{
    const std::optional<std::uint64_t> value = parseWholeNumber(text, 0, std::numeric_limits<std::uint32_t>::max());
    if (!value)
        return std::nullopt;
    // Lossless, since 4294967296 and above were already refused.
    return static_cast<std::uint32_t>(*value);
}

} // namespace irrgarten
