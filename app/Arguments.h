#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace irrgarten {

/// The editor's exit status for a wrong call: an unknown option, one of Qt's without its value,
/// more than one file, an empty name.
inline constexpr int kExitUsage = 2;

/// The editor's exit status where it finds no display to show its window on.
inline constexpr int kExitNoDisplay = 1;

/// What `irrgarten --help` prints: the call and its options, in German.
QString editorHelpText();

/// What the editor was asked to do, judged on the raw arguments before the GUI application
/// exists, so that help, the version and every wrong call are answered without a display.
struct EditorArguments {
    bool help = false;              ///< -h or --help before "--"; wins over the version
    bool version = false;           ///< --version before "--", without help
    QString error;                  ///< why the call is wrong, in German; empty when it is right
    std::optional<QString> mapFile; ///< the map to open once the window is shown, as given
    bool displayNamed = false;      ///< -platform or -display: where the window goes is Qt's to find
    /// What QApplication gets: the program, then Qt's own options from before "--", each as
    /// "-name" with its value, if any, as the next word.
    QList<QByteArray> qtArguments;
};

/// Judges the raw arguments (the first is the program). Before the first "--": -h, --help,
/// --version, Qt's own options (one or two dashes, a value as the next word or after "="), at
/// most one map; after it, every word is a map's name and nothing is Qt's.
EditorArguments parseEditorArguments(const QList<QByteArray>& arguments);

/// Answers what needs no window: prints the help or the version, or the error with the short
/// usage to standard error, or, where there is no display for the window, says so on standard
/// error. Returns the exit status then, nothing when the editor is to start.
std::optional<int> answerWithoutWindow(const EditorArguments& arguments);

/// Whether Qt has a display to try: one named by -platform or -display, by DISPLAY,
/// WAYLAND_DISPLAY or QT_QPA_PLATFORM, or a Wayland session's default socket. Without any,
/// QGuiApplication aborts the program.
bool displayToTry(const EditorArguments& arguments);

} // namespace irrgarten
