/*
 * Drives the saving and opening of maps through a scripted user interface, then checks the logged
 * dialogs and errors, the bytes on disk and the name kept for the next Save. A typical test queues
 * answers, calls a command on a board, takes the log and compares files and folder listings.
 * Scope-bound helpers change process or folder state, such as the fault hook or the size limit,
 * and undo it when their block ends, because a failed check returns early. The fault hook is asked
 * before a step runs, so a test can refuse that step, record it or change the folder first.
 */
#include "FileCommands.h"
#include "MapText.h"
#include "ReferenceReader.h"
#include "SafeFile.h"
#include "ScriptedUi.h"
#include "TestBoards.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace irrgarten;
using irrgarten::testing::ScriptedUi;
using irrgarten::testing::variedBoard;
using irrgarten::testing::fileBytes;
using irrgarten::testing::mapBytes;
using irrgarten::testing::writeBytes;
using namespace Qt::StringLiterals;

namespace {

/// Walls everywhere, with a remembered start and goal, so any change by a reader shows.
Grid wallBoard()
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, CellKind::Wall);
    grid.markStart(100);
    grid.markGoal(200);
    // Building the board records changes of its own. Taking them here lets a later
    // takeChanges().empty() show that a refused or cancelled open did not touch the grid.
    grid.takeChanges();
    return grid;
}

/// The last cell of that kind: where the reader leaves StartIndex / GoalIndex.
int lastIndexOf(const Grid& grid, CellKind kind)
{
    // Scans from the end because a later start or goal line overrides an earlier one: with starts
    // at cells 5 and 90 the answer is 90. A board without that kind gives -1, which is no valid
    // cell.
    for (int i = kCellCount - 1; i >= 0; --i)
        if (grid.kind(i) == kind)
            return i;
    return -1;
}


/// Every entry below dir, hidden ones included, relative to it: stray temporary files show here.
QStringList tree(const QString& dir)
{
    QStringList entries;
    // Hidden is needed because the writer's temporary files begin with a dot, and System because
    // named pipes and dangling links would otherwise be left out of the listing.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(dir).relativeFilePath(it.next());
    // Directory order is not fixed, so the list is sorted before tests compare it with a literal
    // or with an earlier listing.
    entries.sort();
    return entries;
}

/// Lowers the soft file size limit for its lifetime, with SIGXFSZ ignored so that a write past
/// the limit fails with EFBIG instead of ending the test. Restored however the test leaves.
class FileSizeLimit {
public:
    // The limit holds for the whole process, not just for the map, so an object of this class
    // should live only around the save it is meant to break.
    explicit FileSizeLimit(rlim_t bytes)
    {
        mHaveOld = getrlimit(RLIMIT_FSIZE, &mOld) == 0;
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = mOld;
        // Only the soft limit goes down. The hard limit stays where it was, so an ordinary user
        // may raise the soft one again in the destructor.
        lowered.rlim_cur = bytes;
        // If the old limit could not be read, nothing is lowered: mOld would then hold zeros, and
        // the destructor would have no real value to put back.
        mActive = mHaveOld && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (mHaveOld)
            setrlimit(RLIMIT_FSIZE, &mOld);
        // The signal's action goes back after the limit is raised. In the other order a write in
        // between could meet the low limit with the default action, which ends the process.
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // A test must check this before it relies on the limit, since without the limit the save would
    // simply succeed.
    bool active() const { return mActive; }

private:
    rlimit mOld{};
    bool mHaveOld = false;
    bool mActive = false;
    void (*mOldHandler)(int) = SIG_DFL;
};

/// Makes one step of reading or saving fail with an errno for its lifetime.
class InjectedFault {
public:
    InjectedFault(FileStep step, int error)
    {
        // An answer of 0 lets the real step go ahead; anything else is taken as the errno of a
        // step that failed. The step and the error are captured by value because the hook outlives
        // the constructor.
        setFileFaultForTesting([=](FileStep now) { return now == step ? error : 0; });
    }
    // For hooks that do more than fail one step, such as recording the steps or swapping a file.
    // They may capture a test's locals by reference as long as those are declared before this
    // object and so outlive it.
    explicit InjectedFault(std::function<int(FileStep)> fault) { setFileFaultForTesting(std::move(fault)); }
    // Clears the hook instead of putting an earlier one back, so two of these must not overlap:
    // when the inner one ends, the outer one no longer has an effect.
    ~InjectedFault() { setFileFaultForTesting({}); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
};

/// Sets inode flags such as FS_APPEND_FL on a folder for its lifetime (root on ext4 and the
/// like); a folder that stays append-only could not be cleaned up.
class InodeFlags {
public:
    // The folder is held open for the object's lifetime, so the destructor restores the flags on
    // the same inode without looking the path up again.
    InodeFlags(const QString& path, int flags) : mFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY))
    {
        mActive = mFd >= 0 && ::ioctl(mFd, FS_IOC_GETFLAGS, &mOld) == 0;
        // The wanted flags are added to those already set. Writing them alone would ask the file
        // system to drop the folder's other flags.
        int set = mOld | flags;
        // Active means that reading and setting both worked. The destructor relies on this,
        // because only then is mOld a value worth restoring.
        mActive = mActive && ::ioctl(mFd, FS_IOC_SETFLAGS, &set) == 0;
    }
    ~InodeFlags()
    {
        // This must run before the temporary folder is deleted, as nothing can be removed from an
        // append-only or immutable folder. The object is therefore declared after the
        // QTemporaryDir, or in a block inside its lifetime.
        if (mActive)
            ::ioctl(mFd, FS_IOC_SETFLAGS, &mOld);
        if (mFd >= 0)
            ::close(mFd);
    }
    InodeFlags(const InodeFlags&) = delete;
    InodeFlags& operator=(const InodeFlags&) = delete;

    bool active() const { return mActive; }

private:
    int mFd;
    int mOld = 0;
    bool mActive = false;
};

/// Sets fs.protected_symlinks for its lifetime and puts the old value back.
class ProtectedSymlinks {
public:
    ProtectedSymlinks()
    {
        QFile file(kPath);
        // Where the setting does not exist or cannot be read, the object stays inactive and the
        // test that wants it skips.
        if (!file.open(QIODevice::ReadOnly))
            return;
        mOld = file.readAll().trimmed();
        // A value that is already 1 needs no write, so the object can be active without the right
        // to change the setting. Otherwise it is active only if the write went through.
        mActive = mOld == "1" || write("1");
    }
    ~ProtectedSymlinks()
    {
        // Writes only what the constructor changed: an old value of 1 was left alone and needs no
        // restoring.
        if (mActive && mOld != "1")
            write(mOld);
    }
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

    bool active() const { return mActive; }

private:
    static inline const QString kPath = u"/proc/sys/fs/protected_symlinks"_s;
    static bool write(const QByteArray& value)
    {
        QFile file(kPath);
        // QFile buffers the bytes, so a refusal by the kernel may show only at the flush. Without
        // that last term a failed change could count as done.
        return file.open(QIODevice::WriteOnly) && file.write(value + '\n') > 0 && file.flush();
    }

    QByteArray mOld;
    bool mActive = false;
};

/// Acts as another user (the effective uid only) for its lifetime; root only.
class EffectiveUser {
public:
    // The real and saved user ids stay 0, which is what lets the destructor become root again. The
    // group ids do not change, so a test must not count on group permissions being those of the
    // other user.
    explicit EffectiveUser(uid_t uid) : mActive(::seteuid(uid) == 0) {}
    ~EffectiveUser()
    {
        if (mActive)
            (void)::seteuid(0);
    }
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

    bool active() const { return mActive; }

private:
    bool mActive;
};

/// The file's access ACL in its long text form; empty when it has none to read.
QByteArray aclText(const QString& path)
{
    // ACL_TYPE_ACCESS asks for the ACL that governs access to the file itself, not the default ACL
    // a folder hands to new entries.
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return {};
    char* text = ::acl_to_text(acl, nullptr);
    // The text belongs to libacl, so it is copied into the byte array before both it and the ACL
    // are released with acl_free.
    const QByteArray result(text ? text : "");
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

// Uses lstat, so a symbolic link is described itself and not its target. If the call fails the
// result is all zeros, which then fails the mode comparisons in the tests.
struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

/// The board after reading bytes by the reader's rules, worked out apart from MapText.
Grid readByTheRules(Grid grid, const QByteArray& bytes)
{
    // The callback gets a line number and the kind read there, and the line number is the cell
    // index. Cells without a callback keep what the passed board held, so the caller must start
    // from the same board as the reader under test. A later start or goal line replaces the
    // remembered index of an earlier one.
    irrgarten::testing::readByTheRules(std::string_view(bytes.constData(), std::size_t(bytes.size())), [&](int line, CellKind kind) {
        grid.setKind(line, kind);
        if (kind == CellKind::Start)
            grid.setStartIndex(line);
        else if (kind == CellKind::Goal)
            grid.setGoalIndex(line);
    });
    return grid;
}

/// Fixed-seed bytes drawn from an alphabet (all 256 byte values when it is empty).
QByteArray noise(qsizetype size, std::uint32_t seed, const QByteArray& alphabet = {})
{
    // The output of mt19937 is fixed by the C++ standard and no distribution object is used, so a
    // seed gives the same bytes with each standard library and a failing row can be repeated.
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    // With an alphabet the draw is taken modulo its size. For the nine characters "0123\r\n \t9" a
    // draw of 13 gives index 4, the CR.
    for (char& b : bytes)
        b = alphabet.isEmpty() ? char(random() & 0xff) : alphabet[qsizetype(random() % std::uint32_t(alphabet.size()))];
    return bytes;
}

/// The writer's two ways to a new file: unnamed (O_TMPFILE) where the file system has it,
/// else a named temporary file (vfat, exFAT, NFS, CIFS, FUSE).
enum class WriterPath { Unnamed, NamedTemporary };

// Returns a reference to the array instead of a pointer, so its length of two stays part of the
// type and range-based loops work on the result. The texts become parts of test row names.
const std::pair<WriterPath, const char*> (&writerPaths())[2]
{
    static const std::pair<WriterPath, const char*> paths[] = {
        {WriterPath::Unnamed, "unnamed file"},
        {WriterPath::NamedTemporary, "named temporary file"},
    };
    return paths;
}

/// A fault hook that also sends the writer down path: on the named one, the file system
/// refuses unnamed files as vfat does.
std::function<int(FileStep)> onPath(WriterPath path, std::function<int(FileStep)> fault)
{
    // The hook is copied into the returned function, so a temporary lambda may be passed in.
    // Whatever that lambda captured by reference must still outlive the result.
    return [=](FileStep step) {
        // The inner hook is asked first, even for a step this function refuses afterwards. A
        // recording hook therefore still sees CreateUnnamed on the named path, although the answer
        // given there is EOPNOTSUPP and not the hook's own 0.
        const int error = fault(step);
        return path == WriterPath::NamedTemporary && step == FileStep::CreateUnnamed ? EOPNOTSUPP : error;
    };
}

/// The steps by name, so a failing comparison reads well.
QStringList stepNames(const QList<FileStep>& steps)
{
    // Indexed by the numeric value of FileStep, so the order here must match the enum. A step
    // added there needs its name at the same position, or the lookup reads the wrong entry or goes
    // past the end.
    static const char* const names[] = {"Open", "Read", "OpenFolder", "CreateUnnamed", "Create", "Write",
                                        "Sync", "Link", "Close", "Rename", "SyncFolder"};
    QStringList result;
    for (const FileStep step : steps)
        result << QString::fromLatin1(names[int(step)]);
    return result;
}

/// How a save command reaches its target in the failure tables.
enum class SaveCommand { SaveThroughDialog, SaveAsAfterASave, SaveToRememberedName };

/// Targets that cannot be created, even by root.
enum class BadTarget { ParentIsAFile, MissingFolder, FolderAsTarget, NamedPipeAsTarget };

/// What the open tables put under the chosen name.
enum class OpenSource {
    // A free name in a folder that exists, so nothing but the file itself is lacking.
    Missing,
    Folder,
    // The path runs through a regular file as though it were a folder, as in karte.txt/karte.txt.
    ParentIsAFile,
    MissingFolder,
    // 16,777,217 bytes, the smallest size that has to be refused.
    OneByteOverTheLimit,
    // A source of endless bytes, which has no size to hold against the limit.
    Device,
    NamedPipe,
    // 16,777,216 bytes, or 16 MiB, the largest size that has to be accepted.
    ExactlyTheLimit,
    EmptyFile,
    Map,
};

/// What opening a hostile file must do to the board, beyond following the reader's rules.
enum class ReadEffect { BoardStays, BoardChanges, ByTheRules };

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once for each row and fetches its
// columns by name. The helpers at the end are ordinary private functions and so are not run as
// tests.
class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void overwriteQuestionText()
    {
        const QString question = FileCommands::overwriteQuestion(u"/home/ich/Karte 1.txt"_s);
        QCOMPARE(question, u"Die Datei /home/ich/Karte 1.txt existiert bereits. Übershreiben?"_s);
        // The umlaut is one character U+00DC, not UTF-8 bytes read as Latin-1.
        QCOMPARE(question.count(QChar(0x00DC)), 1);
    }

    // The error box appends a full stop only after a character that sorts after it.
    void fullStopRule_data()
    {
        // The rule compares the last character with U+002E. The slash is U+002F and sorts just
        // after it, so it gets a full stop; the hyphen U+002D, the exclamation mark U+0021 and the
        // blank U+0020 sort before it and do not. The full stop does not sort after itself, so it
        // is not doubled.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << u"Stream-Schreibfehler"_s << u"Stream-Schreibfehler."_s;
        QTest::newRow("umlaut") << u"Datei ä"_s << u"Datei ä."_s;
        QTest::newRow("digit") << u"Fehler 5"_s << u"Fehler 5."_s;
        QTest::newRow("slash sorts after the full stop") << u"a/"_s << u"a/."_s;
        QTest::newRow("full stop") << u"Fertig."_s << u"Fertig."_s;
        QTest::newRow("exclamation mark") << u"Halt!"_s << u"Halt!"_s;
        QTest::newRow("hyphen sorts before") << u"a-"_s << u"a-"_s;
        QTest::newRow("blank") << u"a "_s << u"a "_s;
        // An empty message has no last character to compare and must come back empty, not as a
        // lone full stop.
        QTest::newRow("empty") << QString() << QString();
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withFullStop(message), shown);
    }

    void saveRemembersTheName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(u"karte.txt"_s);
        // ScriptedUi stands in for the user: answers are queued before a command runs, and the
        // dialogs, questions and errors it is asked to show end up in the log. takeLog hands the
        // entries over and empties the log.
        ScriptedUi ui;
        FileCommands commands(ui);
        QVERIFY(commands.CurrentFileName().isEmpty());

        ui.saveAnswers.push_back(target);
        commands.save(Grid{});
        // The log holds the dialog and no overwrite question, because nothing exists under the
        // target name yet.
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QCOMPARE(commands.CurrentFileName(), target);
        // Spelled out rather than taken from WriteMap, so the writer is checked too.
        QByteArray zeroLines;
        for (int i = 0; i < kCellCount; ++i)
            zeroLines += "0\r\n";
        // A map has one line for each cell, and a line is a digit, CR and LF. 21,675 bytes divided
        // by 3 gives 7,225 cells.
        QCOMPARE(zeroLines.size(), 21675);
        QCOMPARE(fileBytes(target), zeroLines);

        // The second Save writes the same file silently, though it exists now.
        const Grid varied = variedBoard();
        // No answer is queued for this call, so it can succeed only if it goes to the remembered
        // name without asking. The empty log confirms that.
        commands.save(varied);
        QCOMPARE(ui.takeLog(), QStringList{});
        QCOMPARE(commands.CurrentFileName(), target);
        const QByteArray written = fileBytes(target);
        QCOMPARE(written.size(), 21675);
        // The first four cells of the varied board are written as 0, 3, 2 and 1. Checking them as
        // a literal pins the digits and the line breaks independently of mapBytes.
        QCOMPARE(written.left(12), QByteArray("0\r\n3\r\n2\r\n1\r\n"));
        QCOMPARE(written, mapBytes(varied));
        // Also shows that no temporary file is left after two saves, since the listing includes
        // hidden entries.
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
    }

    void saveAsCancelledForgetsTheName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = dir.filePath(u"a.txt"_s);
        const QString second = dir.filePath(u"b.txt"_s);
        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(first);
        commands.save(Grid{});
        QCOMPARE(commands.CurrentFileName(), first);
        ui.takeLog();

        ui.saveAnswers.push_back(ScriptedUi::kCancel);
        // Cancelling "Save as" writes nothing, so the first file must keep its old bytes, and it
        // drops the name the earlier save had remembered.
        commands.saveAs(variedBoard());
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QVERIFY(commands.CurrentFileName().isEmpty());
        QCOMPARE(fileBytes(first), mapBytes(Grid{}));

        // With the name forgotten, Save asks again and remembers the new choice.
        ui.saveAnswers.push_back(second);
        // The second name is still free, so one dialog is expected and no question. The first file
        // is compared again afterwards to show that the new choice did not write to the old place.
        commands.save(variedBoard());
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QCOMPARE(commands.CurrentFileName(), second);
        QCOMPARE(fileBytes(second), mapBytes(variedBoard()));
        QCOMPARE(fileBytes(first), mapBytes(Grid{}));
    }

    void overwrite_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Save, Ja") << false << true;
        QTest::newRow("Save, Nein") << false << false;
        QTest::newRow("Save as after a save elsewhere, Ja") << true << true;
        QTest::newRow("Save as after a save elsewhere, Nein") << true << false;
    }
    void overwrite()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, yes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString elsewhere = dir.filePath(u"elsewhere.txt"_s);
        const QString target = dir.filePath(u"alt.txt"_s);
        // These bytes are no valid map and differ from both boards used here, so a file left alone
        // cannot be mistaken for one that was saved.
        const QByteArray old = "alte Karte\r\n";
        QVERIFY(writeBytes(target, old));
        ScriptedUi ui;
        FileCommands commands(ui);
        // The "Save as" rows begin with a remembered name elsewhere. That makes it visible whether
        // "Nein" keeps the earlier name or forgets it.
        if (saveAs) {
            ui.saveAnswers.push_back(elsewhere);
            commands.save(Grid{});
            QCOMPARE(commands.CurrentFileName(), elsewhere);
            ui.takeLog();
        }

        const Grid varied = variedBoard();
        ui.saveAnswers.push_back(target);
        ui.overwriteAnswers.push_back(yes);
        if (saveAs)
            commands.saveAs(varied);
        else
            commands.save(varied);
        // The question has to name the chosen target and come after the dialog. Comparing the
        // whole list also rules out a second question or an error box.
        const QStringList expectedLog{
            u"save dialog"_s,
            ScriptedUi::questionEntry(target),
        };
        QCOMPARE(ui.takeLog(), expectedLog);

        if (yes) {
            QCOMPARE(fileBytes(target), mapBytes(varied));
            QCOMPARE(commands.CurrentFileName(), target);
        } else {
            // "Nein" leaves the old bytes in place and forgets the name, in the "Save as" rows
            // too, where one had been remembered before.
            QCOMPARE(fileBytes(target), old);
            QVERIFY(commands.CurrentFileName().isEmpty());
            // Nothing remembered, so the next Save asks for a name again.
            commands.save(varied);
            QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        }
        if (saveAs)
            QCOMPARE(fileBytes(elsewhere), mapBytes(Grid{}));
        // The "Save as" rows have two files, the earlier save and the target; the others have one.
        // Anything more would be a leftover.
        QCOMPARE(tree(dir.path()).size(), saveAs ? 2 : 1);
    }

    void openDoesNotMoveTheSaveTarget()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString saved = dir.filePath(u"saved.txt"_s);
        const QString other = dir.filePath(u"other.txt"_s);
        const Grid varied = variedBoard();
        QVERIFY(writeBytes(other, mapBytes(varied)));
        ScriptedUi ui;
        FileCommands commands(ui);

        // Without a remembered name, opening a file does not make it the save target.
        Grid grid = wallBoard();
        // The other file was written by the test and not by a save, so the commands object has no
        // name to remember from it.
        ui.openAnswers.push_back(other);
        QVERIFY(commands.open(grid));
        QVERIFY(commands.CurrentFileName().isEmpty());
        QCOMPARE(mapBytes(grid), mapBytes(varied));
        QCOMPARE(grid.StartIndex(), lastIndexOf(varied, CellKind::Start));
        QCOMPARE(grid.GoalIndex(), lastIndexOf(varied, CellKind::Goal));
        // No save answer is queued here. The dialog entry in the log is what matters: Save had no
        // name to go to, although a file had just been opened.
        commands.save(grid);
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"save dialog"_s}));

        ui.saveAnswers.push_back(saved);
        commands.save(Grid{});
        QCOMPARE(commands.CurrentFileName(), saved);
        ui.takeLog();

        ui.openAnswers.push_back(other);
        // The board is reset to walls, so the comparison further down can only hold if this second
        // open filled it again.
        grid = wallBoard();
        QVERIFY(commands.open(grid));
        QCOMPARE(commands.CurrentFileName(), saved);
        // Saves the opened board. It must go to the remembered name without a dialog, which leaves
        // the opened file's path out of it.
        commands.save(grid);
        QCOMPARE(ui.takeLog(), QStringList{u"open dialog"_s});
        QCOMPARE(fileBytes(saved), mapBytes(varied));
        QCOMPARE(fileBytes(other), mapBytes(varied));
    }

    void openCancelled()
    {
        ScriptedUi ui;
        FileCommands commands(ui);
        Grid grid = wallBoard();
        // With no answer queued the scripted dialog counts as cancelled, and open reports false
        // without an error box.
        QVERIFY(!commands.open(grid));
        QCOMPARE(ui.takeLog(), QStringList{u"open dialog"_s});
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
        // Equal bytes alone would not reveal a cell set to the value it already had. An empty
        // change list is the stricter check.
        QVERIFY(grid.takeChanges().empty());
    }

    void openRefused_data()
    {
        const QString cannotOpen = u"Datei %1 kann nicht geöffnet werden"_s;
        const QString tooLarge = u"Text überschreitet Memo-Kapazität"_s;
        QTest::addColumn<OpenSource>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such file") << OpenSource::Missing << cannotOpen;
        QTest::newRow("a folder") << OpenSource::Folder << cannotOpen;
        QTest::newRow("parent is a file") << OpenSource::ParentIsAFile << cannotOpen;
        QTest::newRow("missing folder") << OpenSource::MissingFolder << cannotOpen;
        QTest::newRow("one byte over the limit") << OpenSource::OneByteOverTheLimit << tooLarge;
        // The expected text is "cannot be opened" and not "too large", so a device has to be
        // turned away by its kind. Reading it to find its size would never reach an end.
        QTest::newRow("a device, /dev/zero") << OpenSource::Device << cannotOpen;
        // An ordinary blocking open for reading waits until someone opens the pipe for writing, so
        // a wrong way of opening it would show as a test that hangs.
        QTest::newRow("a named pipe without a writer") << OpenSource::NamedPipe << cannotOpen;
    }
    void openRefused()
    {
        QFETCH(OpenSource, source);
        QFETCH(QString, message);
        if (source == OpenSource::Device && !QFile::exists(u"/dev/zero"_s))
            QSKIP("no /dev/zero here");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = prepareOpenSource(dir, source);
        QVERIFY(!name.isEmpty());

        ScriptedUi ui;
        FileCommands commands(ui);
        Grid grid = wallBoard();
        ui.openAnswers.push_back(name);
        QVERIFY(!commands.open(grid));
        // The placeholder %1 is filled with the path. The text about the size has no placeholder,
        // so the replacement leaves it as it is and both kinds of row share this line.
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"error: "_s + QString(message).replace(u"%1"_s, name)}));
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
        // 100 and 200 are the indexes wallBoard set. They are not part of the map bytes, so they
        // need a check of their own.
        QCOMPARE(grid.StartIndex(), 100);
        QCOMPARE(grid.GoalIndex(), 200);
        QVERIFY(grid.takeChanges().empty());
        QVERIFY(commands.CurrentFileName().isEmpty());
    }

    void openAccepted_data()
    {
        QTest::addColumn<OpenSource>("source");
        QTest::addColumn<bool>("changesBoard");
        QTest::newRow("a map") << OpenSource::Map << true;
        // The NUL padding ends the text for the reader, so the map before it still applies.
        QTest::newRow("a map padded to exactly the limit") << OpenSource::ExactlyTheLimit << true;
        // An empty file has no lines, so opening it succeeds and leaves the cells and both
        // remembered indexes as they were.
        QTest::newRow("an empty file") << OpenSource::EmptyFile << false;
    }
    void openAccepted()
    {
        QFETCH(OpenSource, source);
        QFETCH(bool, changesBoard);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = prepareOpenSource(dir, source);
        QVERIFY(!name.isEmpty());

        ScriptedUi ui;
        FileCommands commands(ui);
        Grid grid = wallBoard();
        ui.openAnswers.push_back(name);
        QVERIFY(commands.open(grid));
        QCOMPARE(ui.takeLog(), QStringList{u"open dialog"_s});
        QCOMPARE(mapBytes(grid), mapBytes(changesBoard ? variedBoard() : wallBoard()));
        const Grid varied = variedBoard();
        // Where the board changes, the index is that of the last start or goal line in the map;
        // where it does not, the values from wallBoard remain.
        QCOMPARE(grid.StartIndex(), changesBoard ? lastIndexOf(varied, CellKind::Start) : 100);
        QCOMPARE(grid.GoalIndex(), changesBoard ? lastIndexOf(varied, CellKind::Goal) : 200);
    }

    void openHostileFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ReadEffect>("effect");
        using enum ReadEffect;
        // The contents below stay under the 16 MiB limit, the largest being a little over 10 MiB.
        // A bigger one would be refused by its size and would not test the reader.
        constexpr qsizetype kMiB = 1024 * 1024;
        const Grid varied = variedBoard();
        const QByteArray map = mapBytes(varied);
        QTest::newRow("only NUL bytes") << QByteArray(kMiB, '\0') << BoardStays;
        // One NUL in front hides the whole map, which shows that the text ends at the first NUL
        // and that such bytes are not skipped.
        QTest::newRow("a NUL first, a map after it") << QByteArray(1, '\0') + map << BoardStays;
        QTest::newRow("one 10 MiB line of digits") << QByteArray(10 * kMiB, '2') << BoardStays;
        QTest::newRow("one 10 MiB line, then a map") << QByteArray(10 * kMiB, '0') + "\r\n" + map << BoardChanges;
        QTest::newRow("only CR") << QByteArray(kCellCount * 3, '\r') << BoardStays;
        QTest::newRow("only LF") << QByteArray(kCellCount * 3, '\n') << BoardStays;
        // Starts with 14,450 line feeds and turns them pair by pair into 7,225 times LF CR. The
        // lines are empty however the breaks are counted, so no cell may change.
        QTest::newRow("only LF CR pairs") << QByteArray(kCellCount * 2, '\n').replace("\n\n", "\n\r") << BoardStays;
        // A zero byte comes about once in 256 random bytes and ends the text early, so this row
        // makes no claim about whether the board changes. Only the comparison with the separate
        // reader counts.
        QTest::newRow("binary noise") << noise(3 * kMiB, 1) << ByTheRules;
        // Without zero bytes the reader has to work through the full 3 MiB, far more than the
        // board has lines for.
        QTest::newRow("binary noise without NUL") << noise(3 * kMiB, 2).replace('\0', '\x01') << ByTheRules;
        QTest::newRow("noise of digits, breaks and blanks") << noise(kMiB, 3, QByteArray("0123\r\n \t9")) << BoardChanges;
        // Every tenth line 10,000 digits long: those cells stay, the lines around them count on.
        QByteArray longLines;
        for (int i = 0; i < kCellCount; ++i)
            longLines += (i % 10 == 3 ? QByteArray(10000, mapDigit(varied.kind(i))) : map.mid(i * 3, 1)) + "\r\n";
        QTest::newRow("very long lines among valid ones") << longLines << BoardChanges;
        QByteArray loneCr = map;
        // Leaves two bytes for a line, a digit and a CR. The board has to change all the same, so
        // a CR alone must count as a line break.
        loneCr.replace("\r\n", "\r");
        QTest::newRow("a map with lone CR breaks") << loneCr << BoardChanges;
    }
    void openHostileFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(ReadEffect, effect);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"fremd.bin"_s);
        QVERIFY(writeBytes(name, content));

        ScriptedUi ui;
        FileCommands commands(ui);
        Grid grid = wallBoard();
        ui.openAnswers.push_back(name);
        QVERIFY(commands.open(grid));
        QCOMPARE(ui.takeLog(), QStringList{u"open dialog"_s});
        QVERIFY(commands.CurrentFileName().isEmpty());
        // Worked out from the same starting board, so cells that no valid line reaches hold walls
        // on both sides of the comparison.
        const Grid expected = readByTheRules(wallBoard(), content);
        QCOMPARE(mapBytes(grid), mapBytes(expected));
        QCOMPARE(grid.StartIndex(), expected.StartIndex());
        QCOMPARE(grid.GoalIndex(), expected.GoalIndex());
        // These checks do not depend on the separate reader. If both readers made the same mistake
        // they would still agree with each other, but not with what the row says.
        if (effect == ReadEffect::BoardStays) {
            QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
            QCOMPARE(grid.StartIndex(), 100);
            QCOMPARE(grid.GoalIndex(), 200);
        } else if (effect == ReadEffect::BoardChanges) {
            QVERIFY(mapBytes(grid) != mapBytes(wallBoard()));
        }
        // The file is only read.
        QCOMPARE(fileBytes(name), content);
    }

    void saveCannotCreate_data()
    {
        QTest::addColumn<SaveCommand>("command");
        QTest::addColumn<BadTarget>("target");
        // Three ways to save times four bad targets gives twelve rows, because what is logged and
        // what is remembered depends on the way the save was started.
        const std::pair<SaveCommand, const char*> commands[] = {
            {SaveCommand::SaveThroughDialog, "Save"},
            {SaveCommand::SaveAsAfterASave, "Save as after a save"},
            {SaveCommand::SaveToRememberedName, "Save to the remembered name"},
        };
        const std::pair<BadTarget, const char*> targets[] = {
            {BadTarget::ParentIsAFile, "parent is a file"},
            {BadTarget::MissingFolder, "missing folder"},
            {BadTarget::FolderAsTarget, "folder as target"},
            {BadTarget::NamedPipeAsTarget, "named pipe as target"},
        };
        for (const auto& [command, commandName] : commands)
            for (const auto& [target, targetName] : targets)
                QTest::addRow("%s, %s", commandName, targetName) << command << target;
    }
    void saveCannotCreate()
    {
        QFETCH(SaveCommand, command);
        QFETCH(BadTarget, target);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"ordner"_s);
        const QString name = folder + u"/karte.txt"_s;
        ScriptedUi ui;
        FileCommands commands(ui);

        // The remembered name is saved to while it works, then made unreachable.
        QVERIFY(QDir().mkpath(folder));
        if (command == SaveCommand::SaveToRememberedName) {
            ui.saveAnswers.push_back(name);
            commands.save(Grid{});
            QCOMPARE(commands.CurrentFileName(), name);
            // Clears the name again so that a folder or a pipe can be made there below. The
            // commands object goes on remembering it.
            QVERIFY(QFile::remove(name));
        } else if (command == SaveCommand::SaveAsAfterASave) {
            // This earlier save goes outside the folder that is about to be broken, so it stays in
            // place and shows up in both listings.
            ui.saveAnswers.push_back(dir.filePath(u"vorher.txt"_s));
            commands.save(Grid{});
            QVERIFY(!commands.CurrentFileName().isEmpty());
        }
        switch (target) {
        case BadTarget::ParentIsAFile:
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(writeBytes(folder, "kein Ordner"));
            break;
        case BadTarget::MissingFolder:
            QVERIFY(QDir(folder).removeRecursively());
            break;
        case BadTarget::FolderAsTarget:
            QVERIFY(QDir().mkpath(name));
            break;
        case BadTarget::NamedPipeAsTarget:
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
            break;
        }
        // Taken after the target has been broken, so the comparisons at the end show only what the
        // failing save did.
        const QString rememberedBefore = commands.CurrentFileName();
        const QStringList treeBefore = tree(dir.path());
        ui.takeLog();

        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true); // were a question asked, "Ja" would go on to write
        if (command == SaveCommand::SaveAsAfterASave)
            commands.saveAs(variedBoard());
        else
            commands.save(variedBoard());

        QStringList expectedLog{u"error: Datei "_s + name + u" kann nicht erstellt werden"_s};
        if (command != SaveCommand::SaveToRememberedName)
            expectedLog.prepend(u"save dialog"_s); // only a regular file exists: no question
        QCOMPARE(ui.takeLog(), expectedLog);
        // A pipe must still be a pipe afterwards. A writer that renamed a new file over it would
        // replace it with a regular file and report no error.
        if (target == BadTarget::NamedPipeAsTarget)
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
        // A failed save to the remembered name keeps that name, so the user can try again. A
        // failure after a dialog leaves none, not even one from an earlier save.
        QCOMPARE(commands.CurrentFileName(),
                 command == SaveCommand::SaveToRememberedName ? rememberedBefore : QString());
        QCOMPARE(tree(dir.path()), treeBefore);
    }

    void writeFailsMidway_data()
    {
        QTest::addColumn<SaveCommand>("command");
        QTest::newRow("Save through the dialog, Ja") << SaveCommand::SaveThroughDialog;
        QTest::newRow("Save as after a save, Ja") << SaveCommand::SaveAsAfterASave;
        QTest::newRow("Save to the remembered name") << SaveCommand::SaveToRememberedName;
    }
    void writeFailsMidway()
    {
        QFETCH(SaveCommand, command);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        const QByteArray old = mapBytes(wallBoard());
        ScriptedUi ui;
        FileCommands commands(ui);
        // In the first case the commands object must not know the name yet, so the test writes the
        // old file itself. In the others a real save creates it and so fills in the remembered
        // name.
        if (command == SaveCommand::SaveThroughDialog) {
            QVERIFY(writeBytes(name, old));
        } else {
            // The old map is written by a save, which SaveToRememberedName then reuses.
            ui.saveAnswers.push_back(name);
            commands.save(wallBoard());
            QCOMPARE(commands.CurrentFileName(), name);
        }
        QCOMPARE(fileBytes(name), old);
        const QString rememberedBefore = commands.CurrentFileName();
        ui.takeLog();

        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
        {
            // A map takes 21,675 bytes, so a limit of 10,000 lets some of it be written before the
            // failure, after about 3,333 of the 7,225 lines. The inner block lifts the limit
            // before the test does anything else.
            const FileSizeLimit limit(10000);
            QVERIFY(limit.active());
            if (command == SaveCommand::SaveAsAfterASave)
                commands.saveAs(variedBoard());
            else
                commands.save(variedBoard());
        }

        QStringList expectedLog{u"error: Stream-Schreibfehler"_s};
        // A save to the remembered name shows only the error. The other two pass the dialog and
        // the question first, as the target exists.
        if (command != SaveCommand::SaveToRememberedName) {
            expectedLog.prepend(ScriptedUi::questionEntry(name));
            expectedLog.prepend(u"save dialog"_s);
        }
        QCOMPARE(ui.takeLog(), expectedLog);
        // The old map has to be complete, byte for byte. A writer that emptied the target before
        // writing would fail here.
        QCOMPARE(fileBytes(name), old);
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
        QCOMPARE(commands.CurrentFileName(),
                 command == SaveCommand::SaveToRememberedName ? rememberedBefore : QString());
    }

    void saveFails_data()
    {
        QTest::addColumn<SaveCommand>("command");
        QTest::addColumn<bool>("overExisting");
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<int>("error"); // 0: the folder gets the inode flags instead
        QTest::addColumn<int>("flags");
        struct Fault {
            const char* name;
            FileStep step;
            int error;
            int flags = 0;
        };
        const Fault faults[] = {
            {"write fails, EIO", FileStep::Write, EIO},
            {"write fails, ENOSPC", FileStep::Write, ENOSPC},
            {"sync fails, EIO", FileStep::Sync, EIO},
            {"sync fails, ENOSPC", FileStep::Sync, ENOSPC},
            {"sync fails, EDQUOT", FileStep::Sync, EDQUOT},
            {"link fails, EIO", FileStep::Link, EIO},
            {"close fails, EIO", FileStep::Close, EIO},
            {"close fails, EDQUOT", FileStep::Close, EDQUOT},
            {"rename fails, EIO", FileStep::Rename, EIO},
            {"folder sync fails, EIO", FileStep::SyncFolder, EIO},
            {"no new file can be made, EACCES", FileStep::Create, EACCES},
            {"append-only folder", FileStep::Rename, 0, FS_APPEND_FL},
            {"immutable folder", FileStep::Rename, 0, FS_IMMUTABLE_FL},
        };
        const std::pair<SaveCommand, const char*> commands[] = {
            {SaveCommand::SaveThroughDialog, "Save over a map, Ja"},
            {SaveCommand::SaveAsAfterASave, "Save as after a save, Ja"},
            {SaveCommand::SaveToRememberedName, "Save to the remembered name"},
        };
        // The unnamed path yields 49 rows: thirteen faults over an existing map for three
        // commands, and ten for a new map. The named path drops the link fault but keeps the
        // rename fault for new maps, which gives 36 and 10.
        for (const auto& [path, pathName] : writerPaths()) {
            for (const Fault& fault : faults) {
                // Only the unnamed file is linked; the fallback's link is for file systems
                // that refuse RENAME_NOREPLACE (saveToAFreeName).
                if (fault.step == FileStep::Link && path == WriterPath::NamedTemporary)
                    continue;
                for (const auto& [command, commandName] : commands)
                    QTest::addRow("%s, %s, %s", pathName, commandName, fault.name)
                        << command << true << path << fault.step << fault.error << fault.flags;
                // A new unnamed map is linked in under its name directly: there is no rename
                // to fail; nothing is replaced in a new name, so the flags do not matter.
                if ((fault.step != FileStep::Rename || path == WriterPath::NamedTemporary) && fault.error != 0)
                    QTest::addRow("%s, Save a new map, %s", pathName, fault.name)
                        << SaveCommand::SaveThroughDialog << false << path << fault.step << fault.error << 0;
            }
        }
    }
    void saveFails()
    {
        QFETCH(SaveCommand, command);
        QFETCH(bool, overExisting);
        QFETCH(WriterPath, path);
        QFETCH(FileStep, step);
        QFETCH(int, error);
        QFETCH(int, flags);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        const QByteArray old = mapBytes(wallBoard());
        ScriptedUi ui;
        FileCommands commands(ui);
        // The first command needs no earlier save. For a new map the name must stay free, so
        // nothing is written there and the old bytes are not checked later.
        if (command == SaveCommand::SaveThroughDialog) {
            if (overExisting)
                QVERIFY(writeBytes(name, old));
        } else {
            ui.saveAnswers.push_back(name);
            commands.save(wallBoard());
            QCOMPARE(commands.CurrentFileName(), name);
        }
        const QString rememberedBefore = commands.CurrentFileName();
        ui.takeLog();

        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
        // The folder sync comes after the map has its final name. A failure there is the one case
        // in this table where the new bytes are already in place.
        const bool written = step == FileStep::SyncFolder;
        {
            // Declared before the fault and so destroyed after it; both end before the temporary
            // folder is deleted. They are optional because rows without an injected error need the
            // flags and the others do not.
            std::optional<InodeFlags> folderFlags;
            std::optional<InjectedFault> fault;
            if (error == 0) {
                folderFlags.emplace(dir.path(), flags);
                if (!folderFlags->active())
                    QSKIP("cannot set inode flags on a folder here (needs root and ext4, XFS or Btrfs)");
                // The file system itself is to refuse here, so the hook injects no failure of its
                // own and only chooses the writer's path.
                fault.emplace(onPath(path, [](FileStep) { return 0; }));
            } else {
                // The unnamed and the named create are one row: the one the path takes fails.
                const FileStep failing = step == FileStep::Create && path == WriterPath::Unnamed ? FileStep::CreateUnnamed : step;
                fault.emplace(onPath(path, [=](FileStep now) { return now == failing ? error : 0; }));
            }
            if (command == SaveCommand::SaveAsAfterASave)
                commands.saveAs(variedBoard());
            else
                commands.save(variedBoard());
            // Looked at before the folder can change again: nothing may be left in it.
            QCOMPARE(tree(dir.path()), overExisting || written ? QStringList{u"karte.txt"_s} : QStringList{});
        }

        // Three messages are possible. A refused create says the file cannot be created, a failed
        // folder sync says it is written but perhaps not yet on the medium, and the remaining
        // steps share the general write error.
        const QString message = step == FileStep::Create ? u"Datei "_s + name + u" kann nicht erstellt werden"_s
            : written ? u"Datei "_s + name + u" ist geschrieben, aber vielleicht noch nicht sicher auf dem Datenträger"_s
                      : u"Stream-Schreibfehler"_s;
        QStringList expectedLog{u"error: "_s + message};
        if (command != SaveCommand::SaveToRememberedName) {
            if (overExisting)
                expectedLog.prepend(ScriptedUi::questionEntry(name));
            expectedLog.prepend(u"save dialog"_s);
        }
        QCOMPARE(ui.takeLog(), expectedLog);
        // Append-only and immutable folders answer with EPERM, so the rows without an injected
        // error expect the text for that cause.
        QCOMPARE(ui.causes(), QStringList{causeText(error == 0 ? EPERM : error)});
        // Once the new map has its name, only its durability is in doubt: it stays, and so
        // does the name, which now holds the board.
        if (written)
            QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        else if (overExisting)
            QCOMPARE(fileBytes(name), old);
        // The name stays when the map was written or when it had been remembered before. A failure
        // of "Save as" gives an empty name although an earlier save had set one.
        QCOMPARE(commands.CurrentFileName(),
                 written ? name : command == SaveCommand::SaveToRememberedName ? rememberedBefore : QString());
    }

    void saveKeepsOwnerGroupAndMode()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        const QByteArray path = QFile::encodeName(name);
        const bool root = ::geteuid() == 0;
        // As root the map is handed to another user, as the editor run by root would find it.
        const uid_t owner = root ? 65534 : ::geteuid();
        const gid_t group = root ? 65534 : ::getegid();
        QVERIFY(::chown(path.constData(), owner, group) == 0);
        QVERIFY(::chmod(path.constData(), 0640) == 0);

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
        // The first save goes through the dialog and the question, the second straight to the
        // remembered name. That makes two log entries, and the owner and mode have to survive
        // being replaced twice.
        commands.save(variedBoard());
        commands.save(Grid{});
        QCOMPARE(ui.takeLog().size(), 2);
        QCOMPARE(fileBytes(name), mapBytes(Grid{}));
        const struct stat info = statOf(name);
        QCOMPARE(info.st_uid, owner);
        QCOMPARE(info.st_gid, group);
        // The mask 07777 takes in the set-id and sticky bits as well, so a bit that was wrongly
        // added would also fail the comparison.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        if (!root)
            QSKIP("owner kept only as far as an ordinary user may set it; run as root for the whole check");
    }

    void longNames_data()
    {
        QTest::addColumn<int>("depth"); // folders of 200 bytes below the test folder
        QTest::addColumn<int>("nameBytes"); // 0: as long as makes the whole path pathBytes
        QTest::addColumn<int>("pathBytes");
        QTest::addColumn<bool>("fits");
        QTest::newRow("a name of 249 bytes") << 0 << 249 << 0 << true;
        // Linux file systems commonly allow 255 bytes for one name. A temporary name made by
        // adding to the map's own would not fit here; the form used elsewhere in these tests,
        // .irrgarten-xxxxxx.tmp, takes 21 bytes whatever the map is called.
        QTest::newRow("a name of 255 bytes") << 0 << 255 << 0 << true;
        QTest::newRow("a name of 256 bytes") << 0 << 256 << 0 << false;
        // PATH_MAX is 4,096 bytes with the terminating NUL.
        QTest::newRow("a path of 4,095 bytes") << 20 << 0 << 4095 << true;
        QTest::newRow("a path of 4,096 bytes") << 20 << 0 << 4096 << false;
    }
    void longNames()
    {
        QFETCH(int, depth);
        QFETCH(int, nameBytes);
        QFETCH(int, pathBytes);
        QFETCH(bool, fits);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString folder = dir.path();
        for (int i = 0; i < depth; ++i)
            folder += u'/' + QString(200, u'o');
        QVERIFY(QDir().mkpath(folder));
        // With a test folder path of 30 bytes the folders come to 4,050, and 4,095 - 4,050 - 1 for
        // the slash leaves a name of 44 bytes. The size is taken from the encoded path, as the
        // limit counts bytes and not characters.
        if (nameBytes == 0)
            nameBytes = pathBytes - int(QFile::encodeName(folder).size()) - 1;
        // At least 5 bytes are needed, one letter and ".txt". For the row of 4,095 bytes the test
        // folder's own path may therefore be at most 69 bytes long.
        QVERIFY2(pathBytes == 0 || (nameBytes >= 5 && nameBytes <= 255), "the temporary folder's own path does not suit this row");
        const QString name = folder + u'/' + QString(nameBytes - 4, u'k') + u".txt"_s;
        if (pathBytes > 0)
            QCOMPARE(QFile::encodeName(name).size(), pathBytes);

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(name);
        commands.save(variedBoard());
        if (!fits) {
            QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s, u"error: Datei "_s + name + u" kann nicht erstellt werden"_s}));
            // A name that does not fit must not leave a temporary file in the folder either.
            QVERIFY(tree(folder).isEmpty());
            return;
        }
        // Saved again and again, each time over the last one.
        for (const Grid& board : {Grid{}, wallBoard(), variedBoard()}) {
            // No further answers are queued, so these saves rely on the remembered name, and each
            // has to replace the file the one before made.
            commands.save(board);
            QCOMPARE(fileBytes(name), mapBytes(board));
        }
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void saveThroughALink_data() { addPathColumn(); }
    void saveThroughALink()
    {
        QFETCH(WriterPath, path);
        // Injects no failure; it only keeps the writer on the chosen path until the test returns.
        const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(u"echt"_s)));
        const QString real = dir.filePath(u"echt/karte.txt"_s);
        const QString link = dir.filePath(u"verweis.txt"_s);
        QVERIFY(writeBytes(real, mapBytes(wallBoard())));
        // The link's target is relative and is resolved from the folder that holds the link, not
        // from the current one. A writer that worked out the folder wrongly would miss the real
        // file.
        QVERIFY(QFile::link(u"echt/karte.txt"_s, link));

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(link);
        ui.overwriteAnswers.push_back(true);
        commands.save(variedBoard());
        // The second save shows that the link still leads to the map after the first. Had the
        // first replaced the link with a file, the real map would not get these bytes.
        commands.save(Grid{});
        QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s,
                                            ScriptedUi::questionEntry(link)}));
        // The name as the user chose it is remembered, not the path it resolves to.
        QCOMPARE(commands.CurrentFileName(), link);
        QCOMPARE(fileBytes(real), mapBytes(Grid{}));
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(tree(dir.path()), (QStringList{u"echt"_s, u"echt/karte.txt"_s, u"verweis.txt"_s}));
    }

    void saveRefusesLinks_data()
    {
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<bool>("plantedByAnotherUser");
        QTest::addColumn<bool>("dangling");
        for (const auto& [path, pathName] : writerPaths()) {
            QTest::addRow("%s, a link loop", pathName) << path << false << false;
            QTest::addRow("%s, a dangling link", pathName) << path << false << true;
            QTest::addRow("%s, another user's link to a map in a sticky folder", pathName) << path << true << false;
            QTest::addRow("%s, another user's dangling link in a sticky folder", pathName) << path << true << true;
        }
    }
    void saveRefusesLinks()
    {
        QFETCH(WriterPath, path);
        QFETCH(bool, plantedByAnotherUser);
        QFETCH(bool, dangling);
        const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
        std::optional<ProtectedSymlinks> protection;
        if (plantedByAnotherUser) {
            if (::geteuid() != 0)
                QSKIP("planting another user's link needs root");
            // With this setting at 1 the kernel does not follow a link in a sticky, world-writable
            // folder unless the link's owner is the user following it or the owner of the folder.
            protection.emplace();
            if (!protection->active())
                QSKIP("cannot set fs.protected_symlinks = 1 here");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString sticky = dir.filePath(u"tmp"_s);
        QVERIFY(QDir().mkpath(sticky));
        // 01777 is the mode /tmp usually has: open to everyone, with the sticky bit. The
        // protection applies only where both are set.
        QVERIFY(::chmod(QFile::encodeName(sticky).constData(), 01777) == 0);
        const QString victim = dir.filePath(u"opfer.txt"_s);
        const QString link = sticky + u"/karte.txt"_s;
        if (!dangling)
            QVERIFY(writeBytes(victim, mapBytes(wallBoard())));
        if (plantedByAnotherUser || dangling) {
            QVERIFY(QFile::link(victim, link));
            // lchown changes the link itself, where chown would follow it. Root follows the link
            // here and root owns the folder, so an owner of 65534 matches neither and the kernel
            // refuses.
            if (plantedByAnotherUser)
                QVERIFY(::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0);
        } else {
            // karte.txt points to karte2.txt and karte2.txt back to karte.txt, so following either
            // one does not end at a file.
            QVERIFY(QFile::link(u"karte2.txt"_s, link));
            QVERIFY(QFile::link(u"karte.txt"_s, sticky + u"/karte2.txt"_s));
        }
        const QStringList before = tree(dir.path());

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(link);
        ui.overwriteAnswers.push_back(true);
        commands.save(variedBoard());
        const QStringList log = ui.takeLog();
        // Only the last entry is compared, because whether a question comes first depends on
        // whether the link leads to an existing file.
        QCOMPARE(log.last(), u"error: Datei "_s + link + u" kann nicht erstellt werden"_s);
        if (dangling && !plantedByAnotherUser)
            QCOMPARE(ui.causes(), QStringList{u"Der Name ist ein Verweis, der ins Leere zeigt"_s});
        QVERIFY(commands.CurrentFileName().isEmpty());
        // Covers the dangling rows too: the listing would show the missing target if the save had
        // created it through the link.
        QCOMPARE(tree(dir.path()), before);
        QVERIFY(QFileInfo(link).isSymLink());
        if (!dangling)
            QCOMPARE(fileBytes(victim), mapBytes(wallBoard()));
    }

    // The steps a save takes, and what the folder shows meanwhile: on the unnamed path the map
    // being written is under no name at all.
    void stepsOfASave_data()
    {
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<bool>("overExisting");
        QTest::addColumn<QList<FileStep>>("steps");
        using enum FileStep;
        // Linking gives the finished file its final name in one go, so this is the one row without
        // a rename.
        QTest::newRow("unnamed file, a new map") << WriterPath::Unnamed << false
                                                 << QList{OpenFolder, CreateUnnamed, Write, Sync, Link, Close, SyncFolder};
        // A link cannot take a name that exists, so over an old map a rename has to follow it to
        // do the replacing.
        QTest::newRow("unnamed file, over a map")
            << WriterPath::Unnamed << true << QList{OpenFolder, CreateUnnamed, Write, Sync, Link, Close, Rename, SyncFolder};
        // CreateUnnamed is in the list because the writer tries it first. The hook refuses it, and
        // Create is the step that follows from that.
        QTest::newRow("named temporary file, a new map")
            << WriterPath::NamedTemporary << false << QList{OpenFolder, CreateUnnamed, Create, Write, Sync, Close, Rename, SyncFolder};
        QTest::newRow("named temporary file, over a map")
            << WriterPath::NamedTemporary << true << QList{OpenFolder, CreateUnnamed, Create, Write, Sync, Close, Rename, SyncFolder};
    }
    void stepsOfASave()
    {
        QFETCH(WriterPath, path);
        QFETCH(bool, overExisting);
        QFETCH(QList<FileStep>, steps);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        if (overExisting)
            QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        const QStringList before = tree(dir.path());
        QList<FileStep> taken;
        QStringList whileWriting;
        {
            const InjectedFault watch(onPath(path, [&](FileStep step) {
                taken << step;
                // The listing is taken when the step is about to run. The write and the sync each
                // add one, so the list holds two snapshots in a row.
                if (step == FileStep::Write || step == FileStep::Sync)
                    whileWriting << tree(dir.path());
                return 0;
            }));
            // An empty optional means the save succeeded; a failure would be returned in it.
            QCOMPARE(replaceFileAtomically(name, WriteMap(variedBoard())).has_value(), false);
        }
        QCOMPARE(stepNames(taken), stepNames(steps));
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
        if (path == WriterPath::Unnamed) {
            // Each snapshot has to equal the folder before the save. With an old map present the
            // list is karte.txt twice, and for a new map it is empty.
            QCOMPARE(whileWriting, before + before);
        } else {
            // The fallback's temporary name, at the write and at the sync.
            QCOMPARE(whileWriting.size(), before.size() * 2 + 2);
            QCOMPARE(whileWriting.filter(QRegularExpression(u"^\\.irrgarten-[0-9a-f]{6}\\.tmp$"_s)).size(), 2);
        }
    }

    // Set-id and sticky bits are part of the mode a replaced map keeps.
    void saveKeepsTheWholeMode_data()
    {
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<int>("mode");
        for (const auto& [path, pathName] : writerPaths())
            for (const int mode : {02640, 04750, 01644})
                QTest::addRow("%s, %o", pathName, mode) << path << mode;
    }
    void saveKeepsTheWholeMode()
    {
        QFETCH(WriterPath, path);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        QVERIFY(::chmod(QFile::encodeName(name).constData(), mode_t(mode)) == 0);
        // Makes sure the file system took the special bits at all. Without this a mode refused at
        // the start would look like one lost by the save.
        QCOMPARE(int(statOf(name).st_mode & 07777), mode);
        {
            const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
            QVERIFY(!replaceFileAtomically(name, WriteMap(variedBoard())));
        }
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        // Compared as octal text, so a failure shows the modes in the form they are written in.
        QCOMPARE(QString::number(statOf(name).st_mode & 07777, 8), QString::number(mode, 8));
    }

    // A name that was free when the save began is taken only while it is still free: a file
    // put there meanwhile stays, and the file system's refusal of RENAME_NOREPLACE (NFS,
    // older FUSE) is met with link and unlink.
    void saveToAFreeName_data()
    {
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<int>("renameError"); // what the rename that must not replace answers
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::addRow("unnamed file, taken meanwhile") << WriterPath::Unnamed << 0 << true;
        // 0 leaves the answer to the real rename, while EINVAL and ENOSYS are how a file system or
        // kernel says it does not know the flag. With both states of the name that makes six rows
        // on the named path.
        for (const int error : {0, EINVAL, ENOSYS})
            for (const bool taken : {false, true})
                QTest::addRow("named temporary file, rename answers %s, %s", error ? strerrorname_np(error) : "as usual",
                              taken ? "taken meanwhile" : "still free")
                    << WriterPath::NamedTemporary << error << taken;
    }
    void saveToAFreeName()
    {
        QFETCH(WriterPath, path);
        QFETCH(int, renameError);
        QFETCH(bool, takenMeanwhile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"neu.txt"_s);
        const QByteArray intruder = "die Karte eines anderen\r\n";
        QList<FileStep> taken;
        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(name);
        {
            const InjectedFault race(onPath(path, [&](FileStep step) {
                taken << step;
                // The step that gives a new map its final name is the link on the unnamed path and
                // the rename on the other. The foreign file is put there just before it, as late
                // as a hook can do so.
                const bool naming = path == WriterPath::Unnamed ? step == FileStep::Link : step == FileStep::Rename;
                if (naming && takenMeanwhile)
                    writeBytes(name, intruder);
                // A refusal of the rename sends the writer on to its link, which meets the foreign
                // file as well. The result is the same whichever of the two calls finds the name
                // taken.
                return step == FileStep::Rename ? renameError : 0;
            }));
            commands.save(variedBoard());
        }
        if (takenMeanwhile) {
            QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s, u"error: Datei "_s + name + u" kann nicht erstellt werden"_s}));
            QCOMPARE(ui.causes(), QStringList{u"Die Datei gibt es schon (EEXIST)"_s});
            QCOMPARE(fileBytes(name), intruder);
            QVERIFY(commands.CurrentFileName().isEmpty());
        } else {
            QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
            QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
            QCOMPARE(commands.CurrentFileName(), name);
        }
        QCOMPARE(tree(dir.path()), QStringList{u"neu.txt"_s});
        // The named path uses a link only after the rename was refused. This confirms that the
        // fallback was really taken in the rows that test it, and not in the others.
        QCOMPARE(taken.contains(FileStep::Link), path == WriterPath::Unnamed || renameError != 0);
    }

    // Two processes create the same new name at once, as two runs of "generate" without
    // --force do: one gets it, the other is told the name is taken, never both succeed.
    void twoWritersRaceForAFreeName_data() { addPathColumn(); }
    void twoWritersRaceForAFreeName()
    {
        QFETCH(WriterPath, path);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string bytes[] = {WriteMap(wallBoard()), WriteMap(variedBoard())};
        for (int round = 0; round < 25; ++round) {
            const QString name = dir.filePath(u"neu-%1.map"_s.arg(round));
            const std::string target = QFile::encodeName(name).toStdString();
            int start[2];
            // The pipe serves as a starting signal. The children wait in read, which returns once
            // the last write end is closed; no byte is ever sent.
            QVERIFY(::pipe(start) == 0);
            pid_t children[2];
            for (int i = 0; i < 2; ++i) {
                children[i] = ::fork();
                QVERIFY(children[i] >= 0);
                if (children[i] == 0) {
                    // Set directly in the child, whose copy of the hook is its own after the fork.
                    // The parent's hook stays as it was, and nothing has to be cleared before
                    // _exit.
                    setFileFaultForTesting(onPath(path, [](FileStep) { return 0; }));
                    char go;
                    ::close(start[1]);
                    (void)::read(start[0], &go, 1);
                    ::_exit(int(replaceFile(target, bytes[i], IfExists::Refuse).outcome));
                }
            }
            ::close(start[0]);
            ::close(start[1]); // both start now
            int outcomes[2];
            for (int i = 0; i < 2; ++i) {
                int status = 0;
                // Both children are waited for before the file is read, so no writer is still at
                // work when the outcomes and bytes are compared.
                QCOMPARE(::waitpid(children[i], &status, 0), children[i]);
                QVERIFY(WIFEXITED(status));
                outcomes[i] = WEXITSTATUS(status);
            }
            const int ok = int(WriteOutcome::Ok);
            const int exists = int(WriteOutcome::Exists);
            QVERIFY2((outcomes[0] == ok && outcomes[1] == exists) || (outcomes[0] == exists && outcomes[1] == ok),
                     qPrintable(u"round %1: outcomes %2 and %3"_s.arg(round).arg(outcomes[0]).arg(outcomes[1])));
            // The file must hold the map of the process that was told it succeeded. One Ok and one
            // Exists would not be enough if the loser's bytes had ended up under the name.
            QCOMPARE(fileBytes(name).toStdString(), bytes[outcomes[0] == ok ? 0 : 1]);
        }
        // One file for each of the 25 rounds, and no temporary file left by a losing writer.
        QCOMPARE(tree(dir.path()).size(), 25);
    }

    // cp, shell redirection and QSaveFile refuse to replace a file the user may not write;
    // so does Save, though the folder would let it.
    void saveRefusesAFileTheUserMayNotWrite_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 0444: refused") << 0444;
        QTest::newRow("mode 0644: saved") << 0644;
    }
    void saveRefusesAFileTheUserMayNotWrite()
    {
        QFETCH(int, mode);
        if (::geteuid() != 0)
            QSKIP("acting as another user (uid 65534) needs root; run as root for this check");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"nobody"_s);
        const QString name = folder + u"/karte.txt"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        // The other user gets the folder as well as the file. It could then create and rename
        // files there, so only the file's own mode can explain a refusal.
        for (const QString& path : {folder, name})
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        // QTemporaryDir makes its folder accessible to the owner alone. Without this the other
        // user could not reach the file, and both rows would fail for a reason that has nothing to
        // do with its mode.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(name).constData(), mode_t(mode)) == 0);

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
        {
            // In its own block, so the process is root again before it reads the results and
            // cleans up.
            const EffectiveUser nobody(65534);
            QVERIFY(nobody.active());
            commands.save(variedBoard());
        }
        if (mode == 0444) {
            QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s, ScriptedUi::questionEntry(name),
                                                u"error: Datei "_s + name + u" kann nicht erstellt werden"_s}));
            QCOMPARE(ui.causes(), QStringList{u"Keine Berechtigung (EACCES)"_s});
            QCOMPARE(fileBytes(name), mapBytes(wallBoard()));
        } else {
            QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s, ScriptedUi::questionEntry(name)}));
            QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        }
        QCOMPARE(tree(folder), QStringList{u"karte.txt"_s});
    }

    // A replaced map keeps its POSIX ACL and user extended attributes; the group bits of its
    // mode, which are the ACL's mask, give the owning group no more than its entry did.
    void saveKeepsAclAndUserAttributes_data() { addPathColumn(); }
    void saveKeepsAclAndUserAttributes()
    {
        QFETCH(WriterPath, path);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        const QByteArray file = QFile::encodeName(name);
        // The owning group may only read, the user 65534 may read and write, and the mask allows
        // both. The mask is wider than the group's entry, so the two cannot be confused in the
        // result.
        const acl_t acl = ::acl_from_text("u::rw-,g::r--,u:65534:rw-,m::rw-,o::---");
        QVERIFY(acl);
        const int set = ::acl_set_file(file.constData(), ACL_TYPE_ACCESS, acl);
        ::acl_free(acl);
        if (set != 0)
            QSKIP("this file system takes no POSIX ACL");
        const QByteArray note = "Ebene 3";
        if (::setxattr(file.constData(), "user.irrgarten.notiz", note.constData(), std::size_t(note.size()), 0) != 0)
            QSKIP("this file system takes no user extended attributes");
        // Read back from the file and not taken from the text above, so the comparison uses the
        // same long form on both sides.
        const QByteArray aclBefore = aclText(name);

        {
            const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
            QVERIFY(!replaceFileAtomically(name, WriteMap(variedBoard())));
        }
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        QCOMPARE(aclText(name), aclBefore);
        QVERIFY(aclBefore.contains("group::r--"));
        // With an ACL the group digit of the mode shows the mask: rw- for the owner is 6, rw- for
        // the mask is 6 and --- for others is 0. A writer that took this 6 for the group's own
        // right would fail the check for group::r-- above.
        QCOMPARE(statOf(name).st_mode & 0777, mode_t(0660));
        char value[64] = {};
        // The attribute is stored without a terminating NUL, so "Ebene 3" has a length of 7. The
        // zeroed buffer supplies the terminator needed by the next comparison.
        QCOMPARE(::getxattr(file.constData(), "user.irrgarten.notiz", value, sizeof value), ssize_t(note.size()));
        QCOMPARE(QByteArray(value), note);
    }

    void folderAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // The folder of a file directly below the root must stay "/". Simply cutting the path
        // before its last slash would leave an empty string.
        QTest::newRow("directly in /") << u"/x"_s << u"/"_s << u"x"_s;
        QTest::newRow("in the current folder") << u"x"_s << u"."_s << u"x"_s;
        QTest::newRow("in a relative folder") << u"a/b"_s << u"a"_s << u"b"_s;
        QTest::newRow("deeper") << u"/a/b/c"_s << u"/a/b"_s << u"c"_s;
        // Nothing follows the last slash, so the name is empty. The function does not treat the
        // last folder as a name.
        QTest::newRow("a trailing slash") << u"a/"_s << u"a"_s << QString();
    }
    void folderAndName()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        const auto [gotFolder, gotName] = splitFolderAndName(path.toStdString());
        QCOMPARE(QString::fromStdString(gotFolder), folder);
        QCOMPARE(QString::fromStdString(gotName), name);
    }

    // A file put at the name after the save found the old one is not replaced.
    void saveRefusesAFileSwappedInMeanwhile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        const QString other = dir.filePath(u"andere.txt"_s);
        const QByteArray swapped = "eine andere Datei\r\n";
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        QVERIFY(writeBytes(other, swapped));
        {
            const InjectedFault swap([&](FileStep step) {
                // Opening the folder is the first step a save reports. The rename puts a different
                // file at the name in one move, so the name is never free and only the file's
                // identity gives the swap away.
                if (step == FileStep::OpenFolder)
                    ::rename(QFile::encodeName(other).constData(), QFile::encodeName(name).constData());
                return 0;
            });
            const std::optional<SaveFailure> failure = replaceFileAtomically(name, WriteMap(variedBoard()));
            QVERIFY(failure);
            QCOMPARE(failure->line(), u"Datei "_s + name + u" kann nicht erstellt werden. "
                                      u"Unter dem Namen liegt inzwischen eine andere Datei."_s);
        }
        QCOMPARE(fileBytes(name), swapped);
        // The other file was moved onto the name, so one entry is left. A temporary file from the
        // refused save would be a second.
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
    }

    // A file that grows past the limit while it is read is refused, not read cut short.
    void openRefusesAFileGrowingPastTheLimit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"waechst.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(variedBoard())));
        ScriptedUi ui;
        FileCommands commands(ui);
        Grid grid = wallBoard();
        ui.openAnswers.push_back(name);
        {
            bool grown = false;
            const InjectedFault grow([&](FileStep step) {
                // The file has 21,675 bytes when it is opened and grows at the first read, so a
                // size taken earlier would still look fine. The flag keeps later reads from
                // resizing it again.
                if (step == FileStep::Read && !grown)
                    grown = QFile::resize(name, FileCommands::kMaxOpenBytes + 4096);
                return 0;
            });
            QVERIFY(!commands.open(grid));
            // Confirms that the hook ran and the resize worked; otherwise the refusal would have
            // some other cause.
            QVERIFY(grown);
        }
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"error: Text überschreitet Memo-Kapazität"_s}));
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
    }

    // The cause follows the message, in German, with the name a search finds.
    void causeOfAFailure_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOSPC") << ENOSPC << u"Kein Platz mehr auf dem Datenträger (ENOSPC)"_s;
        QTest::newRow("EDQUOT") << EDQUOT << u"Das Kontingent (Quota) ist erschöpft (EDQUOT)"_s;
        QTest::newRow("EIO") << EIO << u"Ein- oder Ausgabefehler des Datenträgers (EIO)"_s;
        QTest::newRow("EEXIST") << EEXIST << u"Die Datei gibt es schon (EEXIST)"_s;
        QTest::newRow("EROFS") << EROFS << u"Das Dateisystem ist nur lesbar eingehängt (EROFS)"_s;
        QTest::newRow("EACCES") << EACCES << u"Keine Berechtigung (EACCES)"_s;
        QTest::newRow("EFBIG") << EFBIG << u"Die Datei wäre größer als erlaubt (EFBIG)"_s;
        // An error without its own text falls back to its number and name. EXFULL is 54 in Linux's
        // generic errno table.
        QTest::newRow("an errno without a text of its own") << EXFULL << u"Systemfehler 54 (EXFULL)"_s;
    }
    void causeOfAFailure()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(causeText(error), text);
    }

    void openRace_data()
    {
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<bool>("becomesAPipe"); // else the read would block (EAGAIN)
        QTest::newRow("the file becomes a named pipe just before it is opened") << FileStep::Open << true;
        QTest::newRow("a read that would block, as on /proc/kmsg") << FileStep::Read << false;
    }
    void openRace()
    {
        QFETCH(FileStep, step);
        QFETCH(bool, becomesAPipe);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(variedBoard())));

        ScriptedUi ui;
        FileCommands commands(ui);
        Grid grid = wallBoard();
        ui.openAnswers.push_back(name);
        {
            // The name is swapped after any check of it could have been made; the hook asks
            // for no error, so the open itself goes ahead on the pipe.
            const InjectedFault fault([&](FileStep now) {
                // Steps other than the chosen one go ahead unchanged. In the pipe row the swap
                // happens at Open, in the other row the read itself is answered with EAGAIN.
                if (now != step)
                    return 0;
                if (!becomesAPipe)
                    return EAGAIN;
                QFile::remove(name);
                ::mkfifo(QFile::encodeName(name).constData(), 0600);
                return 0;
            });
            // Returning at all is part of the check: waiting for a writer on the pipe, or retrying
            // the read without end, would hang the test.
            QVERIFY(!commands.open(grid));
        }
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"error: Datei "_s + name + u" kann nicht geöffnet werden"_s}));
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
        if (becomesAPipe)
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
    }

    void killDuringSave()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        const QByteArray maps[] = {mapBytes(wallBoard()), mapBytes(variedBoard())};
        QVERIFY(writeBytes(name, maps[0]));
        const std::string path = QFile::encodeName(name).toStdString();
        const std::string bytes[] = {maps[0].toStdString(), maps[1].toStdString()};
        // The fixed seed repeats the delays, but not the point at which a kill arrives, since that
        // depends on the machine. Many rounds make up for this.
        std::mt19937 random(7);
        int leftovers = 0;
        for (int round = 0; round < 200; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Saves for ever, alternating the two maps, until it is killed.
                for (unsigned i = 0;; ++i)
                    replaceFile(path, bytes[i % 2]);
            }
            ::usleep(useconds_t(200 + random() % 3000));
            ::kill(child, SIGKILL);
            // The child must be gone before the folder is looked at. Until waitpid returns it
            // could still be writing, and the file and the listing might belong to different
            // moments.
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QByteArray now = fileBytes(name);
            // The file has to be one of the two maps in full. A mixture, a shortened file or an
            // empty one would mean the target was written in place.
            QVERIFY2(now == maps[0] || now == maps[1], qPrintable(u"round %1: a partial map"_s.arg(round)));
            for (const QString& entry : tree(dir.path())) {
                if (entry == u"karte.txt"_s)
                    continue;
                // The one leftover a kill can cause says what it is and is never the map's name.
                QVERIFY2(QRegularExpression(u"^\\.irrgarten-[0-9a-f]{6}\\.tmp$"_s).match(entry).hasMatch(),
                         qPrintable(entry));
                // Removed so that the next round starts with a clean folder and a leftover is
                // counted once.
                QVERIFY(QFile::remove(dir.filePath(entry)));
                ++leftovers;
            }
        }
        // Only reported and not checked, because how many kills fall between creating and renaming
        // a temporary file varies from run to run.
        qInfo("%d of 200 kills left a temporary file", leftovers);
    }

private:
    /// The one column of a test that runs on both of the writer's paths.
    static void addPathColumn()
    {
        // Tests that use this fetch the column as "path". Their rows carry the names of the two
        // ways, so a failure tells which one broke.
        QTest::addColumn<WriterPath>("path");
        for (const auto& [path, pathName] : writerPaths())
            QTest::newRow(pathName) << path;
    }

    /// Sets up what the open tables name; empty when that failed.
    static QString prepareOpenSource(const QTemporaryDir& dir, OpenSource source)
    {
        const QString name = dir.filePath(u"karte.txt"_s);
        const QByteArray map = mapBytes(variedBoard());
        switch (source) {
        case OpenSource::Missing:
            return name;
        case OpenSource::Folder:
            return QDir().mkpath(name) ? name : QString();
        case OpenSource::ParentIsAFile:
            // The file is made under the usual name, and the path returned then goes through it as
            // if it were a folder.
            return writeBytes(name, map) ? name + u"/karte.txt"_s : QString();
        case OpenSource::MissingFolder:
            return dir.filePath(u"fehlt/karte.txt"_s);
        case OpenSource::Device:
            return u"/dev/zero"_s;
        case OpenSource::NamedPipe:
            return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0 ? name : QString();
        case OpenSource::OneByteOverTheLimit:
        case OpenSource::ExactlyTheLimit: {
            // Sparse: the map up front, zeros after it, almost nothing on disk.
            const qint64 size = source == OpenSource::OneByteOverTheLimit ? 16777217 : 16777216;
            QFile file(name);
            // The resize goes past the end of the map, and the gap reads as zero bytes. The chain
            // stops at the first failure, so a half-made file is not passed on as a valid source.
            const bool made = file.open(QIODevice::WriteOnly) && file.write(map) == map.size()
                && file.resize(size) && file.size() == size;
            return made ? name : QString();
        }
        case OpenSource::EmptyFile:
            return writeBytes(name, {}) ? name : QString();
        case OpenSource::Map:
            return writeBytes(name, map) ? name : QString();
        }
        // Reached only by a value outside the enum. The empty name makes the calling test fail at
        // its first check.
        return {};
    }
};

// Uses a QCoreApplication, so the tests run without a display. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFileCommands)
#include "test_filecommands.moc"
