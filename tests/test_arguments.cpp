// The editor's command line, run as a user runs it: what it prints and its exit status, also
// where there is no display. None of these calls may show a window: each must end by itself.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    bool ended = false;
    QProcess::ExitStatus how = QProcess::NormalExit;
    int status = -1;
    QString out;
    QString err;
};

/// Runs the editor with these arguments; `display` false takes every way to a display away.
Run runEditor(const QStringList& arguments, bool display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    if (display)
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    else
        env.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(IRRGARTEN_EDITOR), arguments);
    Run run;
    run.ended = process.waitForFinished(30000);
    if (!run.ended) {
        process.kill();
        process.waitForFinished();
    }
    run.how = process.exitStatus();
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString kUsage = u"Aufruf: irrgarten [KARTE]"_s;

} // namespace

class TestArguments : public QObject {
    Q_OBJECT

private slots:
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("firstLine");
        const QString version = u"irrgarten "_s + QStringLiteral(IRRGARTEN_VERSION);
        QTest::newRow("--help, no display") << QStringList{u"--help"_s} << false << kUsage;
        QTest::newRow("--version, no display") << QStringList{u"--version"_s} << false << version;
        QTest::newRow("--help") << QStringList{u"--help"_s} << true << kUsage;
        QTest::newRow("--version") << QStringList{u"--version"_s} << true << version;
        QTest::newRow("--help beside a file and a wrong option")
            << QStringList{u"karte.map"_s, u"--falsch"_s, u"--help"_s} << false << kUsage;
        QTest::newRow("--help wins over --version") << QStringList{u"--version"_s, u"--help"_s} << false << kUsage;
        QTest::newRow("after Qt's own option") << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << false
                                               << version;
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
        QCOMPARE(run.out.section(u'\n', 0, 0), firstLine);
        QVERIFY(run.out.endsWith(u'\n'));
        QCOMPARE(run.err, QString());
        if (firstLine == kUsage) {
            // The options it explains, in German.
            for (const QString& part : {u"KARTE"_s, u"„Datei“ →\n             „Öffnen“"_s, u"--help"_s,
                                        u"--version"_s, u"-platform"_s, u"Rückgabewert"_s})
                QVERIFY2(run.out.contains(part), qPrintable(part));
        } else {
            QCOMPARE(run.out, firstLine + u'\n');
        }
    }

    void wrongCallsShowTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("two files") << QStringList{u"a.map"_s, u"b.map"_s}
                                   << u"Nur eine Karte auf einmal, nicht 2: ein Fenster hält eine Karte."_s;
        QTest::newRow("three files") << QStringList{u"a.map"_s, u"b.map"_s, u"c.map"_s}
                                     << u"Nur eine Karte auf einmal, nicht 3: ein Fenster hält eine Karte."_s;
        QTest::newRow("unknown long option") << QStringList{u"--falsch"_s} << u"Unbekannte Option „--falsch“."_s;
        QTest::newRow("unknown option with a value") << QStringList{u"--size=3"_s, u"a.map"_s}
                                                     << u"Unbekannte Option „--size=3“."_s;
        QTest::newRow("unknown short option") << QStringList{u"a.map"_s, u"-x"_s} << u"Unbekannte Option „-x“."_s;
        // Qt's own option and its value are Qt's: neither counts as a file nor is refused.
        QTest::newRow("Qt's option is not a file")
            << QStringList{u"-platform"_s, u"offscreen"_s, u"a.map"_s, u"-q"_s} << u"Unbekannte Option „-q“."_s;
        // After "--" everything is a file, --help too.
        QTest::newRow("--help after --") << QStringList{u"--"_s, u"--help"_s, u"a.map"_s}
                                         << u"Nur eine Karte auf einmal, nicht 2: ein Fenster hält eine Karte."_s;
        QTest::newRow("empty name") << QStringList{QString()} << u"Der Name der Karte ist leer."_s;
    }
    void wrongCallsShowTheUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runEditor(arguments, true);
        QVERIFY2(run.ended, "a window appeared");
        QCOMPARE(run.how, QProcess::NormalExit);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        // Qt may say something of its own first (about XDG_RUNTIME_DIR, for one).
        QVERIFY2(run.err.endsWith(u"irrgarten: "_s + message + u'\n' + kUsage + u"\nMehr mit: irrgarten --help\n"_s),
                 qPrintable(run.err));
    }

    // What the cases above without a display stand on: the editor itself cannot start there.
    void withoutDisplayTheWindowCannotStart()
    {
        const Run run = runEditor({}, false);
        QVERIFY(run.ended);
        QVERIFY(run.how == QProcess::CrashExit || run.status != 0);
    }
};

QTEST_GUILESS_MAIN(TestArguments)
#include "test_arguments.moc"
