#pragma once

#include "Grid.h"

#include <cstdint>

namespace irrgarten {

/// The state of the program's one pseudo-random generator. It starts at 0 and is never seeded,
/// so the same actions give the same maze in every run.
struct RandomState {
    std::uint32_t state = 0;
};

/// A draw in 0 ... n - 1 (n >= 1); advances the state once. Linear congruential:
/// state := state * 134775813 + 1 mod 2^32, result = high 32 bits of n * state.
std::uint32_t RandomBelow(RandomState& random, std::uint32_t n);

/// Draws cells until one is a path and marks it as start. On a board without any path cell it
/// does nothing and draws nothing, where drawing on would never end.
void PlaceRandomStart(Grid& grid, RandomState& random);
/// The same for the goal.
void PlaceRandomGoal(Grid& grid, RandomState& random);

/// attempts + 1 draws; a drawn path cell becomes a wall, any other cell is left.
void ScatterWalls(Grid& grid, RandomState& random, int attempts);
/// attempts + 1 draws; a drawn wall cell becomes a path, any other cell is left.
void ScatterOpenings(Grid& grid, RandomState& random, int attempts);

/// lineSetting / 2 vertical lines, then as many horizontal ones, each lengthSetting + 1 cells
/// long. A length setting beyond 84 draws as 84: longer lines do not fit the board.
void DrawWallLines(Grid& grid, RandomState& random, int lineSetting, int lengthSetting);

} // namespace irrgarten
