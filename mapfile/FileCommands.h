#pragma once

#include "Grid.h"
#include "IfExists.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

namespace irrgarten {

/// How the file commands talk to the user; the window implements it with real dialogs, tests with a scripted fake.
class FileUi {
public:
    virtual ~FileUi() = default;
    /// Runs the open dialog; the chosen name, or nullopt when the user cancels.
    virtual std::optional<QString> chooseOpenFile() = 0;
    /// Runs the save dialog; the chosen name, or nullopt when the user cancels.
    virtual std::optional<QString> chooseSaveFile() = 0;
    /// Asks the overwrite question (the complete text is given); true only for "&Ja".
    virtual bool confirmOverwrite(const QString& question) = 0;
    /// Shows the error box with this message (the UI appends the full stop by its own rule; pass the message without it)
    /// and, where it is known, the cause as the box's details.
    virtual void showError(const QString& message, const QString& cause) = 0;
    /// Shows the error box with a message and no details.
    void showError(const QString& message) { showError(message, QString()); }
    /// Shows an information box with this message (complete, with its full stop): something
    /// the user should know that is no failure.
    virtual void showInformation(const QString& message) = 0;
};

/// Why a save or a read failed, for the user: the errno or the writer's or reader's own cause in German, with the
/// errno's symbolic name in brackets, e.g. "Kein Platz mehr auf dem Datenträger (ENOSPC)".
QString causeText(int error);

/// A save that did not end as it should.
struct SaveFailure {
    /// The error box's message without its full stop.
    QString message;
    /// Why, in German (causeText); empty when unknown.
    QString cause;
    /// The file holds the new content; only whether it is safe on disk is in doubt.
    bool written = false;
    /// The name had to be free and was taken.
    bool exists = false;

    /// The message with its full stop, then the cause: one line for a terminal.
    QString line() const;
};

/// The error box's full-stop rule: a full stop appended when the last character sorts after it.
QString withFullStop(const QString& message);

/// A map file that could not be read.
struct ReadFailure {
    /// The error box's message without its full stop.
    QString message;
    /// Why, in German (causeText): "Die Datei fehlt (ENOENT)"; empty for a file too large,
    /// whose message says why.
    QString cause;

    /// The message with its full stop, then the cause: one line for a terminal.
    QString line() const;
};

/// Reads a map file as "Öffnen" does: only a regular file, opened without blocking, at most
/// FileCommands::kMaxOpenBytes. Empty on success.
std::optional<ReadFailure> readMapFile(const QString& fileName, std::string& bytes);

/// "Datei NAME kann nicht erstellt werden" ("Datei kann …" for an empty name), without a full
/// stop: the message of every file the programs cannot write.
QString cannotCreate(const QString& fileName);

/// Replaces fileName atomically with bytes, as "Speichern" does. Empty on success. A failure
/// has one of two outcomes: mostly nothing was written and an existing file keeps its old
/// content whole ("Datei %s kann nicht erstellt werden", "Stream-Schreibfehler"); or, when
/// only syncing the folder failed, the file holds the new content but may not be safe on disk
/// yet (written). With IfExists::Refuse a name that is taken fails with exists set.
std::optional<SaveFailure> replaceFileAtomically(const QString& fileName, std::string_view bytes,
                                                 IfExists ifExists = IfExists::Replace);

/// The commands of the "Datei" menu and the remembered file name that lets Save write without asking.
/// File problems never throw: they end the command with a message through FileUi::showError.
class FileCommands {
public:
    /// No valid map is near this size; larger files are refused before reading.
    static constexpr qint64 kMaxOpenBytes = 16 * 1024 * 1024;

    /// The commands talk to the user only through ui, which must outlive them.
    explicit FileCommands(FileUi& ui);

    /// "Öffnen". Returns true when it applied a file to the grid (so the caller repaints).
    /// The file is read whole before any cell is touched, so a failure leaves the grid as it was.
    bool open(Grid& grid);
    /// "Öffnen" with fileName chosen, as when the dialog returned it: the same checks and
    /// error box. Returns true when it applied the file to the grid. A file that is no map
    /// (whyNoMap) is applied all the same, and then the information box says so
    /// (notMapMessage).
    bool openFile(Grid& grid, const QString& fileName);
    /// "Speichern": silently to the remembered name, else through the save dialog. A failure
    /// shows the error box; where the file already holds the board (only the folder sync
    /// failed) the box says so and the name is remembered. True when a file holds the board.
    bool save(const Grid& grid);
    /// "Speichern unter": forgets the remembered name, then saves through the save dialog.
    /// True when a file holds the board.
    bool saveAs(const Grid& grid);

    /// Writes what is not the map (a picture of it) to fileName as Save as writes the map once
    /// the name is chosen: the overwrite question for an existing file, then the atomic writer,
    /// the error box on failure. The remembered file name stays as it is. True when written.
    /// A `refusal` says why the file at the name must be kept (it is of another kind): then no
    /// question, but the creation error with the refusal as its cause.
    bool saveCopy(const QString& fileName, const std::string& bytes, const std::optional<QString>& refusal = {});

    /// The file Save writes to without asking; empty for none.
    const QString& CurrentFileName() const;

    /// "Die Datei " + fileName + " existiert bereits. Übershreiben?"
    static QString overwriteQuestion(const QString& fileName);
    /// What opening a file that is no map tells, from whyNoMap's reason, the file's line
    /// escaped as irrgarten-karte shows it: "NAME ist keine Irrgarten-Karte: Zeile 1 ist „…“;
    /// gelesen wurde, was sich lesen ließ."; of an empty file "NAME ist keine Irrgarten-Karte:
    /// die Datei ist leer; das Brett bleibt, wie es war."
    static QString notMapMessage(const QString& fileName, const QString& reason, bool empty);

private:
    /// Asks before replacing an existing file; true when the command may go on.
    bool mayWrite(const QString& fileName);
    /// Replaces the file atomically with text; after an error box on any failure. True when
    /// the file holds the text, which a failed folder sync leaves there; its message then
    /// begins with `what` ("Das Bild "), or with "Datei " when none is given.
    bool writeFile(const QString& fileName, const std::string& text, const QString& what = {});
    /// The dialog part of Save and Save as; true when a file holds the board.
    bool saveThroughDialog(const Grid& grid);

    FileUi& mUi;
    QString mCurrentFileName;
};

} // namespace irrgarten
