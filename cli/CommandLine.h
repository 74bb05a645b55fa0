#pragma once

#include "Maze.h"
#include "Palette.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace irrgarten::karte {

/// What the command line asks for.
enum class Command { Help, Version, Check, Render, Generate };

/// The command line, parsed and checked: every value is in its range.
struct Invocation {
    Command command = Command::Help;
    bool json = false;                  ///< check --json
    int width = 850;                    ///< render: the picture's side in pixels (--cell-size, --size)
    bool solution = false;              ///< render --solution
    bool distances = false;             ///< render --distances
    PaletteName palette = PaletteName::Standard; ///< render --palette
    std::optional<std::uint32_t> seed;  ///< generate --seed; none: taken from the clock
    MazeAlgorithm algorithm = MazeAlgorithm::Wilson; ///< generate --algorithm
    int braid = 0;                      ///< generate --braid, 0 ... kMaxBraid
    bool farthestGoal = false;          ///< generate --farthest-goal
    bool force = false;                 ///< generate and render --force
    QStringList files;                  ///< the maps (and, for render, the picture last)
};

/// The result of parsing: the invocation, or the German message for a wrong command line.
struct Parsed {
    Invocation invocation;
    QString error; ///< empty when the command line is right
};

/// Parses the arguments after the program name. The sub-command comes first; its options may
/// stand before or after the names, as `--opt VALUE` or `--opt=VALUE`, and `--` ends the
/// options. `--help`, `-h` or `--version` anywhere before `--` wins over everything else. An option
/// is known by its exact name only (`-json` is an unknown option, not `--json`); `-` is a name.
/// The error names the first wrong argument. Names keep what decodeArgument made of their bytes.
Parsed parseCommandLine(const QStringList& arguments);

/// The German help text (`--help`), ending in a line break.
QString helpText();

/// The German line that follows every command-line error.
QString helpHint();

} // namespace irrgarten::karte
