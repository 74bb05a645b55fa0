// Save and Save as: the names they remember, the overwrite question, and what a replaced file
// keeps (owner, mode, ACL, attributes, links), on both of the writer's paths.
#include "FileCommandCases.h"
#include "FileCommands.h"
#include "Guards.h"
#include "MapText.h"
#include "SafeFile.h"
#include "ScriptedUi.h"
#include "TestBoards.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <optional>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace irrgarten;
using namespace irrgarten::testing;
using namespace Qt::StringLiterals;

// Some tests go through FileCommands, to see dialogs and the remembered name, and others call
// replaceFileAtomically directly, to see the failure it returns. The writer can build the new file
// without a name or under a temporary one; onPath picks the path for as long as the InjectedFault
// made from it lives. Tests that need files of another user run as root and use uid 65534, and are
// skipped otherwise.
class TestFileCommandsSave : public QObject {
    Q_OBJECT

private slots:
    void overwriteQuestionText()
    {
        // The name goes into the question as it is, with its blank and without quotation marks.
        const QString question = FileCommands::overwriteQuestion(u"/home/ich/Karte 1.txt"_s);
        QCOMPARE(question, u"Die Datei /home/ich/Karte 1.txt existiert bereits. Übershreiben?"_s);
        // The umlaut is one character U+00DC, not UTF-8 bytes read as Latin-1.
        QCOMPARE(question.count(QChar(0x00DC)), 1);
    }

    // The first save asks for a name and the second must not. The second also writes a different
    // board, so its content proves that the file was really replaced and not just left there.
    void saveRemembersTheName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(u"karte.txt"_s);
        ScriptedUi ui;
        FileCommands commands(ui);
        QVERIFY(commands.CurrentFileName().isEmpty());

        ui.saveAnswers.push_back(target);
        commands.save(Grid{});
        // The log has no overwrite question, since the name was free.
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QCOMPARE(commands.CurrentFileName(), target);
        // Spelled out rather than taken from WriteMap, so the writer is checked too.
        QByteArray zeroLines;
        for (int i = 0; i < kCellCount; ++i)
            zeroLines += "0\r\n";
        // 7,225 cells at three bytes each, a digit, CR and LF, make 21,675 bytes. The last line
        // ends in a break too.
        QCOMPARE(zeroLines.size(), 21675);
        QCOMPARE(fileBytes(target), zeroLines);

        // The second Save writes the same file silently, though it exists now.
        const Grid varied = variedBoard();
        commands.save(varied);
        QCOMPARE(ui.takeLog(), QStringList{});
        QCOMPARE(commands.CurrentFileName(), target);
        const QByteArray written = fileBytes(target);
        QCOMPARE(written.size(), 21675);
        // The first four cells of the varied board are 0, 3, 2 and 1, at three bytes each.
        // Spelling them out checks the order of the cells and the digits without the help of
        // mapBytes.
        QCOMPARE(written.left(12), QByteArray("0\r\n3\r\n2\r\n1\r\n"));
        QCOMPARE(written, mapBytes(varied));
        // The listing also shows whether a temporary file was left beside the map.
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
    }

    // Cancelling Save as drops the remembered name but must not touch the file it belonged to. The
    // following save therefore has to ask again and may not fall back to a.txt.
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
        // Save as brings up its dialog although a name is remembered. The board differs from the
        // one in a.txt, so a write to the old file would be noticed.
        commands.saveAs(variedBoard());
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QVERIFY(commands.CurrentFileName().isEmpty());
        QCOMPARE(fileBytes(first), mapBytes(Grid{}));

        // With the name forgotten, Save asks again and remembers the new choice.
        ui.saveAnswers.push_back(second);
        commands.save(variedBoard());
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        QCOMPARE(commands.CurrentFileName(), second);
        QCOMPARE(fileBytes(second), mapBytes(variedBoard()));
        QCOMPARE(fileBytes(first), mapBytes(Grid{}));
    }

    // The saveAs rows first save to another file, so that a name is already remembered when the
    // question comes. This shows that a Nein forgets that older name too, and that neither answer
    // changes the older file.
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
        const QByteArray old = "alte Karte\r\n";
        // The old content is not a map, so it cannot be confused with any board a save writes.
        QVERIFY(writeBytes(target, old));
        ScriptedUi ui;
        FileCommands commands(ui);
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
        // The order counts: first the dialog gives the name, then the question is asked for it.
        const QStringList expectedLog{
            u"save dialog"_s,
            ScriptedUi::questionEntry(target),
        };
        QCOMPARE(ui.takeLog(), expectedLog);

        if (yes) {
            QCOMPARE(fileBytes(target), mapBytes(varied));
            QCOMPARE(commands.CurrentFileName(), target);
        } else {
            QCOMPARE(fileBytes(target), old);
            QVERIFY(commands.CurrentFileName().isEmpty());
            // Nothing remembered, so the next Save asks for a name again.
            commands.save(varied);
            QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        }
        if (saveAs)
            QCOMPARE(fileBytes(elsewhere), mapBytes(Grid{}));
        // One file for a plain save, and elsewhere.txt as the second after Save as. A temporary
        // file left behind would raise the count.
        QCOMPARE(tree(dir.path()).size(), saveAs ? 2 : 1);
    }

    // A save puts a new file in the place of the old one, so owner, group and mode have to be
    // carried over on purpose. Two saves are made in a row, because the second replaces a file
    // that the writer itself has made.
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
        // For an ordinary user this sets the owner and group the process already has, which is
        // allowed and changes nothing that matters here.
        QVERIFY(::chown(path.constData(), owner, group) == 0);
        QVERIFY(::chmod(path.constData(), 0640) == 0);

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
        commands.save(variedBoard());
        commands.save(Grid{});
        // Two entries, the dialog and the question, both from the first save; the second is
        // silent.
        QCOMPARE(ui.takeLog().size(), 2);
        QCOMPARE(fileBytes(name), mapBytes(Grid{}));
        const struct stat info = statOf(name);
        QCOMPARE(info.st_uid, owner);
        QCOMPARE(info.st_gid, group);
        // The mask 07777 cuts off the file type, which st_mode carries in its upper bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        // The skip comes after the checks, so they have run for an ordinary user as well. It only
        // marks the result as incomplete.
        if (!root)
            QSKIP("owner kept only as far as an ordinary user may set it; run as root for the whole check");
    }

    // A row gives either the length of the name or that of the whole path, and leaves the other at
    // 0.
    void longNames_data()
    {
        QTest::addColumn<int>("depth"); // folders of 200 bytes below the test folder
        QTest::addColumn<int>("nameBytes"); // 0: as long as makes the whole path pathBytes
        QTest::addColumn<int>("pathBytes");
        QTest::addColumn<bool>("fits");
        // Linux file systems commonly allow 255 bytes in one name. The rows just below that limit
        // also catch a temporary name made by lengthening the map's own name, which would no
        // longer fit.
        QTest::newRow("a name of 249 bytes") << 0 << 249 << 0 << true;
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
        // Each round adds a slash and 200 letters, so 20 rounds add 4,020 bytes to the temporary
        // folder's path.
        for (int i = 0; i < depth; ++i)
            folder += u'/' + QString(200, u'o');
        QVERIFY(QDir().mkpath(folder));
        // The name takes what the folder and one slash leave over. With a temporary folder of 24
        // bytes the whole folder is 4,044 bytes long, and a path of 4,095 leaves 50 for the name.
        if (nameBytes == 0)
            nameBytes = pathBytes - int(QFile::encodeName(folder).size()) - 1;
        // Five bytes is the shortest name that can be built below, one letter and ".txt", and 255
        // the longest that fits. A temporary folder with a long path can leave too little, and
        // then the row could not test what its title says.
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
            // A save that fails on the name must not leave a temporary file either.
            QVERIFY(tree(folder).isEmpty());
            return;
        }
        // Saved again and again, each time over the last one.
        for (const Grid& board : {Grid{}, wallBoard(), variedBoard()}) {
            // The name is remembered from the first save, so these saves replace the file without
            // a dialog. Each board is different from the one before, so a save that did nothing
            // would be caught.
            commands.save(board);
            QCOMPARE(fileBytes(name), mapBytes(board));
        }
        QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
        // Hidden files are listed as well, because the writer's temporary names begin with a dot.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // The rows are the two writer paths, so the test below runs once on each.
    void saveThroughALink_data() { addPathColumn(); }
    // Saving to a name that is a symbolic link must replace the file the link leads to and keep
    // the link. A rename over the link itself would turn it into an ordinary file and leave the
    // real map unchanged.
    void saveThroughALink()
    {
        QFETCH(WriterPath, path);
        // The hook asks for no error; it is here just to choose the path. The object has to
        // outlive both saves, or the second might take the other path.
        const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(u"echt"_s)));
        const QString real = dir.filePath(u"echt/karte.txt"_s);
        const QString link = dir.filePath(u"verweis.txt"_s);
        QVERIFY(writeBytes(real, mapBytes(wallBoard())));
        // The target is relative to the folder of the link, so the writer has to resolve it from
        // there and not from the current folder.
        QVERIFY(QFile::link(u"echt/karte.txt"_s, link));

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(link);
        ui.overwriteAnswers.push_back(true);
        commands.save(variedBoard());
        commands.save(Grid{});
        // The question names the link, as the user chose it, and not the file behind it. The same
        // goes for the remembered name.
        QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s,
                                            ScriptedUi::questionEntry(link)}));
        QCOMPARE(commands.CurrentFileName(), link);
        QCOMPARE(fileBytes(real), mapBytes(Grid{}));
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        // Both folders are covered, so a temporary file beside the link or beside the real map
        // would show.
        QCOMPARE(tree(dir.path()), (QStringList{u"echt"_s, u"echt/karte.txt"_s, u"verweis.txt"_s}));
    }

    // There are four rows for each writer path: two kinds of broken link made by the user, and two
    // links made by somebody else. The first row of each group has both flags false, which stands
    // for the loop.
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
        // The setting is changed only for the rows that need it and only after root is certain,
        // hence the optional. It stays in place until the test function ends.
        std::optional<ProtectedSymlinks> protection;
        if (plantedByAnotherUser) {
            if (::geteuid() != 0)
                QSKIP("planting another user's link needs root");
            protection.emplace();
            if (!protection->active())
                QSKIP("cannot set fs.protected_symlinks = 1 here");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString sticky = dir.filePath(u"tmp"_s);
        QVERIFY(QDir().mkpath(sticky));
        // The folder is open to everyone and sticky, like /tmp. With fs.protected_symlinks on,
        // Linux follows a link in such a folder only if the link belongs to whoever follows it or
        // to the owner of the folder.
        QVERIFY(::chmod(QFile::encodeName(sticky).constData(), 01777) == 0);
        const QString victim = dir.filePath(u"opfer.txt"_s);
        const QString link = sticky + u"/karte.txt"_s;
        if (!dangling)
            QVERIFY(writeBytes(victim, mapBytes(wallBoard())));
        if (plantedByAnotherUser || dangling) {
            QVERIFY(QFile::link(victim, link));
            // The l in lchown matters: chown would follow the link and give away the map instead,
            // or fail where the link leads nowhere.
            if (plantedByAnotherUser)
                QVERIFY(::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0);
        } else {
            // The two links point at each other, karte.txt to karte2.txt and back, so following
            // them never arrives at a file.
            QVERIFY(QFile::link(u"karte2.txt"_s, link));
            QVERIFY(QFile::link(u"karte.txt"_s, sticky + u"/karte2.txt"_s));
        }
        const QStringList before = tree(dir.path());

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(link);
        // A Ja is queued in case the question comes up. Whether it does is not part of this test,
        // which is why only the last log entry is compared.
        ui.overwriteAnswers.push_back(true);
        commands.save(variedBoard());
        const QStringList log = ui.takeLog();
        QCOMPARE(log.last(), u"error: Datei "_s + link + u" kann nicht erstellt werden"_s);
        // The cause is checked for the user's own dangling link alone; the other rows fix just the
        // message.
        if (dangling && !plantedByAnotherUser)
            QCOMPARE(ui.causes(), QStringList{u"Der Name ist ein Verweis, der ins Leere zeigt"_s});
        QVERIFY(commands.CurrentFileName().isEmpty());
        // No new file may appear, neither at the target of a dangling link nor as a temporary one,
        // and the links themselves have to stay.
        QCOMPARE(tree(dir.path()), before);
        QVERIFY(QFileInfo(link).isSymLink());
        // The map behind another user's link must not be changed through it. In the loop row no
        // link leads to this file, so the check holds there anyway.
        if (!dangling)
            QCOMPARE(fileBytes(victim), mapBytes(wallBoard()));
    }

    // The steps a save takes, and what the folder shows meanwhile: on the unnamed path the map
    // being written is under no name at all.
    void stepsOfASave_data()
    {
        // The lists are exact, so a step added to, removed from or moved within the writer has to
        // be entered here too. Ownership takes no step in these rows, because the old file already
        // belongs to the saver.
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<bool>("overExisting");
        QTest::addColumn<QList<FileStep>>("steps");
        using enum FileStep;
        // With a free name the finished file is linked straight to it. Link fails on a name that
        // exists, so this one step both publishes the map and guards against replacing another.
        QTest::newRow("unnamed file, a new map") << WriterPath::Unnamed << false
                                                 << QList{OpenFolder, CreateUnnamed, Write, Sync, Link, Close, SyncFolder};
        // A link cannot replace a file, so here the unnamed file first gets a temporary name and
        // is then renamed over the old map. Mode and ACL are settled after the write, as writing
        // can clear set-id bits, and before the sync and the rename, so the map appears under its
        // name with its final rights.
        QTest::newRow("unnamed file, over a map")
            << WriterPath::Unnamed << true
            << QList{OpenFolder, CreateUnnamed, Write, Chmod, ReadAcl, Sync, Link, Close, Rename, SyncFolder};
        // CreateUnnamed is listed here as well: the writer tries it first and falls back to Create
        // when it is refused. There is no Link in this list, since the file has a name from the
        // start and only needs the rename.
        QTest::newRow("named temporary file, a new map")
            << WriterPath::NamedTemporary << false << QList{OpenFolder, CreateUnnamed, Create, Write, Sync, Close, Rename, SyncFolder};
        QTest::newRow("named temporary file, over a map")
            << WriterPath::NamedTemporary << true
            << QList{OpenFolder, CreateUnnamed, Create, Write, Chmod, ReadAcl, Sync, Close, Rename, SyncFolder};
    }
    void stepsOfASave()
    {
        QFETCH(WriterPath, path);
        QFETCH(bool, overExisting);
        QFETCH(QList<FileStep>, steps);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        // A mode that the new file does not have already, so that it must be set.
        if (overExisting)
            QVERIFY(writeBytes(name, mapBytes(wallBoard())) && QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner));
        const QStringList before = tree(dir.path());
        QList<FileStep> taken;
        QStringList whileWriting;
        {
            // The hook only watches. It notes each step before answering 0, and looks into the
            // folder at the write and at the sync, the time in which an unfinished map could be
            // seen.
            const InjectedFault watch(onPath(path, [&](FileStep step) {
                taken << step;
                if (step == FileStep::Write || step == FileStep::Sync)
                    whileWriting << tree(dir.path());
                return 0;
            }));
            QCOMPARE(replaceFileAtomically(name, WriteMap(variedBoard())).has_value(), false);
        }
        // Comparing the names of the steps makes a failed comparison readable.
        QCOMPARE(stepNames(taken), stepNames(steps));
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
        if (path == WriterPath::Unnamed) {
            // There were two looks, and each must find the folder just as it was before the save.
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
        // The modes are octal, and each brings one special bit: 02640 set-group-id, 04750
        // set-user-id and 01644 sticky. A writer that copied no more than the lower nine bits
        // would lose them.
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
        // The kernel may drop a set-group-id bit without an error, for instance when the file's
        // group is not one of the caller's. This makes sure that the old file really has the mode
        // the row is about.
        QCOMPARE(int(statOf(name).st_mode & 07777), mode);
        {
            const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
            QVERIFY(!replaceFileAtomically(name, WriteMap(variedBoard())));
        }
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        // Both modes are compared as octal text, so a failure shows 2640 and not 1440.
        QCOMPARE(QString::number(statOf(name).st_mode & 07777, 8), QString::number(mode, 8));
    }

    // A name that was free when the save began is taken only while it is still free: a file
    // put there meanwhile stays, and the file system's refusal of RENAME_NOREPLACE (NFS,
    // older FUSE) is met with link and unlink.
    void saveToAFreeName_data()
    {
        // The unnamed path has a single row because link itself refuses a taken name and no rename
        // is involved. The named path is run with the rename working and with two errors that mean
        // it cannot promise not to replace, each with the name still free and with it taken: six
        // rows.
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<int>("renameError"); // what the rename that must not replace answers
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::addRow("unnamed file, taken meanwhile") << WriterPath::Unnamed << 0 << true;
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
        // No answer to an overwrite question is queued, as the name is still free when the dialog
        // returns it.
        ui.saveAnswers.push_back(name);
        {
            const InjectedFault race(onPath(path, [&](FileStep step) {
                taken << step;
                // The step that gives the map its name differs between the paths: Link for the
                // unnamed file, Rename for the temporary one. The other file is put there just
                // before that step, the latest moment at which it can still get in the way.
                const bool naming = path == WriterPath::Unnamed ? step == FileStep::Link : step == FileStep::Rename;
                if (naming && takenMeanwhile)
                    writeBytes(name, intruder);
                // The error is returned for a rename and not for the link that follows. With
                // EINVAL and a taken name, the rename is refused first and the link then meets the
                // other file, which gives EEXIST in every taken row.
                return step == FileStep::Rename ? renameError : 0;
            }));
            commands.save(variedBoard());
        }
        if (takenMeanwhile) {
            QCOMPARE(ui.takeLog(), (QStringList{u"save dialog"_s, u"error: Datei "_s + name + u" kann nicht erstellt werden"_s}));
            QCOMPARE(ui.causes(), QStringList{u"Die Datei gibt es schon (EEXIST)"_s});
            QCOMPARE(fileBytes(name), intruder);
            // A failed save must not leave its name remembered, or the next Save would go to the
            // other user's file without asking.
            QVERIFY(commands.CurrentFileName().isEmpty());
        } else {
            QCOMPARE(ui.takeLog(), QStringList{u"save dialog"_s});
            QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
            QCOMPARE(commands.CurrentFileName(), name);
        }
        // One file is left in both cases, either the saved map or the one that came in between;
        // the temporary file is gone.
        QCOMPARE(tree(dir.path()), QStringList{u"neu.txt"_s});
        // On the named path the link is only the way out after a refused rename. It must not be
        // used when the rename worked or when it failed because the name was taken.
        QCOMPARE(taken.contains(FileStep::Link), path == WriterPath::Unnamed || renameError != 0);
    }

    // exFAT and FAT through FUSE know neither RENAME_NOREPLACE (EINVAL) nor hard links (EPERM):
    // an empty file claims the free name and the map is renamed over it. Whoever took the name
    // first keeps it, and a failure takes the claim away again.
    void saveToAFreeNameWithoutHardLinks_data()
    {
        // The failing column says which step fails after the link was refused. A row with Open and
        // error 0 lets nothing more fail, since 0 is no error.
        QTest::addColumn<int>("linkError");
        QTest::addColumn<FileStep>("failing"); // and its error, after the link's refusal
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::addColumn<QString>("cause"); // empty: saved
        QTest::newRow("no hard links (EPERM): the name is claimed") << EPERM << FileStep::Open << 0 << false << QString();
        QTest::newRow("no hard links (EOPNOTSUPP)") << EOPNOTSUPP << FileStep::Open << 0 << false << QString();
        QTest::newRow("the name taken just before the claim")
            << EPERM << FileStep::Open << 0 << true << u"Die Datei gibt es schon (EEXIST)"_s;
        // The last three rows fail with EIO at different points: when claiming the name, when
        // renaming over the claim, and at the link itself. The last one must stop at once, because
        // EIO does not mean that hard links are unknown here.
        QTest::newRow("the claim fails") << EPERM << FileStep::Claim << EIO << false << causeText(EIO);
        QTest::newRow("the rename over the claim fails") << EPERM << FileStep::Rename << EIO << false << causeText(EIO);
        QTest::newRow("the link fails for another reason: no claim")
            << EIO << FileStep::Open << 0 << false << causeText(EIO);
    }
    void saveToAFreeNameWithoutHardLinks()
    {
        QFETCH(int, linkError);
        QFETCH(FileStep, failing);
        QFETCH(int, error);
        QFETCH(bool, takenMeanwhile);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"neu.txt"_s);
        const QByteArray intruder = "die Karte eines anderen\r\n";
        QList<FileStep> taken;
        std::optional<SaveFailure> failure;
        {
            const InjectedFault fat(onPath(WriterPath::NamedTemporary, [&](FileStep step) {
                taken << step;
                if (step == FileStep::Claim && takenMeanwhile)
                    writeBytes(name, intruder);
                // The step has been added to taken already, so a count of 1 means the first
                // rename. That one is refused with EINVAL and leads on to the link, while a second
                // rename goes on to the last line. Steps of the first row are therefore Rename
                // (EINVAL), Link (EPERM), Claim and Rename (0). This test has to stand before the
                // last line, or the row that fails at Rename would give EIO too early.
                if (step == FileStep::Rename && taken.count(FileStep::Rename) == 1)
                    return EINVAL;
                if (step == FileStep::Link)
                    return linkError;
                return step == failing ? error : 0;
            }));
            // The writer is called directly, since the test needs the failure's exists flag as
            // well as its cause.
            failure = replaceFileAtomically(name, WriteMap(variedBoard()), IfExists::Refuse);
        }
        QCOMPARE(failure ? failure->cause : QString(), cause);
        // A claim that was tried and failed counts too, because the hook records a step before it
        // answers. EIO from the link is the one case without a claim.
        const bool claimed = linkError != EIO;
        QCOMPARE(taken.contains(FileStep::Claim), claimed);
        // The exists flag is set for a taken name and for no other failure, so a caller can tell
        // this case from a failing disk.
        QCOMPARE(failure && failure->exists, takenMeanwhile);
        if (!failure)
            QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        // Neither the claim nor the temporary file stays behind; another's file does.
        QCOMPARE(tree(dir.path()), failure && !takenMeanwhile ? QStringList{} : QStringList{u"neu.txt"_s});
        if (takenMeanwhile)
            QCOMPARE(fileBytes(name), intruder);
    }

    // Told to refuse a taken name (generate without --force), the writer refuses whatever
    // stands at the name when it starts and writes nothing anywhere: a caller's own look
    // comes earlier, and another program may have saved there in between.
    void refusingWriterKeepsATakenName_data()
    {
        // The null string in the second row stands for an empty file, since it does not begin with
        // "-> " and gives no bytes.
        QTest::addColumn<QString>("taken"); // "-> TARGET": a link to TARGET, else the content
        QTest::newRow("a map") << QString::fromLatin1(mapBytes(wallBoard()));
        QTest::newRow("an empty file") << QString();
        QTest::newRow("a link to a map") << u"-> alt.txt"_s;
        // The name of a dangling link is taken as well. A check that follows links would report
        // that no file exists and miss it.
        QTest::newRow("a dangling link") << u"-> nirgends.txt"_s;
    }
    void refusingWriterKeepsATakenName()
    {
        QFETCH(QString, taken);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"neu.txt"_s);
        QVERIFY(writeBytes(dir.filePath(u"alt.txt"_s), mapBytes(wallBoard())));
        // The text after the three characters "-> " is the target, so "-> alt.txt" links to
        // alt.txt in the same folder.
        if (taken.startsWith(u"-> "_s))
            QVERIFY(QFile::link(taken.mid(3), name));
        else
            QVERIFY(writeBytes(name, taken.toLatin1()));
        const QStringList before = tree(dir.path());
        QList<FileStep> steps;
        std::optional<SaveFailure> failure;
        {
            // This hook is used without onPath, as the writer should not get far enough for the
            // paths to differ.
            const InjectedFault watch([&](FileStep step) {
                steps << step;
                return 0;
            });
            failure = replaceFileAtomically(name, WriteMap(variedBoard()), IfExists::Refuse);
        }
        QVERIFY(failure);
        QVERIFY(failure->exists);
        QCOMPARE(failure->line(), u"Datei "_s + name + u" kann nicht erstellt werden. Die Datei gibt es schon (EEXIST)."_s);
        // Not even the folder is opened, so the refusal comes before the first step of the save.
        QCOMPARE(stepNames(steps), QStringList());
        QCOMPARE(tree(dir.path()), before);
        QCOMPARE(fileBytes(dir.filePath(u"alt.txt"_s)), mapBytes(wallBoard()));
        if (!taken.startsWith(u"-> "_s))
            QCOMPARE(fileBytes(name), taken.toLatin1());
        else
            QCOMPARE(QFileInfo(name).symLinkTarget(), dir.filePath(taken.mid(3)));
    }

    // Where the file system keeps no modes (fusefat's fchmod answers ENOSYS) there is nothing
    // to keep; any other failure to keep the mode fails the save, and so does an ACL that
    // cannot be read, rather than a map saved with more access than the old one gave.
    void saveKeepsWhatTheFileSystemKeeps_data()
    {
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("saved");
        // Each path gets five rows. Two errors at Chmod mean that modes are unknown here and the
        // save goes on; EIO at the same step fails it, and so does either error while reading the
        // ACL.
        for (const auto& [path, pathName] : writerPaths()) {
            QTest::addRow("%s, no modes (ENOSYS)", pathName) << path << FileStep::Chmod << ENOSYS << true;
            QTest::addRow("%s, no modes (EOPNOTSUPP)", pathName) << path << FileStep::Chmod << EOPNOTSUPP << true;
            QTest::addRow("%s, the mode cannot be set (EIO)", pathName) << path << FileStep::Chmod << EIO << false;
            QTest::addRow("%s, the ACL cannot be read (EIO)", pathName) << path << FileStep::ReadAcl << EIO << false;
            QTest::addRow("%s, the ACL cannot be read (ENOMEM)", pathName) << path << FileStep::ReadAcl << ENOMEM << false;
        }
    }
    void saveKeepsWhatTheFileSystemKeeps()
    {
        QFETCH(WriterPath, path);
        QFETCH(FileStep, step);
        QFETCH(int, error);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        // A mode that the new file does not have already, so that it must be set.
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner));
        std::optional<SaveFailure> failure;
        {
            // The error is given whenever the step comes up, so trying the step again would not
            // help the writer.
            const InjectedFault fault(onPath(path, [=](FileStep now) { return now == step ? error : 0; }));
            failure = replaceFileAtomically(name, WriteMap(variedBoard()));
        }
        QCOMPARE(failure.has_value(), !saved);
        // After a failure the old map must be complete. This works because mode and ACL are
        // handled on the new file, before it takes the place of the old one.
        QCOMPARE(fileBytes(name), mapBytes(saved ? variedBoard() : wallBoard()));
        // The message is the one for a failed write and has no file name in it; the cause tells
        // which error it was.
        if (failure)
            QCOMPARE(failure->line(), u"Stream-Schreibfehler. "_s + causeText(error) + u'.');
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
    }

    // A temporary name someone else has is passed over for another; it is no reason to fail.
    void temporaryNameTakenIsTriedAgain_data()
    {
        QTest::addColumn<WriterPath>("path");
        QTest::addColumn<FileStep>("step");
        // On the unnamed path a temporary name is needed only when an old map has to be replaced,
        // which is why the test below writes one first.
        QTest::newRow("unnamed file, linked under a temporary name") << WriterPath::Unnamed << FileStep::Link;
        QTest::newRow("named temporary file") << WriterPath::NamedTemporary << FileStep::Create;
    }
    void temporaryNameTakenIsTriedAgain()
    {
        QFETCH(WriterPath, path);
        QFETCH(FileStep, step);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        int collisions = 0;
        std::optional<SaveFailure> failure;
        {
            const InjectedFault taken(onPath(path, [&](FileStep now) {
                // The count goes up only at the step in question, because && stops before it at
                // other steps. The first three tries see 0, 1 and 2 and get EEXIST; the fourth
                // sees 3, goes ahead and leaves the count at 4.
                return now == step && collisions++ < 3 ? EEXIST : 0;
            }));
            failure = replaceFileAtomically(name, WriteMap(variedBoard()));
        }
        QVERIFY2(!failure, failure ? qPrintable(failure->line()) : "");
        // Four means three refusals and one success. A smaller number would show that the writer
        // gave up or did not reach the step.
        QCOMPARE(collisions, 4);
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        // None of the refused tries may leave a file behind, nor may the name that worked in the
        // end.
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
    }

    // A rename cannot keep another user's ownership: a file whose owner the new one cannot
    // have is refused untouched, wherever the folder and the mode would let the save through.
    // A group that cannot be kept narrows the group's rights to what everyone had.
    void replacingKeepsTheOwner_data()
    {
        // The first two columns and mode describe the old map, and wantGroup and wantMode the file
        // afterwards. There is no column for the wanted owner, because the owner must stay the
        // same in every row.
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("asOrdinaryUser"); // uid 65534, else root
        QTest::addColumn<int>("chownError");      // injected, as on NFS with root squashed
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("wantGroup"); // -1: whatever the saver's is
        QTest::addColumn<int>("wantMode");
        QTest::newRow("another user's map of mode 0666, saved by an ordinary user")
            << 65533 << 65533 << 0666 << 0777 << true << 0 << false << 65533 << 0666;
        QTest::newRow("another user's map that the saver's group may write")
            << 65533 << 0 << 0660 << 0777 << true << 0 << false << 0 << 0660;
        // In a sticky folder the kernel would stop the rename as well, but the refusal must be the
        // same one, with the writer's own cause.
        QTest::newRow("another user's map in a sticky folder")
            << 65533 << 65533 << 0666 << 01777 << true << 0 << false << 65533 << 0666;
        QTest::newRow("root over another user's map") << 65533 << 65533 << 0640 << 0755 << false << 0 << true << 65533 << 0640;
        // Being root is not enough: if the owner cannot be given to the new file, the save is
        // refused just as for an ordinary user.
        QTest::newRow("root, where the owner cannot be given")
            << 65533 << 65533 << 0640 << 0755 << false << EPERM << false << 65533 << 0640;
        QTest::newRow("root over root:nogroup: the group stays") << 0 << 65534 << 0660 << 0755 << false << 0 << true << 65534 << 0660;
        // The saver may not give the file to group 65533. The new file gets another group, whose
        // members had no more than everyone's rights before. In 0660 everyone has 0, so the
        // group's 6 becomes 0 and the mode 0600.
        QTest::newRow("an ordinary user over his map of a group he is not in: the group bits narrow")
            << 65534 << 65533 << 0660 << 0777 << true << 0 << true << -1 << 0600;
    }
    void replacingKeepsTheOwner()
    {
        QFETCH(int, owner);
        QFETCH(int, group);
        QFETCH(int, mode);
        QFETCH(int, folderMode);
        QFETCH(bool, asOrdinaryUser);
        QFETCH(int, chownError);
        QFETCH(bool, saved);
        QFETCH(int, wantGroup);
        QFETCH(int, wantMode);
        if (::geteuid() != 0)
            QSKIP("files of other users and acting as uid 65534 need root; run as root for this check");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"geteilt"_s);
        const QString name = folder + u"/karte.txt"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        const QByteArray file = QFile::encodeName(name);
        // QTemporaryDir makes its folder for the owner alone. Without this the ordinary user could
        // not reach the map, and the save would fail for the wrong reason.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        QVERIFY(::chown(file.constData(), uid_t(owner), gid_t(group)) == 0);
        // Mode and owner are set while still root, and after the map is written, so that no row is
        // stopped by its own rights.
        QVERIFY(::chmod(file.constData(), mode_t(mode)) == 0);

        std::optional<SaveFailure> failure;
        {
            // An error of 0 injects nothing, so the same line serves the rows in which chown works
            // as usual.
            const InjectedFault chown(FileStep::Chown, chownError);
            std::optional<EffectiveUser> user;
            if (asOrdinaryUser) {
                // The user is changed last, when everything is prepared. At the end of the block
                // the object goes, so the checks below run as root again and can read a file of
                // any owner and mode.
                user.emplace(65534);
                QVERIFY(user->active());
            }
            failure = replaceFileAtomically(name, WriteMap(variedBoard()));
        }
        if (saved) {
            QVERIFY2(!failure, failure ? qPrintable(failure->line()) : "");
        } else {
            QVERIFY(failure);
            // The cause comes from kOtherOwner, the writer's own reason, whether the ownership was
            // out of reach from the start or chown was refused.
            QCOMPARE(failure->line(), u"Datei "_s + name + u" kann nicht erstellt werden. "_s + causeText(kOtherOwner) + u'.');
        }
        QCOMPARE(fileBytes(name), mapBytes(saved ? variedBoard() : wallBoard()));
        const struct stat info = statOf(name);
        // The owner is the same after a save as after a refusal, so one check serves both.
        QCOMPARE(int(info.st_uid), owner);
        // A wantGroup of -1 leaves the group open, because it depends on who runs the test.
        if (wantGroup >= 0)
            QCOMPARE(int(info.st_gid), wantGroup);
        QCOMPARE(QString::number(info.st_mode & 07777, 8), QString::number(wantMode, 8));
        QCOMPARE(tree(folder), QStringList{u"karte.txt"_s});
    }

    // cp, shell redirection and QSaveFile refuse to replace a file the user may not write;
    // so does Save, though the folder would let it.
    void saveRefusesAFileTheUserMayNotWrite_data()
    {
        QTest::addColumn<int>("mode");
        // The file's mode is the only difference between the two rows. The folder belongs to the
        // user in both, so a rename would succeed in both and only a look at the file itself can
        // tell them apart.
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
        // Folder and file both go to uid 65534. The owner is then no reason for a refusal, and
        // what decides is the missing write permission.
        for (const QString& path : {folder, name})
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(name).constData(), mode_t(mode)) == 0);

        ScriptedUi ui;
        FileCommands commands(ui);
        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
        {
            // The save runs as the owner of the file. Root would not do, since it may write a file
            // of mode 0444 and the refusal would not show.
            const EffectiveUser nobody(65534);
            QVERIFY(nobody.active());
            commands.save(variedBoard());
        }
        if (mode == 0444) {
            // The question is still asked and answered with Ja. The refusal comes afterwards from
            // the writer, so agreeing to overwrite does not override the file's mode.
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
    // A new file has neither the ACL nor the attributes of the old one, so the writer has to copy
    // them. The test sets one of each, saves, and compares them as text and bytes.
    void saveKeepsAclAndUserAttributes()
    {
        QFETCH(WriterPath, path);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(wallBoard())));
        const QByteArray file = QFile::encodeName(name);
        // Owner rw-, owning group r--, user 65534 rw-, mask rw- and others nothing. The owning
        // group has less than the mask on purpose, so that the two cannot be mixed up below.
        const acl_t acl = ::acl_from_text("u::rw-,g::r--,u:65534:rw-,m::rw-,o::---");
        QVERIFY(acl);
        const int set = ::acl_set_file(file.constData(), ACL_TYPE_ACCESS, acl);
        ::acl_free(acl);
        // The result was stored first so that the ACL could be freed before the skip leaves the
        // function.
        if (set != 0)
            QSKIP("this file system takes no POSIX ACL");
        const QByteArray note = "Ebene 3";
        // The value is stored without a closing NUL, so it is 7 bytes long.
        if (::setxattr(file.constData(), "user.irrgarten.notiz", note.constData(), std::size_t(note.size()), 0) != 0)
            QSKIP("this file system takes no user extended attributes");
        // This is read back from the file and not taken from the text above, so that both sides of
        // the comparison come in the same form.
        const QByteArray aclBefore = aclText(name);

        {
            const InjectedFault onThePath(onPath(path, [](FileStep) { return 0; }));
            QVERIFY(!replaceFileAtomically(name, WriteMap(variedBoard())));
        }
        QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        QCOMPARE(aclText(name), aclBefore);
        // Together with the equal texts this means that the owning group still has just r-- after
        // the save.
        QVERIFY(aclBefore.contains("group::r--"));
        // With an ACL, the group bits of st_mode show the mask and not the group's entry: 6 for
        // the owner, 6 for the mask, 0 for others. A writer that passed these bits on as the
        // group's right would give the group write access.
        QCOMPARE(statOf(name).st_mode & 0777, mode_t(0660));
        // The buffer is zeroed, so the 7 bytes read into it are followed by a NUL and can be
        // turned into a QByteArray without a length.
        char value[64] = {};
        QCOMPARE(::getxattr(file.constData(), "user.irrgarten.notiz", value, sizeof value), ssize_t(note.size()));
        QCOMPARE(QByteArray(value), note);
    }

    void folderAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // Cutting at the last slash would leave an empty folder here, so the root folder has to be
        // kept as "/".
        QTest::newRow("directly in /") << u"/x"_s << u"/"_s << u"x"_s;
        // A bare name gets "." as its folder, so the writer has a folder to open in this case too.
        QTest::newRow("in the current folder") << u"x"_s << u"."_s << u"x"_s;
        QTest::newRow("in a relative folder") << u"a/b"_s << u"a"_s << u"b"_s;
        QTest::newRow("deeper") << u"/a/b/c"_s << u"/a/b"_s << u"c"_s;
        // A path that ends in a slash has an empty name. The split reports this as it is and does
        // not take the folder's own name for the file.
        QTest::newRow("a trailing slash") << u"a/"_s << u"a"_s << QString();
    }
    void folderAndName()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        // The function works on std::string, so the row is converted on the way in and the two
        // parts on the way out.
        const auto [gotFolder, gotName] = splitFolderAndName(path.toStdString());
        QCOMPARE(QString::fromStdString(gotFolder), folder);
        QCOMPARE(QString::fromStdString(gotName), name);
    }
};

// As with the tests for opening, no window system is needed, and the .moc include below supplies
// the meta-object code for the class defined in this file.
QTEST_GUILESS_MAIN(TestFileCommandsSave)
#include "test_filecommands_save.moc"
