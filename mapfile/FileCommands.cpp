/*
 * Carries out opening and saving of maps, and saving of pictures, between the user's dialogs and
 * the functions that read and replace files. Outcomes and error numbers from below become German
 * messages with a separate cause, which the class shows through FileUi. A save goes straight to
 * the remembered file name if there is one, otherwise through the dialog, the overwrite question
 * and the write, in that order. The name is set only when a save through the dialog succeeds, and
 * opening a map or saving a picture leaves it alone.
 */
#include "FileCommands.h"

#include "MapText.h"

#include "SafeFile.h"
#include "ShownText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

/// "Datei NAME …", or "Datei …" for an empty name, whose cause then says that it is empty.
QString aboutFile(const QString& fileName, const QString& what)
{
    // `what` brings its own leading space, so both forms come out with single spaces.
    return fileName.isEmpty() ? u"Datei"_s + what : u"Datei "_s + fileName + what;
}

QString cannotOpen(const QString& fileName)
{
    return aboutFile(fileName, u" kann nicht geöffnet werden"_s);
}

// Shared by replaceFileAtomically and writeFile, which put different words before the file name;
// hence the leading space.
const QString kWrittenNotDurable = u" ist geschrieben, aber vielleicht noch nicht sicher auf dem Datenträger"_s;

QString messageAndCause(const QString& message, const QString& cause)
{
    // The cause is passed without a full stop, which is added here: "Datei x kann nicht geöffnet
    // werden. Der Ordner fehlt (ENOENT)."
    const QString shown = withFullStop(message);
    return cause.isEmpty() ? shown : shown + u' ' + cause + u'.';
}

} // namespace

QString cannotCreate(const QString& fileName)
{
    return aboutFile(fileName, u" kann nicht erstellt werden"_s);
}

QString withFullStop(const QString& message)
{
    // The empty test comes first because back() needs at least one character.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString ReadFailure::line() const
{
    return messageAndCause(message, cause);
}

std::optional<ReadFailure> readMapFile(const QString& fileName, std::string& bytes)
{
    const ReadResult result = readRegularFile(QFile::encodeName(fileName).toStdString(), FileCommands::kMaxOpenBytes, bytes);
    switch (result.outcome) {
    case ReadOutcome::Ok:
        return std::nullopt;
    case ReadOutcome::CannotOpen:
        // Leaves the switch for the return below it, the one failure here that has a system cause
        // to report.
        break;
    case ReadOutcome::TooLarge:
        // The empty cause makes line() give the message alone.
        return ReadFailure{u"Text überschreitet Memo-Kapazität"_s, QString()};
    }
    return ReadFailure{cannotOpen(fileName), causeText(result.error)};
}

QString causeText(int error)
{
    QString text;
    // Cases that return at once carry their whole text, with an errno name written in where one is
    // wanted. Those that set `text` go on to have the name looked up and appended. kFileMissing
    // and ENOENT are separate values, so a missing file and a missing folder get different words.
    switch (error) {
    case kNotARegularFile: return u"Der Name gehört keiner gewöhnlichen Datei"_s;
    case kDanglingLink: return u"Der Name ist ein Verweis, der ins Leere zeigt"_s;
    case kChangedMeanwhile: return u"Unter dem Namen liegt inzwischen eine andere Datei"_s;
    case kOtherOwner: return u"Die Datei gehört einem anderen Benutzer; ersetzen nähme sie ihm (EPERM)"_s;
    case kTakesNoNewFiles: return u"Der Ordner nimmt keine neuen Dateien auf (ENOENT)"_s;
    case kFileMissing: return u"Die Datei fehlt (ENOENT)"_s;
    case kEmptyName: return u"Der Name ist leer"_s;
    case ENOSPC: text = u"Kein Platz mehr auf dem Datenträger"_s; break;
    case EDQUOT: text = u"Das Kontingent (Quota) ist erschöpft"_s; break;
    case EIO: text = u"Ein- oder Ausgabefehler des Datenträgers"_s; break;
    case EFBIG: text = u"Die Datei wäre größer als erlaubt"_s; break;
    case EEXIST: text = u"Die Datei gibt es schon"_s; break;
    case EROFS: text = u"Das Dateisystem ist nur lesbar eingehängt"_s; break;
    case EACCES: text = u"Keine Berechtigung"_s; break;
    case EPERM: text = u"Die Aktion ist nicht erlaubt"_s; break;
    case ENOENT: text = u"Der Ordner fehlt"_s; break;
    case ENOTDIR: text = u"Ein Teil des Pfads ist kein Ordner"_s; break;
    case EISDIR: text = u"Der Name ist ein Ordner"_s; break;
    case ENAMETOOLONG: text = u"Der Name ist zu lang"_s; break;
    case ELOOP: text = u"Einem Verweis darf nicht gefolgt werden, oder die Verweise bilden eine Schleife"_s; break;
    case ETXTBSY: text = u"Die Datei wird gerade ausgeführt"_s; break;
    case EMLINK: text = u"Der Ordner fasst keine weiteren Einträge"_s; break;
    case EAGAIN: text = u"Die Datei lässt sich nicht lesen, ohne zu warten"_s; break;
    case ENOTSUP: text = u"Das Dateisystem kann das nicht"_s; break;
    default: text = u"Systemfehler %1"_s.arg(error); break;
    }
    // A GNU function that gives null for a number it does not know; the text then stands without a
    // name. ENOSPC ends up as "Kein Platz mehr auf dem Datenträger (ENOSPC)".
    const char* name = ::strerrorname_np(error);
    return name ? text + u" ("_s + QString::fromLatin1(name) + u')' : text;
}

QString SaveFailure::line() const
{
    return messageAndCause(message, cause);
}

std::optional<SaveFailure> replaceFileAtomically(const QString& fileName, std::string_view bytes, IfExists ifExists)
{
    const WriteResult result = replaceFile(QFile::encodeName(fileName).toStdString(), bytes, ifExists);
    SaveFailure failure;
    // Worked out before the outcome is looked at, as every failure below carries it; on Ok it is
    // simply dropped.
    failure.cause = causeText(result.error);
    switch (result.outcome) {
    case WriteOutcome::Ok:
        return std::nullopt;
    case WriteOutcome::CannotCreate:
        failure.message = cannotCreate(fileName);
        break;
    case WriteOutcome::Exists:
        failure.message = cannotCreate(fileName);
        // The message is the same as for CannotCreate, so this flag is how a caller tells the two
        // apart.
        failure.exists = true;
        break;
    case WriteOutcome::WriteFailed:
        failure.message = u"Stream-Schreibfehler"_s;
        break;
    case WriteOutcome::NotDurable:
        failure.message = u"Datei "_s + fileName + kWrittenNotDurable;
        // The new content is in place and only its durability is in doubt, which lets writeFile
        // report the save as done.
        failure.written = true;
        break;
    }
    return failure;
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
    // No name chosen means nothing to do: the board stays as it is and no message appears.
    if (!fileName)
        return false;
    return openFile(grid, *fileName);
}

bool FileCommands::openFile(Grid& grid, const QString& fileName)
{
    std::string bytes;
    // Reading comes before the board is touched, so a file that cannot be read leaves the board
    // unchanged.
    if (const std::optional<ReadFailure> error = readMapFile(fileName, bytes)) {
        mUi.showError(error->message);
        return false;
    }
    ReadMap(bytes, grid);
    // Only a notice: a file that is not a proper map still counts as opened, because ReadMap has
    // already taken what it could.
    if (const QString reason = whyNoMap(bytes); !reason.isEmpty())
        mUi.showInformation(notMapMessage(fileName, reason, bytes.empty()));
    return true;
}

// `empty` means the file had no bytes at all and picks the ending of the sentence: the board
// stayed as it was, or what was readable has been read.
QString FileCommands::notMapMessage(const QString& fileName, const QString& reason, bool empty)
{
    // The line comes from the file: shown escaped, as irrgarten-karte shows it, so that no
    // control code of it reaches the box.
    return fileName + u" ist "_s + escapedText(reason)
        + (empty ? u"; das Brett bleibt, wie es war."_s : u"; gelesen wurde, was sich lesen ließ."_s);
}

bool FileCommands::save(const Grid& grid)
{
    // With a remembered name the file is replaced without asking; the overwrite question belongs
    // to the way through the dialog.
    if (mCurrentFileName.isEmpty())
        return saveThroughDialog(grid);
    // A failure keeps the remembered name: the user may fix the cause and save again.
    return writeFile(mCurrentFileName, WriteMap(grid));
}

bool FileCommands::saveAs(const Grid& grid)
{
    // Forgotten first, so a cancelled, refused or failed Save as leaves no name behind.
    mCurrentFileName.clear();
    return saveThroughDialog(grid);
}

bool FileCommands::saveThroughDialog(const Grid& grid)
{
    const std::optional<QString> fileName = mUi.chooseSaveFile();
    if (!fileName)
        return false;
    const std::string text = WriteMap(grid);
    // The order matters: a "no" to the overwrite question ends the save before anything is
    // written.
    if (!mayWrite(*fileName) || !writeFile(*fileName, text))
        return false;
    // Reached also when the file is written but perhaps not durable, since writeFile returns true
    // then. Later saves go to this name.
    mCurrentFileName = *fileName;
    return true;
}

bool FileCommands::saveCopy(const QString& fileName, const std::string& bytes, const std::optional<QString>& refusal)
{
    // A refusal is the caller's reason why the picture cannot be written. It is shown as the cause
    // of a creation error, before any overwrite question is asked.
    if (refusal) {
        mUi.showError(cannotCreate(fileName), *refusal);
        return false;
    }
    // The third argument matters only to the message about durability; other failures read the
    // same as for a map.
    return mayWrite(fileName) && writeFile(fileName, bytes, u"Das Bild "_s);
}

bool FileCommands::mayWrite(const QString& fileName)
{
    // Only a regular file counts: writing to anything else fails with the creation error.
    if (!QFileInfo(fileName).isFile())
        return true;
    return mUi.confirmOverwrite(overwriteQuestion(fileName));
}

bool FileCommands::writeFile(const QString& fileName, const std::string& text, const QString& what)
{
    std::optional<SaveFailure> failure = replaceFileAtomically(fileName, text);
    if (!failure)
        return true;
    // The one message that names what was written: a picture is not called a file.
    if (failure->written && !what.isEmpty())
        failure->message = what + fileName + kWrittenNotDurable;
    mUi.showError(failure->message, failure->cause);
    // True after an error box is possible: a file written but perhaps not durable is reported to
    // the user and still counts as saved. Every other failure gives false.
    return failure->written;
}

} // namespace irrgarten
