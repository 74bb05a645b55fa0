// Open: what it reads, what it refuses and what it leaves alone, through the file commands
// with scripted dialogs.
#include "FileCommandCases.h"
#include "FileCommands.h"
#include "Guards.h"
#include "MapText.h"
#include "SafeFile.h"
#include "ScriptedUi.h"
#include "TestBoards.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace irrgarten;
using namespace irrgarten::testing;
using namespace Qt::StringLiterals;

namespace {

/// File commands whose open dialog answers with `name`, and the wall board they open into.
struct Opening {
    // One answer is queued, which is enough for a single call of open. A test that opens more than
    // once keeps its own ScriptedUi and fills the queue itself.
    explicit Opening(const QString& name) { ui.openAnswers.push_back(name); }

    // The order of these members matters twice. FileCommands is built on a reference to ui, so ui
    // must exist first, and the tests unpack the struct with a structured binding that takes the
    // members in exactly this order and number.
    ScriptedUi ui;
    FileCommands commands{ui};
    // The board starts with its start at cell 100 and its goal at cell 200. The tests use these
    // two numbers, together with the cells, as the sign that an open left the board alone.
    Grid grid = wallBoard();
};

/// The information box's entry for a file whose first line is `line` as shown: escaped, cut.
QString notMapEntry(const QString& name, const QString& line)
{
    // The whole sentence is built here so that the tests compare the box letter for letter. The
    // caller passes the line already in its shown form: a tab as \x09, a backslash doubled, a byte
    // that is not UTF-8 as \xff, and a line of more than 40 characters as its first 40 and an
    // ellipsis.
    return u"information: "_s + name + u" ist keine Irrgarten-Karte: Zeile 1 ist „"_s + line
        + u"“; gelesen wurde, was sich lesen ließ."_s;
}

} // namespace

// Each test opens one or more files into a known board and then compares four things: what open
// returned, the log of dialogs and boxes, the board with its start and goal, and the remembered
// file name. Functions ending in _data supply the rows for the test of the same name, so a new
// column needs a matching QFETCH there.
class TestFileCommandsOpen : public QObject {
    Q_OBJECT

private slots:
    // Runs the same open twice, first with no remembered name and then with one. In both rounds
    // the name after the open must be what it was before, and the save that follows shows where
    // the map really goes.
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
        ui.openAnswers.push_back(other);
        QVERIFY(commands.open(grid));
        QVERIFY(commands.CurrentFileName().isEmpty());
        QCOMPARE(mapBytes(grid), mapBytes(varied));
        // A board may hold more than one start or goal cell; the index is expected at the last one
        // in reading order.
        QCOMPARE(grid.StartIndex(), lastIndexOf(varied, CellKind::Start));
        QCOMPARE(grid.GoalIndex(), lastIndexOf(varied, CellKind::Goal));
        commands.save(grid);
        // No answer is queued for the save dialog, so it counts as cancelled and nothing is
        // written. That it came up at all proves that the open left no save target behind.
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"save dialog"_s}));

        ui.saveAnswers.push_back(saved);
        // An empty board is saved first, so that the file's content differs from the map opened
        // below and the later comparison can tell whether the second save reached it.
        commands.save(Grid{});
        QCOMPARE(commands.CurrentFileName(), saved);
        ui.takeLog();

        ui.openAnswers.push_back(other);
        grid = wallBoard();
        QVERIFY(commands.open(grid));
        QCOMPARE(commands.CurrentFileName(), saved);
        // This save must be silent, as a name is remembered. It carries the board just opened into
        // saved.txt, while other.txt, where the board came from, keeps its bytes.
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
        // An empty answer queue stands for a cancelled dialog. The log holds the dialog alone, so
        // cancelling brings up no error box.
        QVERIFY(!commands.open(grid));
        QCOMPARE(ui.takeLog(), QStringList{u"open dialog"_s});
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
        QVERIFY(grid.takeChanges().empty());
    }

    // The %1 in a message is replaced by the file's name in the test, because the temporary folder
    // is not known here. The message about size has no %1, so the replacement leaves it as it is.
    void openRefused_data()
    {
        const QString cannotOpen = u"Datei %1 kann nicht geöffnet werden"_s;
        const QString tooLarge = u"Text überschreitet Memo-Kapazität"_s;
        const QString notRegular = u"Der Name gehört keiner gewöhnlichen Datei"_s;
        QTest::addColumn<OpenSource>("source");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause"); // what the reader says beside the message, for a terminal
        QTest::newRow("no such file") << OpenSource::Missing << cannotOpen << u"Die Datei fehlt (ENOENT)"_s;
        QTest::newRow("a folder") << OpenSource::Folder << cannotOpen << u"Der Name ist ein Ordner (EISDIR)"_s;
        QTest::newRow("parent is a file") << OpenSource::ParentIsAFile << cannotOpen
                                          << u"Ein Teil des Pfads ist kein Ordner (ENOTDIR)"_s;
        QTest::newRow("missing folder") << OpenSource::MissingFolder << cannotOpen << u"Die Datei fehlt (ENOENT)"_s;
        // This refusal has no cause beside its message. The test compares with ==, for which a
        // null and an empty QString are equal.
        QTest::newRow("one byte over the limit") << OpenSource::OneByteOverTheLimit << tooLarge << QString();
        // Neither of the last two sources can be read to an end: /dev/zero delivers bytes without
        // limit, and opening a pipe that has no writer normally waits for one. Both must be
        // refused for what they are, before any such wait begins.
        QTest::newRow("a device, /dev/zero") << OpenSource::Device << cannotOpen << notRegular;
        QTest::newRow("a named pipe without a writer") << OpenSource::NamedPipe << cannotOpen << notRegular;
    }
    void openRefused()
    {
        QFETCH(OpenSource, source);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        if (source == OpenSource::Device && !QFile::exists(u"/dev/zero"_s))
            QSKIP("no /dev/zero here");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = prepareOpenSource(dir, source);
        // An empty name means that the source could not be set up. Without this check the rows
        // that expect a failure to open could pass for the wrong reason.
        QVERIFY(!name.isEmpty());

        Opening opening(name);
        auto& [ui, commands, grid] = opening;
        QVERIFY(!commands.open(grid));
        // QString::replace changes the string in place, so a copy of the message is filled in here
        // and the column keeps its %1 for the second use below.
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"error: "_s + QString(message).replace(u"%1"_s, name)}));
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
        QCOMPARE(grid.StartIndex(), 100);
        QCOMPARE(grid.GoalIndex(), 200);
        // The board must not only look the same but also report no changed cells. A refused file
        // that was applied and then undone would show up here.
        QVERIFY(grid.takeChanges().empty());
        QVERIFY(commands.CurrentFileName().isEmpty());

        std::string bytes;
        // The error box carries the message alone, so the cause is checked by asking the reader
        // directly for the same file.
        const std::optional<ReadFailure> failure = readMapFile(name, bytes);
        QVERIFY(failure);
        QCOMPARE(failure->message, QString(message).replace(u"%1"_s, name));
        QCOMPARE(failure->cause, cause);
    }

    // An empty name is said to be one, by the reader and the writer alike, not "the folder is
    // missing" or a file name that is not there.
    void anEmptyNameIsNamedAsSuch()
    {
        std::string bytes;
        const std::optional<ReadFailure> read = readMapFile(QString(), bytes);
        QVERIFY(read);
        // The text from line() is the message and the cause as two sentences, each closed by a
        // full stop. The message has no file name in it here, as there is none to show.
        QCOMPARE(read->line(), u"Datei kann nicht geöffnet werden. Der Name ist leer."_s);
        const std::optional<SaveFailure> written = replaceFileAtomically(QString(), WriteMap(variedBoard()));
        QVERIFY(written);
        QCOMPARE(written->line(), u"Datei kann nicht erstellt werden. Der Name ist leer."_s);
    }

    // A null information column means that no box appears. An empty file is still accepted, so
    // open returns true for it although the board stays.
    void openAccepted_data()
    {
        QTest::addColumn<OpenSource>("source");
        QTest::addColumn<bool>("changesBoard");
        QTest::addColumn<QString>("information"); // after the file's name
        QTest::newRow("a map") << OpenSource::Map << true << QString();
        // The NUL padding ends the text for the reader, so the map before it still applies.
        QTest::newRow("a map padded to exactly the limit") << OpenSource::ExactlyTheLimit << true << QString();
        QTest::newRow("an empty file") << OpenSource::EmptyFile << false
                                       << u" ist keine Irrgarten-Karte: die Datei ist leer; das Brett bleibt, wie es war."_s;
    }
    void openAccepted()
    {
        QFETCH(OpenSource, source);
        QFETCH(bool, changesBoard);
        QFETCH(QString, information);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = prepareOpenSource(dir, source);
        QVERIFY(!name.isEmpty());

        Opening opening(name);
        auto& [ui, commands, grid] = opening;
        QVERIFY(commands.open(grid));
        QStringList expected{u"open dialog"_s};
        if (!information.isNull())
            expected << u"information: "_s + name + information;
        QCOMPARE(ui.takeLog(), expected);
        QCOMPARE(mapBytes(grid), mapBytes(changesBoard ? variedBoard() : wallBoard()));
        const Grid varied = variedBoard();
        QCOMPARE(grid.StartIndex(), changesBoard ? lastIndexOf(varied, CellKind::Start) : 100);
        QCOMPARE(grid.GoalIndex(), changesBoard ? lastIndexOf(varied, CellKind::Goal) : 200);
    }

    // The firstLine column depends on the difference between a null and an empty QString:
    // QString() means no box, while u""_s means a box that quotes an empty line. Writing one for
    // the other changes what a row expects.
    void openHostileFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ReadEffect>("effect");
        // The first line as the information box shows it; null for a map, "*" for noise
        // (whatever its first line is, the box must come).
        QTest::addColumn<QString>("firstLine");
        using enum ReadEffect;
        constexpr qsizetype kMiB = 1024 * 1024;
        const Grid varied = variedBoard();
        const QByteArray map = mapBytes(varied);
        const QString any = u"*"_s;
        QTest::newRow("only NUL bytes") << QByteArray(kMiB, '\0') << BoardStays << u""_s;
        // The reader's text ends at the first NUL, so the map behind it must have no effect, and
        // what is left is an empty first line.
        QTest::newRow("a NUL first, a map after it") << QByteArray(1, '\0') + map << BoardStays << u""_s;
        QTest::newRow("one 10 MiB line of digits") << QByteArray(10 * kMiB, '2') << BoardStays
                                                   << QString(40, u'2') + u'…';
        QTest::newRow("one 10 MiB line, then a map") << QByteArray(10 * kMiB, '0') + "\r\n" + map << BoardChanges
                                                     << QString(40, u'0') + u'…';
        // These rows are built from line breaks alone, and the first two are as long as a real
        // map, kCellCount times 3 bytes. They give the reader plenty of lines but no digit, so no
        // cell may change.
        QTest::newRow("only CR") << QByteArray(kCellCount * 3, '\r') << BoardStays << u""_s;
        QTest::newRow("only LF") << QByteArray(kCellCount * 3, '\n') << BoardStays << u""_s;
        QTest::newRow("only LF CR pairs") << QByteArray(kCellCount * 2, '\n').replace("\n\n", "\n\r") << BoardStays
                                          << u""_s;
        QTest::newRow("binary noise") << noise(3 * kMiB, 1) << ByTheRules << any;
        // The first NUL would end the text early, so this row turns NUL bytes into 0x01 and makes
        // the reader go through the noise behind them as well.
        QTest::newRow("binary noise without NUL") << noise(3 * kMiB, 2).replace('\0', '\x01') << ByTheRules << any;
        QTest::newRow("noise of digits, breaks and blanks") << noise(kMiB, 3, QByteArray("0123\r\n \t9")) << BoardChanges
                                                            << any;
        // What the box shows of a line is escaped as irrgarten-karte shows it.
        QTest::newRow("a line with a tab, a backslash and no UTF-8")
            << QByteArray("1\t\\\xff\xc3\xa4\r\n") + map << BoardChanges << u"1\\x09\\\\\\xffä"_s;
        // Every tenth line 10,000 digits long: those cells stay, the lines around them count on.
        QByteArray longLines;
        // A map line is three bytes, digit, CR and LF, so the digit of cell i stands at byte i *
        // 3. Cells 3, 13, 23 and so on get their own correct digit 10,000 times over, and would
        // look right if a long line were wrongly taken by its first digit.
        for (int i = 0; i < kCellCount; ++i)
            longLines += (i % 10 == 3 ? QByteArray(10000, mapDigit(varied.kind(i))) : map.mid(i * 3, 1)) + "\r\n";
        // The first line is a plain digit, so no box comes up, even though later lines cannot be
        // read as cells.
        QTest::newRow("very long lines among valid ones") << longLines << BoardChanges << QString();
        QByteArray loneCr = map;
        loneCr.replace("\r\n", "\r");
        QTest::newRow("a map with lone CR breaks") << loneCr << BoardChanges << QString();
    }
    void openHostileFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(ReadEffect, effect);
        QFETCH(QString, firstLine);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"fremd.bin"_s);
        QVERIFY(writeBytes(name, content));

        Opening opening(name);
        auto& [ui, commands, grid] = opening;
        QVERIFY(commands.open(grid));
        const QStringList log = ui.takeLog();
        // The null check has to come first, because a null QString would otherwise fall through to
        // the last branch and demand a box that quotes an empty line.
        if (firstLine.isNull()) {
            QCOMPARE(log, QStringList{u"open dialog"_s});
        } else if (firstLine == u"*"_s) {
            // The size is checked before log[1] is read, as QCOMPARE leaves the test when it
            // fails.
            QCOMPARE(log.size(), 2);
            QVERIFY2(log[1].startsWith(u"information: "_s + name + u" ist keine Irrgarten-Karte: Zeile 1 ist „"_s),
                     qPrintable(log[1]));
            QVERIFY(log[1].endsWith(u"“; gelesen wurde, was sich lesen ließ."_s));
        } else {
            QCOMPARE(log, (QStringList{u"open dialog"_s, notMapEntry(name, firstLine)}));
        }
        QVERIFY(commands.CurrentFileName().isEmpty());
        // The expected board is worked out from the same starting board and the same bytes, so
        // cells that the content does not reach keep their walls in both.
        const Grid expected = readByTheRules(wallBoard(), content);
        QCOMPARE(mapBytes(grid), mapBytes(expected));
        QCOMPARE(grid.StartIndex(), expected.StartIndex());
        QCOMPARE(grid.GoalIndex(), expected.GoalIndex());
        // These checks do not depend on readByTheRules, so a mistake shared by it and the reader
        // would still show. Rows marked ByTheRules get none, since nobody can say in advance what
        // noise does to the board.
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

    // A file that grows past the limit while it is read is refused, not read cut short.
    void openRefusesAFileGrowingPastTheLimit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"waechst.txt"_s);
        // The file starts as a good map far below the limit, so a look at its size before reading
        // finds nothing to refuse.
        QVERIFY(writeBytes(name, mapBytes(variedBoard())));
        Opening opening(name);
        auto& [ui, commands, grid] = opening;
        {
            bool grown = false;
            const InjectedFault grow([&](FileStep step) {
                // The file grows at the first read step, and grown keeps a failed resize from
                // counting. The added bytes are NULs behind a complete map, so only the size can
                // be the reason for a refusal.
                if (step == FileStep::Read && !grown)
                    grown = QFile::resize(name, FileCommands::kMaxOpenBytes + 4096);
                return 0;
            });
            QVERIFY(!commands.open(grid));
            // Shows that the hook ran and the resize worked.
            QVERIFY(grown);
        }
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"error: Text überschreitet Memo-Kapazität"_s}));
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
    }

    void openRace_data()
    {
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<bool>("becomesAPipe"); // else the read would block (EAGAIN)
        QTest::addColumn<QString>("cause");
        QTest::newRow("the file becomes a named pipe just before it is opened")
            << FileStep::Open << true << u"Der Name gehört keiner gewöhnlichen Datei"_s;
        QTest::newRow("a read that would block, as on /proc/kmsg")
            << FileStep::Read << false << u"Die Datei lässt sich nicht lesen, ohne zu warten (EAGAIN)"_s;
    }
    void openRace()
    {
        QFETCH(FileStep, step);
        QFETCH(bool, becomesAPipe);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(u"karte.txt"_s);
        QVERIFY(writeBytes(name, mapBytes(variedBoard())));

        Opening opening(name);
        auto& [ui, commands, grid] = opening;
        {
            // The name is swapped after any check of it could have been made; the hook asks
            // for no error, so the open itself goes ahead on the pipe.
            const InjectedFault fault([&](FileStep now) {
                if (now != step)
                    return 0;
                // A hook's return value is the error its step shall fail with, and 0 lets the step
                // go ahead.
                if (!becomesAPipe)
                    return EAGAIN;
                QFile::remove(name);
                ::mkfifo(QFile::encodeName(name).constData(), 0600);
                return 0;
            });
            QVERIFY(!commands.open(grid));
            // The reader names the cause, for a terminal.
            std::string bytes;
            // The fault is still active, so this second read meets it again. In the pipe row the
            // hook removes the first pipe and makes a new one.
            const std::optional<ReadFailure> failure = readMapFile(name, bytes);
            QVERIFY(failure);
            QCOMPARE(failure->cause, cause);
        }
        QCOMPARE(ui.takeLog(), (QStringList{u"open dialog"_s, u"error: Datei "_s + name + u" kann nicht geöffnet werden"_s}));
        QCOMPARE(mapBytes(grid), mapBytes(wallBoard()));
        // The refusal must leave the pipe where it is; it exists but is no regular file.
        if (becomesAPipe)
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
    }
};

// The tests need no window, so they run on a QCoreApplication. The include of the .moc file below
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFileCommandsOpen)
#include "test_filecommands_open.moc"
