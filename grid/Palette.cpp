#include "Palette.h"

namespace irrgarten {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The board's own colours and the grey ramp of BoardLook.h; the cursor black outside, white
// inside, so that one of the two rings stands out on every colour.
constexpr Palette kStandard{
    .kinds = {cellColor(CellKind::Path), cellColor(CellKind::Wall), cellColor(CellKind::Start), cellColor(CellKind::Goal)},
    .route = kRouteColor,
    .nearestShade = {kNearestGrey, kNearestGrey, kNearestGrey},
    .farthestShade = {kNearestGrey - (kShades - 1), kNearestGrey - (kShades - 1), kNearestGrey - (kShades - 1)},
    .cursorOuter = kBlack,
    .cursorInner = kWhite,
};

// Light and dark first: walls and paths apart by lightness, which every kind of colour vision
// keeps; start, goal and route chosen so that any two of the five stay at least 40 apart
// (CIELAB ΔE76) also under simulated protanopia, deuteranopia and tritanopia (README gives
// the figures; the tests compute them). The ramp stays light, far from the dark walls.
constexpr Palette kColourBlind{
    .kinds = {kWhite, Rgb{34, 34, 34}, Rgb{160, 64, 160}, Rgb{0, 32, 255}},
    .route = {255, 64, 0},
    .nearestShade = {235, 235, 235},
    .farthestShade = {110, 110, 110},
    .cursorOuter = kBlack,
    .cursorInner = kWhite,
};

// Light on dark, as high-contrast desktop themes are: white walls on black paths (21:1), and
// start, goal and route in bright colours, each at least 7:1 against the paths.
constexpr Palette kHighContrast{
    .kinds = {kBlack, kWhite, Rgb{255, 80, 255}, Rgb{0, 255, 255}},
    .route = {255, 255, 0},
    .nearestShade = {170, 170, 170},
    .farthestShade = {40, 40, 40},
    .cursorOuter = kBlack,
    .cursorInner = kWhite,
};

// Paper: black walls on white, the rest told by shapes.
constexpr Palette kBlackWhite{
    .kinds = {kWhite, kBlack, kWhite, kWhite},
    .route = kWhite,
    .nearestShade = kWhite,
    .farthestShade = kWhite,
    .cursorOuter = kBlack,
    .cursorInner = kWhite,
    .marks = true,
};

/// Evenly from `from` to `to` over the ramp, rounded half away from zero, in integers so that
/// the standard ramp is exactly one grey value per shade.
std::uint8_t between(std::uint8_t from, std::uint8_t to, int shade)
{
    const int span = kShades - 1;
    const int scaled = (to - from) * shade * 2;
    const int rounded = scaled >= 0 ? (scaled + span) / (2 * span) : -((-scaled + span) / (2 * span));
    return static_cast<std::uint8_t>(from + rounded);
}

} // namespace

const Palette& paletteOf(PaletteName name)
{
    switch (name) {
    case PaletteName::ColourBlind: return kColourBlind;
    case PaletteName::HighContrast: return kHighContrast;
    case PaletteName::BlackWhite: return kBlackWhite;
    case PaletteName::Standard: break;
    }
    return kStandard;
}

std::string_view paletteKey(PaletteName name)
{
    switch (name) {
    case PaletteName::ColourBlind: return "farbfehlsichtig";
    case PaletteName::HighContrast: return "kontrast";
    case PaletteName::BlackWhite: return "schwarzweiss";
    case PaletteName::Standard: break;
    }
    return "standard";
}

std::optional<PaletteName> paletteNamed(std::string_view key)
{
    for (const PaletteName name : kPaletteNames)
        if (paletteKey(name) == key)
            return name;
    return std::nullopt;
}

Rgb lookColor(LookEntry entry, const Palette& palette)
{
    if (entry < kRouteEntry)
        return palette.kinds[entry];
    if (palette.marks)
        return palette.kinds[static_cast<std::size_t>(CellKind::Path)];
    if (entry == kRouteEntry)
        return palette.route;
    const int shade = entry - kFirstShade;
    const Rgb& a = palette.nearestShade;
    const Rgb& b = palette.farthestShade;
    return {between(a.r, b.r, shade), between(a.g, b.g, shade), between(a.b, b.b, shade)};
}

CellMark lookMark(LookEntry entry, const Palette& palette)
{
    if (!palette.marks)
        return CellMark::None;
    switch (entry) {
    case static_cast<LookEntry>(CellKind::Start): return CellMark::Ring;
    case static_cast<LookEntry>(CellKind::Goal): return CellMark::Cross;
    case kRouteEntry: return CellMark::Dot;
    default: return CellMark::None;
    }
}

} // namespace irrgarten
