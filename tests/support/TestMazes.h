#pragma once

#include "Grid.h"
#include "Maze.h"

#include <cstdint>

namespace irrgarten::testing {

/// The maze that `irrgarten-karte generate --seed` writes for this seed (link irrgarten_random).
inline Grid mazeOfSeed(std::uint32_t seed)
{
    RandomState random{seed};
    return makeMaze(random);
}

} // namespace irrgarten::testing
