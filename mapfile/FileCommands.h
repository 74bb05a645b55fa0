#pragma once

#include "Grid.h"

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
    /// Shows the error box with this message (the UI appends the full stop by its own rule; pass the message without it).
    virtual void showError(const QString& message) = 0;
};

/// The error box's full-stop rule: a full stop appended when the last character sorts after it.
QString withFullStop(const QString& message);

/// Reads a map file as "Öffnen" does: only a regular file, opened without blocking, at most
/// FileCommands::kMaxOpenBytes. Empty on success, else the error box's message without its
/// full stop.
std::optional<QString> readMapFile(const QString& fileName, std::string& bytes);

/// Replaces fileName atomically with bytes, as "Speichern" does: on any failure an existing
/// file keeps its old content whole. Empty on success, else the error box's message without
/// its full stop.
std::optional<QString> replaceFileAtomically(const QString& fileName, std::string_view bytes);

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
    /// "Speichern": silently to the remembered name, else through the save dialog.
    void save(const Grid& grid);
    /// "Speichern unter": forgets the remembered name, then saves through the save dialog.
    void saveAs(const Grid& grid);

    /// Writes what is not the map (a picture of it) to fileName as Save as writes the map once
    /// the name is chosen: the overwrite question for an existing file, then the atomic writer,
    /// the error box on failure. The remembered file name stays as it is. True when written.
    bool saveCopy(const QString& fileName, const std::string& bytes);

    /// The file Save writes to without asking; empty for none.
    const QString& CurrentFileName() const;

    /// "Die Datei " + fileName + " existiert bereits. Übershreiben?"
    static QString overwriteQuestion(const QString& fileName);

private:
    /// Asks before replacing an existing file; true when the command may go on.
    bool mayWrite(const QString& fileName);
    /// Replaces the file atomically with text; false (after the error box) on any failure.
    bool writeFile(const QString& fileName, const std::string& text);
    /// The dialog part of Save and Save as.
    void saveThroughDialog(const Grid& grid);

    FileUi& mUi;
    QString mCurrentFileName;
};

} // namespace irrgarten
