// Saving when something fails: names that cannot be created, a write that fails midway, faults
// injected into every step of the writer, races and kills, and the messages and causes shown.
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

#include <csignal>
#include <optional>
#include <random>
#include <utility>

#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace irrgarten;
using namespace irrgarten::testing;
using namespace Qt::StringLiterals;

namespace {

/// A folder with the name of a map, the old map's bytes (the wall board), and the file commands
/// that save there.
struct SaveOverOldMap {
    QTemporaryDir dir;
    QString name = dir.filePath(u"karte.txt"_s);
    QByteArray old = mapBytes(wallBoard());
    ScriptedUi ui;
    FileCommands commands{ui};

    /// Puts the old map at `name` for a failing save to replace: as a file (for Save through the
    /// dialog, and only if `overExisting`), or by a first save, whose name Save to the remembered
    /// name then reuses. Then queues the answers of the save to come: that name, and Ja to
    /// replacing the file.
    void prepare(SaveCommand command, bool overExisting)
    {
        QVERIFY(dir.isValid());
        if (command == SaveCommand::SaveThroughDialog) {
            if (overExisting)
                QVERIFY(writeBytes(name, old));
        } else {
            ui.saveAnswers.push_back(name);
            commands.save(wallBoard());
            QCOMPARE(commands.CurrentFileName(), name);
        }
        ui.takeLog();
        ui.saveAnswers.push_back(name);
        ui.overwriteAnswers.push_back(true);
    }
};

} // namespace

class TestFileCommandsFaults : public QObject {
    Q_OBJECT

private slots:
    // The error box appends a full stop only after a character that sorts after it.
    void fullStopRule_data()
    {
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
        QTest::newRow("empty") << QString() << QString();
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withFullStop(message), shown);
    }

    void saveCannotCreate_data()
    {
        QTest::addColumn<SaveCommand>("command");
        QTest::addColumn<BadTarget>("target");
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
            QVERIFY(QFile::remove(name));
        } else if (command == SaveCommand::SaveAsAfterASave) {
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
        if (target == BadTarget::NamedPipeAsTarget)
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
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
        SaveOverOldMap save;
        auto& [dir, name, old, ui, commands] = save;
        save.prepare(command, /*overExisting=*/true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fileBytes(name), old);
        const QString rememberedBefore = commands.CurrentFileName();
        {
            const FileSizeLimit limit(10000);
            QVERIFY(limit.active());
            if (command == SaveCommand::SaveAsAfterASave)
                commands.saveAs(variedBoard());
            else
                commands.save(variedBoard());
        }

        QStringList expectedLog{u"error: Stream-Schreibfehler"_s};
        if (command != SaveCommand::SaveToRememberedName) {
            expectedLog.prepend(ScriptedUi::questionEntry(name));
            expectedLog.prepend(u"save dialog"_s);
        }
        QCOMPARE(ui.takeLog(), expectedLog);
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
        SaveOverOldMap save;
        auto& [dir, name, old, ui, commands] = save;
        save.prepare(command, overExisting);
        if (QTest::currentTestFailed())
            return;
        const QString rememberedBefore = commands.CurrentFileName();
        const bool written = step == FileStep::SyncFolder;
        {
            std::optional<InodeFlags> folderFlags;
            std::optional<InjectedFault> fault;
            if (error == 0) {
                folderFlags.emplace(dir.path(), flags);
                if (!folderFlags->active())
                    QSKIP("cannot set inode flags on a folder here (needs root and ext4, XFS or Btrfs)");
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

        // A folder that forbids replacing is a refusal before anything is made.
        const QString message = step == FileStep::Create || flags != 0 ? u"Datei "_s + name + u" kann nicht erstellt werden"_s
            : written ? u"Datei "_s + name + u" ist geschrieben, aber vielleicht noch nicht sicher auf dem Datenträger"_s
                      : u"Stream-Schreibfehler"_s;
        QStringList expectedLog{u"error: "_s + message};
        if (command != SaveCommand::SaveToRememberedName) {
            if (overExisting)
                expectedLog.prepend(ScriptedUi::questionEntry(name));
            expectedLog.prepend(u"save dialog"_s);
        }
        QCOMPARE(ui.takeLog(), expectedLog);
        QCOMPARE(ui.causes(), QStringList{causeText(error == 0 ? EPERM : error)});
        // Once the new map has its name, only its durability is in doubt: it stays, and so
        // does the name, which now holds the board.
        if (written)
            QCOMPARE(fileBytes(name), mapBytes(variedBoard()));
        else if (overExisting)
            QCOMPARE(fileBytes(name), old);
        QCOMPARE(commands.CurrentFileName(),
                 written ? name : command == SaveCommand::SaveToRememberedName ? rememberedBefore : QString());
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
            QVERIFY(::pipe(start) == 0);
            pid_t children[2];
            for (int i = 0; i < 2; ++i) {
                children[i] = ::fork();
                QVERIFY(children[i] >= 0);
                if (children[i] == 0) {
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
                QCOMPARE(::waitpid(children[i], &status, 0), children[i]);
                QVERIFY(WIFEXITED(status));
                outcomes[i] = WEXITSTATUS(status);
            }
            const int ok = int(WriteOutcome::Ok);
            const int exists = int(WriteOutcome::Exists);
            QVERIFY2((outcomes[0] == ok && outcomes[1] == exists) || (outcomes[0] == exists && outcomes[1] == ok),
                     qPrintable(u"round %1: outcomes %2 and %3"_s.arg(round).arg(outcomes[0]).arg(outcomes[1])));
            QCOMPARE(fileBytes(name).toStdString(), bytes[outcomes[0] == ok ? 0 : 1]);
        }
        QCOMPARE(tree(dir.path()).size(), 25);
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
        QCOMPARE(tree(dir.path()), QStringList{u"karte.txt"_s});
    }

    // No file can be made in a folder that exists: the cause says which of the two it is,
    // a folder removed since it was opened, or one whose file system makes no files.
    void folderThatMakesNoFile_data()
    {
        QTest::addColumn<bool>("removedMeanwhile");
        QTest::addColumn<QString>("cause");
        QTest::newRow("removed meanwhile") << true << u"Der Ordner fehlt (ENOENT)"_s;
        QTest::newRow("in /proc") << false << u"Der Ordner nimmt keine neuen Dateien auf (ENOENT)"_s;
    }
    void folderThatMakesNoFile()
    {
        QFETCH(bool, removedMeanwhile);
        QFETCH(QString, cause);
        if (!removedMeanwhile && ::geteuid() != 0)
            QSKIP("an ordinary user is refused /proc for its permissions first; run as root for this check");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"weg"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString name = removedMeanwhile ? folder + u"/karte.txt"_s : u"/proc/irrgarten-karte.txt"_s;
        std::optional<SaveFailure> failure;
        {
            // A removed folder makes no unnamed file either, but says EPERM to it.
            const InjectedFault remove(onPath(WriterPath::NamedTemporary, [&](FileStep step) {
                if (step == FileStep::Create && removedMeanwhile)
                    QDir().rmdir(folder);
                return 0;
            }));
            failure = replaceFileAtomically(name, WriteMap(variedBoard()));
        }
        QVERIFY(failure);
        QCOMPARE(failure->line(), u"Datei "_s + name + u" kann nicht erstellt werden. "_s + cause + u'.');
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
        QTest::newRow("EPERM") << EPERM << u"Die Aktion ist nicht erlaubt (EPERM)"_s;
        QTest::newRow("another user's file")
            << kOtherOwner << u"Die Datei gehört einem anderen Benutzer; ersetzen nähme sie ihm (EPERM)"_s;
        QTest::newRow("an errno without a text of its own") << EXFULL << u"Systemfehler 54 (EXFULL)"_s;
    }
    void causeOfAFailure()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(causeText(error), text);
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
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QByteArray now = fileBytes(name);
            QVERIFY2(now == maps[0] || now == maps[1], qPrintable(u"round %1: a partial map"_s.arg(round)));
            for (const QString& entry : tree(dir.path())) {
                if (entry == u"karte.txt"_s)
                    continue;
                // The one leftover a kill can cause says what it is and is never the map's name.
                QVERIFY2(QRegularExpression(u"^\\.irrgarten-[0-9a-f]{6}\\.tmp$"_s).match(entry).hasMatch(),
                         qPrintable(entry));
                QVERIFY(QFile::remove(dir.filePath(entry)));
                ++leftovers;
            }
        }
        qInfo("%d of 200 kills left a temporary file", leftovers);
    }
};

QTEST_GUILESS_MAIN(TestFileCommandsFaults)
#include "test_filecommands_faults.moc"
