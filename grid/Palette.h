#pragma once

#include "BoardLook.h"

#include <array>
#include <optional>
#include <string_view>

namespace irrgarten {

/// The ways the board can be drawn: three for the screen, the fourth for black-and-white paper.
enum class PaletteName { Standard, ColourBlind, HighContrast, BlackWhite };

/// Every palette, in the order the command line and the menu name them.
inline constexpr std::array kPaletteNames{PaletteName::Standard, PaletteName::ColourBlind, PaletteName::HighContrast,
                                          PaletteName::BlackWhite};

/// A black shape drawn on a cell in the black-and-white look, where colour cannot tell a cell.
enum class CellMark : std::uint8_t { None, Ring, Cross, Dot };

/// How cells are drawn: a colour per kind, the route's, the cursor's two rings and the ends of
/// the distance ramp. A palette only draws: the kind of a cell is the grid's, never a colour's.
struct Palette {
    std::array<Rgb, 4> kinds; ///< path, wall, start, goal, in the order of the map digits
    Rgb route;
    Rgb nearestShade;  ///< the distance ramp's first shade (the nearest cells)
    Rgb farthestShade; ///< and its last
    Rgb cursorOuter;   ///< the cursor's outer ring
    Rgb cursorInner;   ///< and its inner one
    /// The black-and-white look: start, goal and route show on path-coloured cells as the
    /// shapes of lookMark, and the distances show not at all.
    bool marks = false;
};

/// The palette of that name. Standard is the board's own look, byte for byte.
const Palette& paletteOf(PaletteName name);

/// The name a palette has on the command line and in the settings: "standard",
/// "farbfehlsichtig", "kontrast", "schwarzweiss".
std::string_view paletteKey(PaletteName name);

/// The palette with that key, if there is one.
std::optional<PaletteName> paletteNamed(std::string_view key);

/// The colour of a look entry in a palette: the kinds', the route's, the ramp's shade evenly
/// between nearest and farthest (rounded). With marks, every entry but a wall shows as a path.
Rgb lookColor(LookEntry entry, const Palette& palette);

/// The shape drawn on a cell of this entry: none but in a palette with marks, where the start
/// has a ring, the goal a cross and the route a dot.
CellMark lookMark(LookEntry entry, const Palette& palette);

} // namespace irrgarten
