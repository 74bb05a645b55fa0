// The view remembered between runs: zoom and colours in the user's settings, under a private
// XDG_CONFIG_HOME, kept, written at once when they change, and a missing, damaged or
// nonsensical file giving the defaults without a word.
#include "BoardView.h"
#include "Shell.h"
#include "Unit1.h"
#include "ViewSettings.h"
#include "ui_Unit1.h"

#include "ScriptedUi.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace irrgarten;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(irrgarten::PaletteName)

namespace {

/// The folder XDG_CONFIG_HOME names for the whole run, set before Qt looks.
QTemporaryDir* gConfig = nullptr;

QString settingsFile() { return gConfig->filePath(u"irrgarten/irrgarten.conf"_s); }

/// A window as the program starts one: it reads the view, then remembers it.
struct Started {
    testing::ScriptedUi ui;
    TForm1 form{&ui};
    Started() { form.rememberView(); }
    int cellSize() { return form.form().Board->cellSize(); }
    PaletteName colours() { return form.display().colours(); }
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QDir(gConfig->filePath(u"irrgarten"_s)).removeRecursively();
    }

    // Nothing there: the defaults, and nothing written until the view changes.
    void missingGivesTheDefaults()
    {
        Started w;
        QCOMPARE(w.cellSize(), 10);
        QCOMPARE(w.colours(), PaletteName::Standard);
        QVERIFY(!QFile::exists(settingsFile()));
        QCOMPARE(w.ui.errors(), QStringList());
    }

    // Each change is in the file at once, in $XDG_CONFIG_HOME, while the window still runs (a
    // crash or a kill later keeps it), and the next start shows the board so.
    void keptForTheNextStart()
    {
        {
            Started w;
            w.form.form().Vergrern1->trigger();
            QCOMPARE(readViewSettings(), (ViewSettings{15, PaletteName::Standard}));
            QVERIFY(QFile::exists(settingsFile()));
            w.form.form().FrFarbfehlsichtige1->trigger();
            QCOMPARE(readViewSettings(), (ViewSettings{15, PaletteName::ColourBlind}));
            w.form.form().Vergrern1->trigger();
            w.form.form().HoherKontrast1->trigger();
            const QByteArray text = testing::fileBytes(settingsFile());
            QVERIFY2(text.contains("Feldgroesse=20") && text.contains("Farben=kontrast"), text.constData());
        }
        Started again;
        QCOMPARE(again.cellSize(), 20);
        QCOMPARE(again.colours(), PaletteName::HighContrast);
        QVERIFY(again.form.form().HoherKontrast1->isChecked());
        QVERIFY(!again.form.form().Wievorgegeben1->isChecked());
        // A window not asked to remember keeps to the defaults and writes nothing.
        testing::ScriptedUi ui;
        TForm1 plain(&ui);
        QCOMPARE(plain.form().Board->cellSize(), 10);
        plain.form().Verkleinern1->trigger();
        QCOMPARE(readViewSettings(), (ViewSettings{20, PaletteName::HighContrast}));
    }

    // Whatever stands there: each value that is not one of the allowed gives its default, the
    // other value is kept, and there is never an error box.
    void damagedGivesTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<PaletteName>("colours");
        const auto row = [](const char* name, const QByteArray& content, int size, PaletteName colours) {
            QTest::newRow(name) << content << size << colours;
        };
        row("both good", "[Ansicht]\nFeldgroesse=30\nFarben=farbfehlsichtig\n", 30, PaletteName::ColourBlind);
        row("empty", "", 10, PaletteName::Standard);
        row("no zoom size", "[Ansicht]\nFeldgroesse=11\nFarben=kontrast\n", 10, PaletteName::HighContrast);
        row("zoom too large", "[Ansicht]\nFeldgroesse=400\n", 10, PaletteName::Standard);
        row("zoom negative", "[Ansicht]\nFeldgroesse=-10\n", 10, PaletteName::Standard);
        row("zoom no number", "[Ansicht]\nFeldgroesse=zehn\nFarben=kontrast\n", 10, PaletteName::HighContrast);
        row("zoom with a unit", "[Ansicht]\nFeldgroesse=20px\n", 10, PaletteName::Standard);
        row("unknown palette", "[Ansicht]\nFeldgroesse=20\nFarben=grau\n", 20, PaletteName::Standard);
        row("paper's palette", "[Ansicht]\nFarben=schwarzweiss\n", 10, PaletteName::Standard);
        row("a list", "[Ansicht]\nFeldgroesse=20, 30\nFarben=kontrast, standard\n", 10, PaletteName::Standard);
        row("another section", "[General]\nFeldgroesse=20\n", 10, PaletteName::Standard);
        row("binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\xff\xfe[Ansicht\n=\n", 22), 10, PaletteName::Standard);
        row("broken lines", "[Ansicht\nFeldgroesse\n=20\n[[]]\n", 10, PaletteName::Standard);
    }
    void damagedGivesTheDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, cellSize);
        QFETCH(PaletteName, colours);
        QVERIFY(QDir().mkpath(gConfig->filePath(u"irrgarten"_s)));
        QVERIFY(testing::writeBytes(settingsFile(), content));
        // Qt keeps each settings file it read and reads it again only when its size or time
        // changed: the last row's file, as long as this one, may have been written within the
        // same tick of the file system's clock, and would be taken for this one.
        static int rows = 0;
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - ++rows), QFileDevice::FileModificationTime));
        Started w;
        QCOMPARE(w.cellSize(), cellSize);
        QCOMPARE(w.colours(), colours);
        QCOMPARE(w.ui.errors(), QStringList());
        // And the next change writes a sound file.
        w.form.form().Originalgre1->trigger();
        w.form.form().Vergrern1->trigger();
        QCOMPARE(readViewSettings().cellSize, 15);
    }

    // A settings file that cannot be read or written (a folder in its place): the defaults,
    // a window that works, and no error.
    void unreadableGivesTheDefaults()
    {
        QVERIFY(QDir().mkpath(settingsFile()));
        Started w;
        QCOMPARE(w.cellSize(), 10);
        w.form.form().Vergrern1->trigger();
        w.form.form().HoherKontrast1->trigger();
        QCOMPARE(w.cellSize(), 15);
        QCOMPARE(w.colours(), PaletteName::HighContrast);
        QCOMPARE(w.ui.errors(), QStringList());
        QVERIFY(QFileInfo(settingsFile()).isDir());
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir config;
    gConfig = &config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    initApplication();
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings.moc"
