#pragma once

#include "CommandLine.h"

#include "Grid.h"

#include <QString>

#include <optional>

namespace irrgarten::karte {

/// Exit statuses: everything done; some map read but not solvable; a map not read, a file not
/// written or a wrong command line (this one wins over the other two).
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnsolvable = 1;
inline constexpr int kExitFailed = 2;

/// The program's text output, in UTF-8 whatever the locale.
class Console {
public:
    /// One line to standard output.
    void out(const QString& line);
    /// One line to standard error, after the program's name.
    void err(const QString& line);
    /// One line to standard error as it is, for a hint that follows an error.
    void hint(const QString& line);
    /// Flushes standard output; false when what was printed did not all arrive (a full disk).
    bool finish();
};

/// A map as the editor holds it right after opening the file at start-up.
struct LoadedMap {
    Grid grid;              ///< a fresh board with the file applied
    bool canonical = false; ///< the file's bytes are exactly what Save writes for this board
};

/// Reads a map with the editor's Open reader. On failure, the editor's message with its full stop.
std::optional<QString> loadMap(const QString& fileName, LoadedMap& map);

/// "Zeile r, Spalte c" of a cell, counted from 1.
QString placeText(int index);

/// Why the board has no route between its remembered start and goal: "weder Start noch Ziel",
/// "kein Start", "kein Ziel" or "Mauern trennen Start (…) und Ziel (…)".
QString whyNoRoute(const Grid& grid);

/// The sub-commands; each returns the exit status.
int runCheck(const Invocation& invocation, Console& console);
int runGenerate(const Invocation& invocation, Console& console);
int runRender(const Invocation& invocation, Console& console);

} // namespace irrgarten::karte
