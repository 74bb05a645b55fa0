#pragma once

#include <cstdint>
#include <optional>

namespace irrgarten {

/// What a cell of the board is. The numeric values are the map digits.
enum class CellKind : std::uint8_t { Path = 0, Wall = 1, Start = 2, Goal = 3 };

/// A display colour as red, green and blue components.
struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

/// The fixed display colour of a kind: green, red, purple, blue.
constexpr Rgb cellColor(CellKind kind)
{
    switch (kind) {
    case CellKind::Path: return {0, 128, 0};
    case CellKind::Wall: return {255, 0, 0};
    case CellKind::Start: return {128, 0, 128};
    case CellKind::Goal: return {0, 0, 255};
    }
    return {0, 128, 0};
}

/// Pure yellow, the colour of the route's cells wherever the route is shown.
inline constexpr Rgb kRouteColor{255, 255, 0};

/// The kind's German name, as the tool items, the board's accessible cells and the status
/// lines say it: "Weg", "Mauer", "Start", "Ziel".
constexpr const char* kindName(CellKind kind)
{
    constexpr const char* kNames[] = {"Weg", "Mauer", "Start", "Ziel"};
    return kNames[static_cast<int>(kind) & 3];
}

/// The digit that stands for this kind in a map file.
constexpr char mapDigit(CellKind kind)
{
    return static_cast<char>('0' + static_cast<int>(kind));
}

/// The kind a map digit stands for, or none for any other character.
constexpr std::optional<CellKind> kindFromDigit(char digit)
{
    if (digit < '0' || digit > '3')
        return std::nullopt;
    return static_cast<CellKind>(digit - '0');
}

} // namespace irrgarten
