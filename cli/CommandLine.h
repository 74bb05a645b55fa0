#pragma once

#include "Geometry.h"
#include "Maze.h"
#include "Palette.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace irrgarten::karte {

/// What the command line asks for.
enum class Command { Help, Version, Check, Render, Generate, Sheet };

/// The command line, parsed and checked: every value is in its range.
struct Invocation {
    Command command = Command::Help;
    bool json = false;                  ///< check --json
    int width = 850;                    ///< render: the picture's side in pixels (--cell-size, --size)
    bool solution = false;              ///< render --solution
    bool distances = false;             ///< render --distances
    PaletteName palette = PaletteName::Standard; ///< render --palette; sheet's, with colours
    std::optional<std::uint32_t> seed;  ///< generate --seed; none: taken from the clock
    MazeAlgorithm algorithm = MazeAlgorithm::Wilson; ///< generate --algorithm
    int braid = 0;                      ///< generate --braid, 0 ... kMaxBraid
    bool farthestGoal = false;          ///< generate --farthest-goal
    int mazeWidth = kColumns;           ///< generate --width: the box's cells across, odd 5 ... 85
    int mazeHeight = kRows;             ///< generate --height: its cells down
    int tries = 1;                      ///< generate --tries: consecutive seeds to choose from
    bool crop = false;                  ///< render --crop
    int count = 4;                      ///< sheet --count: mazes to make, 1 ... 1000
    int perPage = 4;                    ///< sheet --per-page: 1, 2, 4 or 6
    QString title = QStringLiteral("Irrgärten"); ///< sheet --title
    bool colours = false;               ///< sheet --palette other than schwarzweiss: a palette's colours
    bool makes = false;                 ///< sheet: an option for making mazes was given
    bool force = false;                 ///< generate, render and sheet --force
    QStringList files;                  ///< the maps (and, for render and sheet, the picture last)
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
