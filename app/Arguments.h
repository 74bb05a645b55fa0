#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace irrgarten {

/// The editor's exit status for a wrong call: an unknown option or more than one file.
inline constexpr int kExitUsage = 2;

/// What `irrgarten --help` prints: the call and its options, in German.
QString editorHelpText();

/// Answers `--help` and `--version` from the raw arguments, before the GUI application exists,
/// so that both work without a display; arguments after `--` are files. Returns the exit
/// status when it printed one of them, nothing when the editor is to start.
std::optional<int> answerHelpOrVersion(int argc, const char* const argv[]);

/// What the editor was asked to do at start-up.
struct EditorArguments {
    std::optional<QString> mapFile; ///< the map to open once the window is shown, as given
    QString error;                  ///< why the call is wrong, in German; empty when it is right
};

/// Parses the arguments left after QApplication took its own options out (the first is the
/// program): at most one map file, no options of the editor's own.
EditorArguments parseEditorArguments(const QStringList& arguments);

/// Prints the error and the short usage to standard error; returns kExitUsage.
int reportUsageError(const QString& error);

} // namespace irrgarten
