#pragma once

#include "Palette.h"

namespace irrgarten {

/// What the window remembers between runs: how the board is viewed, never the board.
struct ViewSettings {
    int cellSize = 10;                             ///< one of kZoomSizes
    PaletteName colours = PaletteName::Standard;   ///< never BlackWhite, which is for paper
    friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

/// The view's settings from the user's settings file (QSettings in its native INI form, organisation and
/// application "irrgarten": $XDG_CONFIG_HOME/irrgarten/irrgarten.conf). A missing or unreadable
/// file, or a value that is missing or not one of the allowed, gives that value's default:
/// never an error.
ViewSettings readViewSettings();

/// Writes the view's settings at once, so that a crash or a kill later keeps them. A file that
/// cannot be written is left as it is, silently: the view works all the same.
void writeViewSettings(const ViewSettings& settings);

} // namespace irrgarten
