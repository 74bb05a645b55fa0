#pragma once

#include "Karte.h"

namespace irrgarten::karte {

/// `generate`: a maze without loops for the seed (or one from the clock, which it names),
/// written to the one name. Returns the exit status: kExitFailed if the name is taken (without
/// --force) or the map cannot be written.
int runGenerate(const Invocation& invocation, Console& console);

} // namespace irrgarten::karte
