#pragma once

#include "Karte.h"

#include <cstdint>

namespace irrgarten::karte {

/// `generate`: a maze without loops for the seed (or one from the clock, which it names),
/// written to the one name. Returns the exit status: kExitFailed if the name is taken (without
/// --force) or the map cannot be written.
int runGenerate(const Invocation& invocation, Console& console);

/// A seed that differs between runs, even two started in the same clock tick, for generate
/// and sheet without --seed.
std::uint32_t clockSeed();

} // namespace irrgarten::karte
