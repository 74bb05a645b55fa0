// The window's file commands through its real dialogs, offscreen: open, save, the overwrite
// question, what the dialogs show and that they open no file.
#include "CellRects.h"
#include "BoardView.h"
#include "Shell.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "FileDialogModels.h"
#include "MapText.h"
#include "ModalDialogs.h"
#include "OpenWatch.h"
#include "PaintCounter.h"
#include "TestBoards.h"
#include "TestFiles.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;
using irrgarten::testing::answerModal;
using irrgarten::testing::typeFileName;
using irrgarten::testing::fileBytes;
using namespace Qt::StringLiterals;
using irrgarten::testing::makeFile;
using irrgarten::testing::OpenWatch;

using Fixture = irrgarten::testing::WindowFixture;

namespace {

/// A fresh board with cell 5 a wall.
Grid oneWall()
{
    Grid grid;
    grid.setKind(5, CellKind::Wall);
    return grid;
}

/// The ways a file reaches "Öffnen".
enum class Way { Menu, Argument, Drop };

/// Opens `name` on the shown, active window the way given, with real events: Strg+O answered by
/// the scripted open dialog, the name handed over as main() hands it, or a drop of its URL.
void openBy(Way way, testing::WindowFixture& fx, const QString& name)
{
    switch (way) {
    case Way::Menu:
        fx.ui.openAnswers << name;
        QTest::keyClick(fx.window(), Qt::Key_O, Qt::ControlModifier);
        return;
    case Way::Argument:
        fx.form.openFile(name);
        return;
    case Way::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(name)});
        const QPoint over = fx.cellCentre(42);
        QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fx.window(), &enter);
        QDropEvent drop(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fx.window(), &drop);
        QVERIFY(drop.isAccepted());
        QCoreApplication::processEvents(); // opened once the drop is over
        return;
    }
    }
}

} // namespace

class TestWindowFiles : public QObject {
    Q_OBJECT

private slots:
    // Every way of opening reads any file by the reader's rules; one that is no map gets the
    // information box after it, and an "Öffnen" that changed nothing is no undo step.
    void openingWhatIsNoMapSaysSo_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("information"); // after the name; null: none
        QTest::addColumn<int>("steps");
        const QByteArray map = testing::mapBytes(oneWall());
        const QString readWhatCould = u"; gelesen wurde, was sich lesen ließ."_s;
        const std::pair<Way, const char*> ways[] = {{Way::Menu, "menu"}, {Way::Argument, "argument"}, {Way::Drop, "drop"}};
        for (const auto& [way, name] : ways) {
            const QByteArray n(name);
            QTest::newRow(n + ": a map") << way << map << QString() << 1;
            QTest::newRow(n + ": a text") << way << QByteArray("Hallo\n1\n") << (u" ist keine Irrgarten-Karte: Zeile 1 ist „Hallo“"_s + readWhatCould) << 1;
            QTest::newRow(n + ": nothing to read") << way << QByteArray("Hallo Welt\n") << (u" ist keine Irrgarten-Karte: Zeile 1 ist „Hallo Welt“"_s + readWhatCould) << 0;
            QTest::newRow(n + ": empty") << way << QByteArray() << u" ist keine Irrgarten-Karte: die Datei ist leer; das Brett bleibt, wie es war."_s << 0;
        }
        QTest::newRow("menu: a map the board is already") << Way::Menu << testing::mapBytes(Grid{}) << QString() << 0;
        QTest::newRow("menu: control codes and a long line")
            << Way::Menu << QByteArray("\x1b[2J") + QByteArray(60, 'x') << (u" ist keine Irrgarten-Karte: Zeile 1 ist „\\x1b[2J"_s + QString(36, u'x') + u"…“"_s + readWhatCould) << 0;
    }
    void openingWhatIsNoMapSaysSo()
    {
        QFETCH(Way, way);
        QFETCH(QByteArray, content);
        QFETCH(QString, information);
        QFETCH(int, steps);
        QTemporaryDir dir;
        const QString name = dir.filePath(u"fremd.txt"_s);
        QVERIFY(testing::writeBytes(name, content));
        Fixture fx;
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));

        openBy(way, fx, name);
        QStringList expected;
        if (way == Way::Menu)
            expected << u"open dialog"_s;
        if (!information.isNull())
            expected << u"information: "_s + name + information;
        QTRY_COMPARE(fx.ui.log(), expected);
        QCOMPARE(fx.form.history().undoCount(), steps);
        QCOMPARE(fx.f.Rckgngig1->isEnabled(), steps > 0);
        // Read as the reader reads any file: "Hallo" changes nothing, the "1" after it cell 1.
        QCOMPARE(fx.form.grid().kind(1), content.startsWith("Hallo\n1") ? CellKind::Wall : CellKind::Path);
        QCOMPARE(fx.form.grid().kind(5), content == testing::mapBytes(oneWall()) ? CellKind::Wall : CellKind::Path);
        QVERIFY(fx.form.fileCommands().CurrentFileName().isEmpty());
    }

    // The real box: an information box over the board as already read.
    void realInformationBoxShowsOverTheReadBoard()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"notiz.txt"_s);
        QVERIFY(testing::writeBytes(name, "Notiz\n1\n"));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QColor shown;
        answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            shown = form.form().Board->grab(form.form().Board->cellRect(1)).toImage().pixelColor(5, 5);
            QTest::keyClick(box, Qt::Key_Return);
        });
        form.openFile(name);
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(text, name + u" ist keine Irrgarten-Karte: Zeile 1 ist „Notiz“; gelesen wurde, was sich lesen ließ."_s);
        QCOMPARE(shown, BoardView::colorOf(CellKind::Wall));
        QCOMPARE(form.grid().kind(1), CellKind::Wall);
    }

    void openShowsTheMap()
    {
        QTemporaryDir dir;
        Grid drawn;
        for (int i = 0; i < kCellCount; i += 3)
            drawn.setKind(i, CellKind::Wall);
        drawn.setKind(4000, CellKind::Start);
        QFile file(dir.filePath(u"karte.map"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(WriteMap(drawn)));
        file.close();

        Fixture fx;
        fx.ui.openAnswers << file.fileName();
        fx.f.ffnen1->trigger();
        QVERIFY(fx.ui.errors().isEmpty());
        QCOMPARE(fx.form.grid().StartIndex(), 4000);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), drawn.count(CellKind::Wall));
        QTRY_COMPARE(fx.shown(4000), BoardView::colorOf(CellKind::Start));
        const QImage board = fx.f.Board->grab().toImage();
        for (int i : {0, 1, 3, 7223, 7224})
            QCOMPARE(board.pixelColor(unzoomedCellRect(i).center()), BoardView::colorOf(drawn.kind(i)));
    }

    // Four saves on one window, each relying on the state the one before left: a first save with a
    // name, a silent one, a refused overwrite and an accepted one.
    void realDialogsSaveAskAndRemember()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"karte.txt"_s);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.grid().setKind(3, CellKind::Wall);

        // First Save: the save dialog asks for a name, in German.
        QString dialogTitle;
        // The answer is armed before the action is triggered, because trigger() returns only once
        // the modal dialog has closed. The title is copied out for checking after that.
        answerModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), u"SaveDialog1"_s);
            dialogTitle = modal->windowTitle();
            typeFileName(modal, target);
        });
        form.form().Speichern1->trigger();
        QCOMPARE(dialogTitle, u"Speichern unter"_s); // Qt's own title, translated
        QCOMPARE(form.fileCommands().CurrentFileName(), target);
        QVERIFY(fileBytes(target) == QByteArray::fromStdString(WriteMap(form.grid())));

        // Second Save writes silently: a dialog appearing now would be answered by cancelling.
        form.grid().setKind(4, CellKind::Wall);
        bool asked = false;
        // The timer fires in whichever event loop runs first: the dialog's own, if one opens, or
        // the processEvents call below. Closing the dialog keeps an unexpected one from hanging
        // the test.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                asked = true;
                modal->close();
            }
        });
        form.form().Speichern1->trigger();
        // Lets the timer run when no dialog appeared. It captures locals by reference and so must
        // fire before this function ends.
        QCoreApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(fileBytes(target) == QByteArray::fromStdString(WriteMap(form.grid())));

        // Save as onto the existing file: the question, answered with Escape, writes nothing.
        const QByteArray before = fileBytes(target);
        // Makes the grid differ from the file, so that an unwanted write would change the bytes
        // compared below.
        form.grid().setKind(5, CellKind::Wall);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        QPoint centre;
        // Two answers are nested: the outer one handles the save dialog and, before entering the
        // name, arms the inner one for the question that the name brings up. What the question
        // shows is copied to locals and checked after both have closed.
        answerModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), u"SaveDialog1"_s);
            // The dialog offers the name chosen last time again.
            QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0), target);
            answerModal([&](QWidget* question) {
                auto* box = qobject_cast<QMessageBox*>(question);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                defaultButton = box->defaultButton()->text();
                centre = box->frameGeometry().center();
                QTest::keyClick(box, Qt::Key_Escape);
            });
            // Entering the existing name raises the overwrite question, so this must come after
            // the inner answer is armed.
            typeFileName(modal, target);
        });
        form.form().Speichernunter1->trigger();
        QCOMPARE(title, u"Bestätigung"_s);
        QCOMPARE(text, FileCommands::overwriteQuestion(target));
        QCOMPARE(icon, QMessageBox::Question);
        // Sorted because the order of the buttons depends on the platform's style; the comparison
        // is about which ones exist.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"&Ja"_s, u"&Nein"_s}));
        QCOMPARE(defaultButton, u"&Ja"_s);
        // The question sits in the middle of the screen. Two pixels of tolerance absorb the
        // rounding when odd widths and heights are halved.
        QVERIFY((centre - form.screen()->geometry().center()).manhattanLength() <= 2);
        QVERIFY(fileBytes(target) == before);
        // Refusing the overwrite also clears the current file name, although an earlier save had
        // set it to this very file.
        QVERIFY(form.fileCommands().CurrentFileName().isEmpty());

        // Again, answered with Return: the default "&Ja" writes and remembers the name.
        answerModal([&](QWidget* modal) {
            answerModal([&](QWidget* question) { QTest::keyClick(question, Qt::Key_Return); });
            typeFileName(modal, target);
        });
        form.form().Speichernunter1->trigger();
        // The file now holds the wall on cell 5 that the refused save had left out.
        QVERIFY(fileBytes(target) == QByteArray::fromStdString(WriteMap(form.grid())));
        QCOMPARE(form.fileCommands().CurrentFileName(), target);
    }

    // Each dialog offers the name last chosen in it; a name typed in and then cancelled is
    // forgotten.
    void cancelledNameIsNotOfferedAgain_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("save dialog") << true;
        QTest::newRow("open dialog") << false;
    }
    // Opens the same dialog three times: accept a name, type another and cancel, then look at what
    // is offered. Both rows run the same steps.
    void cancelledNameIsNotOfferedAgain()
    {
        QFETCH(bool, saving);
        QTemporaryDir dir;
        const QString chosen = dir.filePath(u"erste.map"_s);
        const QString typed = dir.filePath(u"zweite.map"_s);
        // Opening needs an existing file, whereas the save dialog creates it in the first round.
        // The QFile is closed, and so flushed, at the end of this block.
        if (!saving) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(WriteMap(Grid{})));
        }
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAction* command = saving ? form.form().Speichernunter1 : form.form().ffnen1;

        answerModal([&](QWidget* modal) { typeFileName(modal, chosen); });
        command->trigger();
        QVERIFY(QFile::exists(chosen));

        answerModal([&](QWidget* modal) {
            // Sets the text without accepting the dialog, which Escape then leaves.
            modal->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(typed);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        command->trigger();

        QStringList offered;
        QString shown;
        answerModal([&](QWidget* modal) {
            offered = qobject_cast<QFileDialog*>(modal)->selectedFiles();
            shown = modal->findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        command->trigger();
        // The dialog reports the full path, while its edit line shows the name without the folder.
        QCOMPARE(offered, QStringList{chosen});
        QCOMPARE(shown, u"erste.map"_s);
        // Cancelling the save dialog must not have created the file either.
        QVERIFY(!QFile::exists(typed));
    }

    void completerPopupCloses()
    {
        // The name completer's popup, shown while typing, must not stay behind over the board
        // once Return has accepted the dialog.
        QTemporaryDir dir;
        const QString name = dir.filePath(u"karte.map"_s);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(WriteMap(Grid{})));
        file.close();
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A QPointer becomes null if the popup is destroyed, so the checks at the end can use it
        // without touching a deleted widget.
        QPointer<QWidget> popup;
        answerModal([&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(u"fileNameEdit"_s);
            QVERIFY(edit && edit->completer());
            edit->setText(name);
            // setText does not start completion, as that follows typing by the user, so the prefix
            // is set and the popup raised by hand.
            edit->completer()->setCompletionPrefix(name);
            edit->completer()->complete();
            popup = edit->completer()->popup();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        form.form().ffnen1->trigger();
        // The popup must still exist for the next check to mean anything; it has to be hidden, not
        // merely gone.
        QVERIFY(popup);
        QVERIFY(!popup->isVisible());
    }

    // The dialogs' types and icons come from a file's name and kind; the file is never opened,
    // so a named pipe or a /proc file cannot block the dialog. Content that Qt's own provider
    // would sniff (a script, text) does not change the type.
    void iconProviderGoesByNameOnly_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder, or an absolute path
        QTest::addColumn<QByteArray>("content"); // null: a named pipe
        QTest::addColumn<QString>("type");
        QTest::newRow("script without extension") << u"skript"_s << "#!/bin/sh\necho hallo\n"_ba << u"unbekannt"_s;
        QTest::newRow("text named as a picture") << u"bild.png"_s << "kein Bild\n"_ba << u"PNG-Bild"_s;
        QTest::newRow("map") << u"karte.map"_s << "0\n"_ba << u"unbekannt"_s;
        // The pipe's type is expected with a capital letter, unlike the other unknown files, and
        // the comparison is case-sensitive.
        QTest::newRow("named pipe") << u"rohr"_s << QByteArray() << u"Unbekannt"_s;
        // The content is not used here: the test creates nothing for an absolute path.
        QTest::newRow("file under /proc") << u"/proc/self/status"_s << QByteArray() << u"unbekannt"_s;
    }
    void iconProviderGoesByNameOnly()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QTemporaryDir dir;
        const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
        // The two are equal just for an absolute path. A name such as "skript" gets the folder put
        // in front and its file is made first.
        if (path != name)
            QVERIFY(makeFile(path, content));
        // Starts after makeFile so that the test's own writing is not counted.
        OpenWatch watch(dir.path());
        NameOnlyIconProvider provider;
        const QFileInfo info(path);
        QCOMPARE(provider.type(info), type);
        QVERIFY(!provider.icon(info).isNull());
        QCOMPARE(watch.opened(), QStringList());
    }

    // Under LANG=C (CTest sets it) the dialogs still write sizes and dates in German, and they
    // show a folder with a script and a named pipe (which Qt leaves out of the list) without
    // opening either.
    void fileDialogsShowGermanDetailsAndOpenNoFile()
    {
        // A precondition: with the system locale at C, German sizes and dates can come only from
        // the program and not from the environment.
        QVERIFY2(QLocale::system().name() == u"C"_s, "runs under LC_ALL=C.UTF-8");
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.filePath(u"karte.map"_s), QByteArray(2048, '0')));
        {
            // The time is set through an open file, so the block ends that handle before the watch
            // begins.
            QFile file(dir.filePath(u"karte.map"_s));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(14, 5)), QFileDevice::FileModificationTime));
        }
        QVERIFY(makeFile(dir.filePath(u"skript"_s), "#!/bin/sh\necho hallo\n"_ba));
        QVERIFY(makeFile(dir.filePath(u"rohr"_s), QByteArray()));
        // One watch spans both dialogs; it starts after the last test file is made and is read
        // once, after the loop.
        OpenWatch watch(dir.path());
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QAction* command : {form.form().ffnen1, form.form().Speichernunter1}) {
            bool ours = false, listed = false;
            QMap<QString, QStringList> rows; // name: size, type, date
            answerModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                // The icon provider is no QObject, so qobject_cast cannot be used on it.
                ours = dynamic_cast<const NameOnlyIconProvider*>(dialog->iconProvider()) != nullptr;
                dialog->setDirectory(dir.path());
                auto* view = dialog->findChild<QTreeView*>(u"treeView"_s);
                // The file model reads the folder in the background. qWaitFor keeps the event loop
                // running and rebuilds the rows on each try until they are complete or the time is
                // up.
                listed = QTest::qWaitFor([&] {
                    const QAbstractItemModel* model = view->model();
                    const QModelIndex root = view->rootIndex();
                    rows.clear();
                    for (int row = 0; row < model->rowCount(root); ++row) {
                        // The name from column 0 is the key, so the list holds size, type and date
                        // at 0, 1 and 2.
                        QStringList& details = rows[model->index(row, 0, root).data().toString()];
                        for (int column : {1, 2, 3})
                            details << model->index(row, column, root).data().toString();
                    }
                    // Two rows out of three entries, because the pipe is not listed. Index 1 is
                    // the type, which may still be empty while the details load.
                    return rows.size() == 2 && !rows[u"karte.map"_s][1].isEmpty() && !rows[u"skript"_s][1].isEmpty();
                });
                // Sent even when the wait timed out, so that trigger() returns and the checks
                // below can report it.
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            command->trigger();
            QVERIFY(ours);
            QVERIFY(listed);
            // 2048 bytes are 2 × 1024, shown with a decimal comma; the date is the modification
            // time set above.
            QCOMPARE(rows[u"karte.map"_s], (QStringList{u"2,00 KiB"_s, u"unbekannt"_s, u"01.03.24 14:05"_s}));
            // Just the type is compared, since the script's date is the moment the test ran.
            QCOMPARE(rows[u"skript"_s].value(1), u"unbekannt"_s);
        }
        QCOMPARE(watch.opened(), QStringList());
    }

    // The dialogs' name header shows one blank icon for good: a new one for every repaint
    // grew Qt's pixmap cache by about a kilobyte with every opening of a dialog.
    void fileDialogHeaderIconIsTheSameEachTime()
    {
        QFileSystemModel files;
        DefaultLocaleFileModel model;
        model.setSourceModel(&files);
        // Asks the model anew on each call, as the header does for each repaint.
        const auto icon = [&] { return model.headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>(); };
        QVERIFY(!icon().isNull());
        // Equal cache keys mean both calls returned the same icon, not merely two that look alike.
        QCOMPARE(icon().cacheKey(), icon().cacheKey());
        QCOMPARE(icon().availableSizes(), QList<QSize>{QSize(16, 1)});
    }

    void realErrorBoxOnOpeningAMissingFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(u"fehlt.txt"_s);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A mark on the board that must survive the failed opening.
        form.grid().setKind(9, CellKind::Goal);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        answerModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), u"OpenDialog1"_s);
            QCOMPARE(modal->windowTitle(), u"Öffnen"_s);
            // Armed before the missing name is entered, because accepting it brings up the error
            // box while the outer answer is still running.
            answerModal([&](QWidget* error) {
                auto* box = qobject_cast<QMessageBox*>(error);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                QTest::keyClick(box, Qt::Key_Return);
            });
            typeFileName(modal, missing);
        });
        form.form().ffnen1->trigger();
        QCOMPARE(title, QCoreApplication::applicationName());
        // With no name set by the program, Qt takes the executable's, so this pins the title to
        // the test's own name.
        QCOMPARE(title, u"test_window_files"_s);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(text, u"Datei "_s + missing + u" kann nicht geöffnet werden."_s);
        // The failed opening left the grid as it was, with neither a cleared board nor a second
        // goal.
        QCOMPARE(form.grid().kind(9), CellKind::Goal);
        QCOMPARE(form.grid().count(CellKind::Goal), 1);
        QVERIFY(form.isVisible());
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestWindowFiles)
#include "test_window_files.moc"
