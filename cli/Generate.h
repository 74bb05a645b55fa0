#pragma once

#include "Karte.h"

#include <cstdint>

namespace irrgarten::karte {

/// `generate`: a maze without loops for the seed (or one from the clock, which it names),
/// written to the one name. Returns the exit status: kExitFailed if the name is taken (without
/// --force) or the map cannot be written.
int runGenerate(const Invocation& invocation, Console& console);

/// The first seed of generate and sheet: --seed's, else one from the system's random source
/// (QRandomGenerator::system()), which is read only then.
std::uint32_t firstSeed(const Invocation& invocation);

} // namespace irrgarten::karte
