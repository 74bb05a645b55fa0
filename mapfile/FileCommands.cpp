#include "FileCommands.h"

#include "MapText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

enum class ReadResult { Ok, CannotOpen, TooLarge };

/// Reads the whole file, but never more than one byte past the limit: size() is only a hint,
/// since files such as those under /proc report 0 and a file may grow while it is read.
ReadResult readBounded(const QString& fileName, std::string& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return ReadResult::CannotOpen;
    const qint64 hint = file.size();
    if (hint > FileCommands::kMaxOpenBytes)
        return ReadResult::TooLarge;

    constexpr qint64 kCap = FileCommands::kMaxOpenBytes + 1;
    // One byte more than the hint lets a regular file end with a single read plus the end read.
    bytes.resize(static_cast<std::size_t>(std::clamp<qint64>(hint + 1, 64 * 1024, kCap)));
    qint64 total = 0;
    for (;;) {
        if (total == qint64(bytes.size())) {
            if (total >= kCap)
                break;
            bytes.resize(static_cast<std::size_t>(std::min(total * 2, kCap)));
        }
        const qint64 got = file.read(bytes.data() + total, qint64(bytes.size()) - total);
        if (got < 0)
            return ReadResult::CannotOpen;
        if (got == 0)
            break;
        total += got;
    }
    if (total > FileCommands::kMaxOpenBytes)
        return ReadResult::TooLarge;
    bytes.resize(static_cast<std::size_t>(total));
    return ReadResult::Ok;
}

QString cannotOpen(const QString& fileName)
{
    return u"Datei "_s + fileName + u" kann nicht geöffnet werden"_s;
}

QString cannotCreate(const QString& fileName)
{
    return u"Datei "_s + fileName + u" kann nicht erstellt werden"_s;
}

QString writeError()
{
    return u"Stream-Schreibfehler"_s;
}

} // namespace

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
    return u"Die Datei "_s + fileName + u" existiert bereits. Übershreiben?"_s;
}

bool FileCommands::open(Grid& grid)
{
    const std::optional<QString> fileName = mUi.chooseOpenFile();
    if (!fileName)
        return false;
    // Only a regular file holds a map: opening a named pipe would wait for a writer for ever,
    // and a device has no end.
    const QFileInfo info(*fileName);
    if (info.exists() && !info.isFile()) {
        mUi.showError(cannotOpen(*fileName));
        return false;
    }
    std::string bytes;
    switch (readBounded(*fileName, bytes)) {
    case ReadResult::CannotOpen:
        mUi.showError(cannotOpen(*fileName));
        return false;
    case ReadResult::TooLarge:
        mUi.showError(u"Text überschreitet Memo-Kapazität"_s);
        return false;
    case ReadResult::Ok:
        break;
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

bool FileCommands::mayWrite(const QString& fileName)
{
    // Only a regular file counts: writing to anything else fails with the creation error.
    if (!QFileInfo(fileName).isFile())
        return true;
    return mUi.confirmOverwrite(overwriteQuestion(fileName));
}

bool FileCommands::writeFile(const QString& fileName, const std::string& text)
{
    // Saving renames a new file over the old one, which would replace a device or a named
    // pipe (as root even /dev/null) by a regular file: only regular files are replaced.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        mUi.showError(cannotCreate(fileName));
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        mUi.showError(cannotCreate(fileName));
        return false;
    }
    // A buffered write can report success and commit() succeed on a truncated file (as under
    // RLIMIT_FSIZE), so the write's count and the flush are checked before committing.
    const qint64 size = qint64(text.size());
    if (file.write(text.data(), size) != size || !file.flush()) {
        file.cancelWriting();
        mUi.showError(writeError());
        return false;
    }
    if (!file.commit()) {
        mUi.showError(writeError());
        return false;
    }
    return true;
}

} // namespace irrgarten
