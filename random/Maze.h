#pragma once

#include "Grid.h"
#include "RandomTools.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace irrgarten {

/// Rooms of a maze: the cells whose row and column are both even, 43 x 43 of them.
inline constexpr int kMazeRoomsPerSide = (kColumns + 1) / 2;
inline constexpr int kMazeRooms = kMazeRoomsPerSide * kMazeRoomsPerSide;

/// A perfect maze drawn from `random`: every room a path, every cell whose row and column are
/// both odd a wall, and of the cells between two neighbouring rooms exactly those open that join
/// the rooms into one tree, each of the possible trees equally likely (Wilson's algorithm). The
/// start is cell 0 and the goal cell 7224, both marked, so StartIndex and GoalIndex name them;
/// no changes are left on record. The draws are made in a fixed order (given in Maze.cpp) that
/// never changes, so one random state always gives the same maze.
Grid makeMaze(RandomState& random);

/// Makes `grid` the maze of this seed exactly as opening the map that
/// `irrgarten-karte generate --seed` writes for it would: every cell set through Grid::setKind
/// (so the changes are on record), StartIndex 0 and GoalIndex 7224. Draws only from a state of
/// its own, started at the seed.
void generateMaze(Grid& grid, std::uint32_t seed);

/// A whole number as the command line and the seed dialog take it: decimal digits only (no
/// sign, no blanks; leading zeros allowed) from min to max, else none.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max);

/// A seed of the maze generator, 0 to 4294967295, by the rule of parseWholeNumber.
std::optional<std::uint32_t> parseSeed(std::string_view text);

} // namespace irrgarten
