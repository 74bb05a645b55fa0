#include "FileCommands.h"

#include "MapText.h"

#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

QString cannotOpen(const QString& fileName)
{
    return u"Datei "_s + fileName + u" kann nicht geöffnet werden"_s;
}

QString cannotCreate(const QString& fileName)
{
    return u"Datei "_s + fileName + u" kann nicht erstellt werden"_s;
}

} // namespace

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

std::optional<QString> readMapFile(const QString& fileName, std::string& bytes)
{
    switch (readRegularFile(QFile::encodeName(fileName).toStdString(), FileCommands::kMaxOpenBytes, bytes)) {
    case ReadOutcome::Ok:
        return std::nullopt;
    case ReadOutcome::CannotOpen:
        return cannotOpen(fileName);
    case ReadOutcome::TooLarge:
        return u"Text überschreitet Memo-Kapazität"_s;
    }
    return cannotOpen(fileName);
}

std::optional<QString> replaceFileAtomically(const QString& fileName, std::string_view bytes)
{
    switch (replaceFile(QFile::encodeName(fileName).toStdString(), bytes)) {
    case WriteOutcome::Ok:
        return std::nullopt;
    case WriteOutcome::CannotCreate:
        return cannotCreate(fileName);
    case WriteOutcome::WriteFailed:
        return u"Stream-Schreibfehler"_s;
    }
    return u"Stream-Schreibfehler"_s;
}

FileCommands::FileCommands(FileUi& ui)
    : mUi(ui)
{
}

const QString& FileCommands::CurrentFileName() const
{
    return mCurrentFileName;
}

QString FileCommands::overwriteQuestion(const QString& fileName)
{
    // "Übershreiben" is this program's own spelling, kept on purpose.
    return u"Die Datei "_s + fileName + u" existiert bereits. Übershreiben?"_s;
}

bool FileCommands::open(Grid& grid)
{
    const std::optional<QString> fileName = mUi.chooseOpenFile();
    if (!fileName)
        return false;
    std::string bytes;
    if (const std::optional<QString> error = readMapFile(*fileName, bytes)) {
        mUi.showError(*error);
        return false;
    }
    ReadMap(bytes, grid);
    return true;
}

void FileCommands::save(const Grid& grid)
{
    if (mCurrentFileName.isEmpty()) {
        saveThroughDialog(grid);
        return;
    }
    // A failure keeps the remembered name: the user may fix the cause and save again.
    writeFile(mCurrentFileName, WriteMap(grid));
}

void FileCommands::saveAs(const Grid& grid)
{
    // Forgotten first, so a cancelled, refused or failed Save as leaves no name behind.
    mCurrentFileName.clear();
    saveThroughDialog(grid);
}

void FileCommands::saveThroughDialog(const Grid& grid)
{
    const std::optional<QString> fileName = mUi.chooseSaveFile();
    if (!fileName)
        return;
    const std::string text = WriteMap(grid);
    if (!mayWrite(*fileName))
        return;
    if (writeFile(*fileName, text))
        mCurrentFileName = *fileName;
}

bool FileCommands::saveCopy(const QString& fileName, const std::string& bytes)
{
    return mayWrite(fileName) && writeFile(fileName, bytes);
}

bool FileCommands::mayWrite(const QString& fileName)
{
    // Only a regular file counts: writing to anything else fails with the creation error.
    if (!QFileInfo(fileName).isFile())
        return true;
    return mUi.confirmOverwrite(overwriteQuestion(fileName));
}

bool FileCommands::writeFile(const QString& fileName, const std::string& text)
{
    if (const std::optional<QString> error = replaceFileAtomically(fileName, text)) {
        mUi.showError(*error);
        return false;
    }
    return true;
}

} // namespace irrgarten
