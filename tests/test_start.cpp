// The editor's start, run in this process through the very function main() calls: which of the
// words reach Qt, and which map the window opens. After "--" each word is a map's name, however
// much it looks like one of Qt's options; before it, Qt's options keep working.
#include "Start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// The running test's hook into the application the editor makes, if it set one.
std::function<void()> gOnApplication;

void callOnApplication()
{
    if (gOnApplication)
        gOnApplication();
}
Q_COREAPP_STARTUP_FUNCTION(callOnApplication)

/// What the editor showed first, and what Qt had been told by then.
struct Seen {
    int status = -1; ///< what runEditor returned
    bool started = false; ///< an application was made
    QString boxText;
    bool rightToLeft = false;
    QString styleSheet;
    QString sessionId;
};

/// Waits for the editor's first box, notes it, closes it and ends the editor; ends it after
/// 20 s without one, too.
void noteFirstBox(Seen& seen)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&seen, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        seen.boxText = box->text();
        seen.rightToLeft = QGuiApplication::isRightToLeft();
        seen.styleSheet = qApp->styleSheet();
        seen.sessionId = qApp->sessionId();
        box->close();
        QCoreApplication::quit();
    });
    poll->start(10);
    QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
}

/// Runs the editor as `irrgarten ARGUMENTS` in the current folder until its first box.
Seen runUntilFirstBox(const QStringList& arguments)
{
    Seen seen;
    gOnApplication = [&seen] {
        seen.started = true;
        noteFirstBox(seen);
    };
    QList<QByteArray> words{"irrgarten"};
    for (const QString& argument : arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    seen.status = irrgarten::runEditor(static_cast<int>(words.size()), argv.data());
    gOnApplication = nullptr;
    return seen;
}

/// Unsets an environment variable for its lifetime, then puts back what was there.
class Unset {
public:
    explicit Unset(const char* name) : mName(name), mWasSet(qEnvironmentVariableIsSet(name)), mValue(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~Unset()
    {
        if (mWasSet)
            qputenv(mName, mValue);
    }
    Unset(const Unset&) = delete;
    Unset& operator=(const Unset&) = delete;

private:
    const char* mName;
    bool mWasSet;
    QByteArray mValue;
};

} // namespace

class TestStart : public QObject {
    Q_OBJECT

private slots:
    // -platform offscreen needs no display: the editor starts and opens the map, where without
    // it and with no display anywhere it ends at once, before any application is made.
    void aPlatformOptionNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("starts");
        QTest::newRow("-platform offscreen") << QStringList{u"-platform"_s, u"offscreen"_s, u"fehlt.map"_s} << true;
        QTest::newRow("--platform=offscreen") << QStringList{u"fehlt.map"_s, u"--platform=offscreen"_s} << true;
        QTest::newRow("no platform") << QStringList{u"fehlt.map"_s} << false;
    }
    void aPlatformOptionNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, starts);
        const Unset platform("QT_QPA_PLATFORM");
        const Unset x11("DISPLAY");
        const Unset wayland("WAYLAND_DISPLAY");
        const Unset session("XDG_SESSION_TYPE");
        const Seen seen = runUntilFirstBox(arguments);
        QCOMPARE(seen.started, starts);
        QCOMPARE(seen.status, starts ? 0 : 1);
        QCOMPARE(seen.boxText.isEmpty(), !starts);
        if (starts)
            QVERIFY2(seen.boxText.endsWith(u"fehlt.map kann nicht geöffnet werden."_s), qPrintable(seen.boxText));
    }

    void theMapAndQtsOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("map");        // the name the open error box names
        QTest::addColumn<bool>("rightToLeft");   // -reverse reached Qt
        QTest::addColumn<QString>("styleSheet"); // what -stylesheet gave Qt
        QTest::addColumn<QString>("sessionId");  // what -session gave Qt
        QTest::newRow("-reverse after --")
            << QStringList{u"--"_s, u"-reverse"_s} << u"-reverse"_s << false << QString() << QString();
        QTest::newRow("-stylesheet=… after --") << QStringList{u"--"_s, u"-stylesheet=leer.css"_s}
                                                << u"-stylesheet=leer.css"_s << false << QString() << QString();
        QTest::newRow("-session after --")
            << QStringList{u"--"_s, u"--session"_s} << u"--session"_s << false << QString() << QString();
        QTest::newRow("Qt's option after the map, no --") << QStringList{u"fehlt.map"_s, u"-session"_s, u"zwei"_s}
                                                          << u"fehlt.map"_s << false << QString() << u"zwei"_s;
        // Qt keeps -reverse and a style sheet for every later application in the process: the
        // row that hands them to Qt comes last.
        QTest::newRow("Qt's options before --") << QStringList{u"--reverse"_s,        u"-stylesheet"_s, u"leer.css"_s,
                                                               u"-session=sitzung"_s, u"--"_s,          u"-fehlt.map"_s}
                                                << u"-fehlt.map"_s << true << u"file:///leer.css"_s << u"sitzung"_s;
    }
    void theMapAndQtsOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, map);
        QFETCH(bool, rightToLeft);
        QFETCH(QString, styleSheet);
        QFETCH(QString, sessionId);
        QTemporaryDir dir;
        QFile sheet(dir.filePath(u"leer.css"_s));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.close();
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const Seen seen = runUntilFirstBox(arguments);
        QDir::setCurrent(old);
        // The open error box, as for any missing file: the name was opened as "Öffnen" opens it.
        QCOMPARE(seen.boxText, u"Datei %1 kann nicht geöffnet werden."_s.arg(QDir(dir.path()).filePath(map)));
        QCOMPARE(seen.rightToLeft, rightToLeft);
        QCOMPARE(seen.styleSheet, styleSheet);
        QCOMPARE(seen.sessionId, sessionId);
    }
};

int main(int argc, char* argv[])
{
    // Each run makes its own application; the file dialogs' state stays out of the user's folders.
    QStandardPaths::setTestModeEnabled(true);
    TestStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start.moc"
