#pragma once

#include "Karte.h"

namespace irrgarten::karte {

/// `render`: the map as a picture, an SVG or PDF document by the picture's ending (any case),
/// a PNG file for every other name; the shortest route in yellow with --solution, the
/// distances from the start in grey with --distances, as the editor shows them. Returns
/// the exit status: kExitFailed if the map is unreadable or the picture cannot be written,
/// kExitUnsolvable if --solution finds no route (the picture is written all the same).
int runRender(const Invocation& invocation, Console& console);

} // namespace irrgarten::karte
