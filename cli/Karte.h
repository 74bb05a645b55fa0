#pragma once

#include "CommandLine.h"

#include "FileCommands.h"
#include "Grid.h"
#include "ShownText.h"

#include <QString>

#include <optional>

namespace irrgarten::karte {

/// Exit statuses: everything done; some map read but not solvable; a map not read, a file not
/// written or a wrong command line (this one wins over the other two).
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnsolvable = 1;
inline constexpr int kExitFailed = 2;

// The names and texts shown as irrgarten-karte shows them; the editor shows a file's first line
// that is no map the same way.
using irrgarten::decodeArgument;
using irrgarten::escapedText;
using irrgarten::isUtf8Name;
using irrgarten::nameBytes;

/// The program's output, in UTF-8 whatever the locale. Text lines are shown by escapedText:
/// the fixed texts hold nothing it changes, so only the names in a line are escaped.
class Console {
public:
    /// One line of text to standard output.
    void out(const QString& line);
    /// One JSON line to standard output, as it is (JSON has its own escaping).
    void json(const QString& line);
    /// One line to standard error, after the program's name. Standard output is flushed
    /// first, so the two keep their order when they go to one file.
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
    bool picture = false;   ///< the file starts like a PNG file: a picture given as a map
    /// Empty when the file is taken for a map (whyNoMap); else why not, with its full stop,
    /// the line cut short but not escaped (Console does that):
    /// "keine Irrgarten-Karte: Zeile 1 ist „…“." (or "…: die Datei ist leer.").
    QString notMap;
};

/// What is said of a name that is not UTF-8, after "Der Name" and the name, if given:
/// "ist kein gültiges UTF-8; …".
QString notUtf8Tail();

/// Reads a map with the editor's Open reader. On failure, the editor's message and its cause.
/// A file that is read but is no map is no failure: it sets notMap.
std::optional<ReadFailure> loadMap(const QString& fileName, LoadedMap& map);

/// Whether both names are one file, however they are spelled (links, "./", hard links): what
/// render and sheet never write over the map they read.
bool sameFile(const QString& a, const QString& b);

} // namespace irrgarten::karte
