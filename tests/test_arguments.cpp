// The editor's command line, run as a user runs it: what it prints and its exit status, also
// where there is no display. None of these calls may show a window: each must end by itself.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Starts the built editor as a child process once per data row and compares its exit status and
// both output streams with what the row expects. Each `_data` slot fills a table for the slot of
// the same name, which hands the row to runEditor and checks the returned Run. Help and version
// must end with status 0, a wrong call with 2 and a missing display with 1, while a display that
// is named but out of reach may end in a crash or in a status other than 0. The two temporary
// folders are shared by the display tests as runtime folders, so initTestCase has to prepare them
// first.
struct Run {
    bool ended = false;
    QProcess::ExitStatus how = QProcess::NormalExit;
    int status = -1;
    QString out;
    QString err;
};

/// Runs the editor with these arguments; `display` false takes every way to a display away,
/// a Wayland session's default socket too. Then `environment` ("NAME=VALUE") is set.
Run runEditor(const QStringList& arguments, bool display, const QStringList& environment = {})
{
    QProcess process;
    // The child inherits the caller's environment, so whatever could lead to a display is taken
    // out before the row's own entries go in. Otherwise the results would depend on the desktop
    // the tests run on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"XDG_SESSION_TYPE"_s);
    // The offscreen platform lets Qt start without a screen. In the other case the variable must
    // go too, since a test run may itself have it set, and the editor would then count as having a
    // display.
    if (display)
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    else
        env.remove(u"QT_QPA_PLATFORM"_s);
    // Runs last so that an entry can put back a variable removed above. The text is split at the
    // first "=" alone: "DISPLAY=:4711" gives the name "DISPLAY" and the value ":4711", and
    // "DISPLAY=" gives a variable that is set but empty, which is a different case from a removed
    // one.
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(IRRGARTEN_EDITOR), arguments);
    Run run;
    // Waits up to 30 seconds. An editor that opened a window would sit in its event loop, so a
    // timeout is how the tests notice one. The result is also false if the program could not be
    // started.
    run.ended = process.waitForFinished(30000);
    if (!run.ended) {
        process.kill();
        // Waits again after the kill so that the process is gone before its status is read and
        // before QProcess is destroyed. `ended` stays false, so the caller still sees the timeout.
        process.waitForFinished();
    }
    run.how = process.exitStatus();
    // The exit code means something only after a normal exit, which is why the tests below look at
    // `how` before they compare `status`.
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Serves both as the first line of the help text and as the second line of the error for a wrong
// call. It has no line break of its own, so that it can be compared with a single line.
const QString kUsage = u"Aufruf: irrgarten [KARTE]"_s;
// The whole of the error output, line break included, because it is compared with stderr as one
// piece.
const QString kNoDisplay = u"irrgarten: kein Bildschirm gefunden (DISPLAY und WAYLAND_DISPLAY sind leer)\n"_s;

} // namespace

class TestArguments : public QObject {
    Q_OBJECT

    QTemporaryDir mNoSocket;   ///< a runtime folder without a Wayland socket
    QTemporaryDir mWithSocket; ///< one where libwayland's default name is taken

private slots:
    // Qt Test calls this once before the other slots and skips them if it fails.
    void initTestCase()
    {
        QVERIFY(mNoSocket.isValid() && mWithSocket.isValid());
        // An ordinary empty file is enough to occupy the name. Nothing listens on it, so a
        // connection to it must fail, which aNamedDisplayIsQtsToTry relies on.
        QFile socket(mWithSocket.filePath(u"wayland-0"_s));
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("firstLine");
        const QString version = u"irrgarten "_s + QStringLiteral(IRRGARTEN_VERSION);
        QTest::newRow("--help, no display") << QStringList{u"--help"_s} << false << kUsage;
        QTest::newRow("--version, no display") << QStringList{u"--version"_s} << false << version;
        QTest::newRow("-h, no display") << QStringList{u"-h"_s} << false << kUsage;
        QTest::newRow("--help") << QStringList{u"--help"_s} << true << kUsage;
        QTest::newRow("--version") << QStringList{u"--version"_s} << true << version;
        QTest::newRow("--help beside a file and a wrong option")
            << QStringList{u"karte.map"_s, u"--falsch"_s, u"--help"_s} << false << kUsage;
        // The losing option comes first here, so the result cannot come from simply taking the
        // first match.
        QTest::newRow("--help wins over --version") << QStringList{u"--version"_s, u"--help"_s} << false << kUsage;
        QTest::newRow("after Qt's own option")
            << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << false << version;
        // By position "-h" would be the window title, yet help is expected. After "--" the same
        // word is a file name, see "-h after --" below.
        QTest::newRow("-h where an option would take it as its value")
            << QStringList{u"-qwindowtitle"_s, u"-h"_s, u"a.map"_s} << false << kUsage;
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(QString, firstLine);
        const Run run = runEditor(arguments, display);
        QVERIFY2(run.ended, "a window appeared");
        QCOMPARE(run.how, QProcess::NormalExit);
        QCOMPARE(run.status, 0);
        // For help this pins the first line alone; the rest is checked by parts below, so its
        // wording can change without breaking the test.
        QCOMPARE(run.out.section(u'\n', 0, 0), firstLine);
        QVERIFY(run.out.endsWith(u'\n'));
        QCOMPARE(run.err, QString());
        if (firstLine == kUsage) {
            // The options it explains, in German.
            for (const QString& part : {u"KARTE"_s, u"„Datei“ →\n             „Öffnen“"_s, u"--help"_s, u"--version"_s,
                                        u"-platform"_s, u"-widgetcount"_s, u"Rückgabewert"_s})
                QVERIFY2(run.out.contains(part), qPrintable(part));
        } else {
            // The version must be the entire output, one line and nothing after it.
            QCOMPARE(run.out, firstLine + u'\n');
        }
    }

    void wrongCallsShowTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("message");
        // Each call is judged before Qt starts, so it ends the same way with and without a display.
        const auto row = [](const char* name, const QStringList& arguments, const QString& message) {
            QTest::newRow(name) << arguments << true << message;
            QTest::addRow("%s, no display", name) << arguments << false << message;
        };
        // Also the probe for how words are counted: where a row mixes options with two file names,
        // this message appears only if the editor found exactly two files.
        const QString twoFiles = u"Nur eine Karte auf einmal, nicht 2: ein Fenster hält eine Karte."_s;
        row("two files", {u"a.map"_s, u"b.map"_s}, twoFiles);
        row("three files", {u"a.map"_s, u"b.map"_s, u"c.map"_s},
            u"Nur eine Karte auf einmal, nicht 3: ein Fenster hält eine Karte."_s);
        row("unknown long option", {u"--falsch"_s}, u"Unbekannte Option „--falsch“."_s);
        // The message quotes the word as typed, with its "=3", not just the option's name.
        row("unknown option with a value", {u"--size=3"_s, u"a.map"_s}, u"Unbekannte Option „--size=3“."_s);
        row("unknown short option", {u"a.map"_s, u"-x"_s}, u"Unbekannte Option „-x“."_s);
        // "-" is a file's name, not the option the message names.
        row("- and an unknown option", {u"-"_s, u"--bogus"_s}, u"Unbekannte Option „--bogus“."_s);
        row("- and another file", {u"-"_s, u"a.map"_s}, twoFiles);
        // Qt's own option and its value are Qt's: neither counts as a file nor is refused.
        row("Qt's option is not a file", {u"-platform"_s, u"offscreen"_s, u"a.map"_s, u"-q"_s},
            u"Unbekannte Option „-q“."_s);
        // If a value were counted as a file the number would exceed 2, and a refused option would
        // give another message. "-reverse" and "-widgetcount" stand without a value: were "a.map"
        // taken as the value of "-widgetcount", one file would be left and no such error. The
        // literal is split at single spaces, so a doubled space would add an empty argument.
        row("every Qt option, a value as the next word",
            u"-platform offscreen -platformpluginpath p -platformtheme t -plugin p -qmljsdebugger port:1 "
            u"-qwindowgeometry 9x9 -qwindowicon i -qwindowtitle t -reverse -session s -display :9 "
            u"-geometry 9x9 -style s -stylesheet s -widgetcount a.map b.map"_s.split(u' '),
            twoFiles);
        row("every Qt option, two dashes, a value after =",
            u"--platform=offscreen --platformpluginpath=p --platformtheme=t --plugin=p --qmljsdebugger=port:1 "
            u"--qwindowgeometry=9x9 --qwindowicon=i --qwindowtitle=t --reverse --session=s --display=:9 "
            u"--geometry=9x9 --style=s --stylesheet=s --widgetcount a.map b.map"_s.split(u' '),
            twoFiles);
        row("a Qt option that takes no value", {u"-reverse=1"_s}, u"Unbekannte Option „-reverse=1“."_s);
        row("a Qt option without its value", {u"a.map"_s, u"--style"_s}, u"Die Option „--style“ braucht einen Wert."_s);
        // "--" ends the options: it is no option's value, and whatever follows is a file, never Qt's.
        row("no value before --", {u"-qwindowtitle"_s, u"--"_s, u"a.map"_s},
            u"Die Option „-qwindowtitle“ braucht einen Wert."_s);
        row("Qt's names after --", {u"--"_s, u"-reverse"_s, u"-style=fusion"_s}, twoFiles);
        // Read as an option with its value, these words would leave no file at all; as plain names
        // they are two.
        row("Qt's option with its value after --", {u"--"_s, u"-qwindowtitle"_s, u"t"_s}, twoFiles);
        row("--help after --", {u"--"_s, u"--help"_s, u"a.map"_s}, twoFiles);
        row("-h after --", {u"--"_s, u"-h"_s, u"a.map"_s}, twoFiles);
        // An empty value is none: Qt would abort on "-platform=".
        row("an empty value after =", {u"-platform="_s}, u"Die Option „-platform=“ braucht einen Wert."_s);
        row("an empty value as the next word", {u"-platform"_s, QString(), u"a.map"_s},
            u"Die Option „-platform“ braucht einen Wert."_s);
        row("two dashes, an empty value", {u"a.map"_s, u"--qwindowtitle="_s},
            u"Die Option „--qwindowtitle=“ braucht einen Wert."_s);
        // One empty argument, which is not the same as no argument: the editor is given a name,
        // and that name is empty.
        row("empty name", {QString()}, u"Der Name der Karte ist leer."_s);
        row("empty name after --", {u"-reverse"_s, u"--"_s, QString()}, u"Der Name der Karte ist leer."_s);
    }
    void wrongCallsShowTheUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(QString, message);
        const Run run = runEditor(arguments, display);
        QVERIFY2(run.ended, "a window appeared");
        QCOMPARE(run.how, QProcess::NormalExit);
        // Tells a wrong call apart from a missing display, which ends with 1.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        // Nothing of Qt's own (about XDG_RUNTIME_DIR, for one): it never started.
        QCOMPARE(run.err, u"irrgarten: "_s + message + u'\n' + kUsage + u"\nMehr mit: irrgarten --help\n"_s);
    }

    // With no display named anywhere the editor says so itself, before Qt would abort.
    void withoutDisplayItSaysSo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("nothing") << QStringList{} << QStringList{};
        QTest::newRow("a map") << QStringList{u"a.map"_s} << QStringList{};
        // The last word follows "--" and is therefore a file name, so it does not count as naming
        // a platform.
        QTest::newRow("Qt's options that name no display")
            << QStringList{u"-reverse"_s, u"-style"_s, u"fusion"_s, u"--"_s, u"-platform"_s} << QStringList{};
        QTest::newRow("DISPLAY empty") << QStringList{} << QStringList{u"DISPLAY="_s};
        QTest::newRow("WAYLAND_DISPLAY empty") << QStringList{} << QStringList{u"WAYLAND_DISPLAY="_s};
        QTest::newRow("QT_QPA_PLATFORM empty") << QStringList{} << QStringList{u"QT_QPA_PLATFORM="_s};
        QTest::newRow("a Wayland session without its socket")
            << QStringList{} << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_RUNTIME_DIR="_s + mNoSocket.path()};
        // The folder does hold "wayland-0", but the session is not a Wayland one. Together with
        // the row above and the last row of aNamedDisplayIsQtsToTry, this pins that the default
        // socket counts only when session type and file are both there.
        QTest::newRow("an X11 session's word alone")
            << QStringList{} << QStringList{u"XDG_SESSION_TYPE=x11"_s, u"XDG_RUNTIME_DIR="_s + mWithSocket.path()};
    }
    void withoutDisplayItSaysSo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        // Passing false also removes QT_QPA_PLATFORM; with the offscreen platform set, the editor
        // would have a platform to start on.
        const Run run = runEditor(arguments, false, environment);
        QVERIFY2(run.ended, "a window appeared");
        QCOMPARE(run.how, QProcess::NormalExit);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, kNoDisplay);
    }

    // A display named anywhere is Qt's to reach; these cannot be reached, so Qt itself ends
    // the editor, as it does wherever the user points it at no display.
    void aNamedDisplayIsQtsToTry_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("-platform") << QStringList{u"-platform"_s, u"xcb"_s} << QStringList{};
        QTest::newRow("--platform=") << QStringList{u"--platform=xcb"_s} << QStringList{};
        QTest::newRow("-display") << QStringList{u"-display"_s, u":4711"_s} << QStringList{};
        QTest::newRow("QT_QPA_PLATFORM") << QStringList{} << QStringList{u"QT_QPA_PLATFORM=xcb"_s};
        QTest::newRow("DISPLAY") << QStringList{} << QStringList{u"DISPLAY=:4711"_s};
        QTest::newRow("WAYLAND_DISPLAY") << QStringList{} << QStringList{u"WAYLAND_DISPLAY=irrgarten-keiner"_s};
        QTest::newRow("a Wayland session's default socket")
            << QStringList{} << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_RUNTIME_DIR="_s + mWithSocket.path()};
    }
    void aNamedDisplayIsQtsToTry()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        const Run run = runEditor(arguments, false, environment);
        QVERIFY2(run.ended, "a window appeared");
        // What Qt prints is its own affair and is not compared; what matters is that the editor's
        // own message is absent. The output is shown on failure.
        QVERIFY2(!run.err.contains(u"kein Bildschirm"_s), qPrintable(run.err));
        // Qt may abort, which counts as a crash, or leave with an error status. Either will do,
        // but a normal exit with 0 would hide the failure from the caller.
        QVERIFY(run.how == QProcess::CrashExit || run.status != 0);
    }
};

// Gives the test a QCoreApplication without any GUI, so the test program needs no display either.
QTEST_GUILESS_MAIN(TestArguments)
#include "test_arguments.moc"
