// A map handed to the editor, as its command-line argument or dropped on the window, is opened
// exactly as "Öffnen" with that name: on the real window with its real dialogs and boxes,
// through the entry main() uses and through real drag-and-drop events.
#include "CellRects.h"
#include "BoardView.h"
#include "Shell.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "MapText.h"
#include "ModalDialogs.h"
#include "TestBoards.h"
#include "TestFiles.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::answerModal;
using irrgarten::testing::typeFileName;
using irrgarten::testing::variedBoard;
using namespace Qt::StringLiterals;

namespace {

// Hands a map to the real main window by name or by drag and drop and checks what follows: the
// board, the error box, the remembered file name, the name the open dialog offers next and the
// undo step. Each test makes its files with make(), builds a Window, which saves once so that a
// file name is remembered, and arms a box handler before the step, because a modal box would
// otherwise hold up the test. The drop test also sends the enter and move events first and checks
// that the map is opened after the drop event has returned.
enum class Item { Map, Missing, Folder, Pipe, TooLarge };

/// A board unlike the varied one, with one start and one goal.
Grid handedBoard()
{
    Grid grid;
    // Walls stand at 0, 3, 6 and so on. Start 1 and goal 7223 leave remainders 1 and 2 when
    // divided by 3, so neither of them replaces a wall.
    for (int i = 0; i < kCellCount; i += 3)
        grid.setKind(i, CellKind::Wall);
    grid.setKind(1, CellKind::Start);
    grid.setKind(kCellCount - 2, CellKind::Goal);
    grid.takeChanges();
    return grid;
}

bool make(Item item, const QString& path)
{
    // The result says whether the item now stands at the path as wanted. Missing succeeds by doing
    // nothing, since the absent file is the case itself.
    switch (item) {
    case Item::Map: return testing::writeBytes(path, testing::mapBytes(handedBoard()));
    case Item::Missing: return true;
    case Item::Folder: return QDir().mkdir(path);
    case Item::Pipe: return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Item::TooLarge: {
        QFile file(path); // sparse: no 16 MiB written
        // One byte past the limit is the smallest size that has to be refused, so a limit that is
        // off by one shows here.
        return file.open(QIODevice::WriteOnly) && file.resize(FileCommands::kMaxOpenBytes + 1);
    }
    }
    return false;
}

/// The error box that opening showed.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

/// Records and closes a box that appears although none should; call processEvents after the
/// step, so it cannot catch a later dialog.
void catchUnexpectedBox(Box& box)
{
    // The callback keeps a reference to box, so box must outlive the timer. With no message box
    // active it leaves box.text empty, and that emptiness is what the tests compare.
    QTimer::singleShot(0, [&box] {
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box.text = modal->text();
            modal->close();
        }
    });
}

void answerErrorBox(Box& box)
{
    answerModal([&box](QWidget* modal) {
        auto* shown = qobject_cast<QMessageBox*>(modal);
        // QVERIFY returns from the lambda alone. A dialog of another kind leaves box unfilled, and
        // the test still runs on to its own comparisons.
        QVERIFY(shown);
        box.title = shown->windowTitle();
        box.text = shown->text();
        box.icon = shown->icon();
        QTest::keyClick(shown, Qt::Key_Return);
    });
}

/// The real window, shown, with the varied board and a remembered file name from a real Save.
struct Window {
    TForm1 form;
    QString saved;

    explicit Window(const QTemporaryDir& dir) : saved(dir.filePath(u"gespeichert.map"_s))
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("window not exposed");
        form.grid() = variedBoard();
        // The answer is armed before the action is triggered, because the save dialog is modal and
        // nothing after trigger() could type into it.
        answerModal([this](QWidget* modal) { typeFileName(modal, saved); });
        form.form().Speichern1->trigger();
    }
    std::string board() { return WriteMap(form.grid()); }
    /// A map that was applied is one undo step and undo brings back the board before it;
    /// anything else adds no step.
    void checkUndo(bool applied, const std::string& before)
    {
        // Call this last in a test: for an applied map it performs the undo and so changes the
        // board. After that single undo the action must be disabled again, which shows that
        // opening added exactly one step.
        QCOMPARE(form.form().Rckgngig1->isEnabled(), applied);
        if (!applied)
            return;
        QCOMPARE(form.form().Rckgngig1->text(), u"&Rückgängig: Öffnen"_s);
        form.form().Rckgngig1->trigger();
        QVERIFY(board() == before);
        QVERIFY(!form.form().Rckgngig1->isEnabled());
    }
    /// What the open dialog offers when it opens next; cancelled.
    QStringList offered()
    {
        QStringList names;
        // Escape leaves the board and the remembered name alone, so asking for the offered name
        // does not disturb the checks that follow.
        answerModal([&names](QWidget* modal) {
            names = qobject_cast<QFileDialog*>(modal)->selectedFiles();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        form.form().ffnen1->trigger();
        return names;
    }
};

/// Changes the current folder for one test.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : mOld(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(mOld); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString mOld;
};

const QString kCannotOpen = u"Datei %1 kann nicht geöffnet werden."_s;

} // namespace

class TestHandover : public QObject {
    Q_OBJECT

private slots:
    void openingAName_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<bool>("relative"); // given relative to the current folder
        QTest::addColumn<QString>("error"); // %1: the absolute name; empty: none
        QTest::newRow("map") << Item::Map << false << QString();
        QTest::newRow("map, relative name") << Item::Map << true << QString();
        QTest::newRow("missing file") << Item::Missing << false << kCannotOpen;
        QTest::newRow("missing file, relative name") << Item::Missing << true << kCannotOpen;
        QTest::newRow("folder") << Item::Folder << false << kCannotOpen;
        QTest::newRow("named pipe") << Item::Pipe << false << kCannotOpen;
        QTest::newRow("over 16 MiB") << Item::TooLarge << false << u"Text überschreitet Memo-Kapazität."_s;
    }
    void openingAName()
    {
        QFETCH(Item, item);
        QFETCH(bool, relative);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString absolute = dir.filePath(u"karte.map"_s);
        QVERIFY(make(item, absolute));
        Window window(dir);
        QCOMPARE(window.form.fileCommands().CurrentFileName(), window.saved);
        const std::string before = window.board();

        Box box;
        if (error.isEmpty())
            catchUnexpectedBox(box);
        else
            answerErrorBox(box);
        {
            // The folder is changed for this call alone. The relative name has to be made absolute
            // inside openFile, since the later checks run in the old folder and still expect the
            // absolute name.
            CurrentFolder folder(dir.path());
            window.form.openFile(relative ? u"karte.map"_s : absolute);
        }
        QCoreApplication::processEvents();

        if (error.isEmpty()) {
            QCOMPARE(box.text, QString());
            QVERIFY(window.board() == WriteMap(handedBoard()));
            QCOMPARE(window.form.grid().StartIndex(), 1);
        } else {
            // The size message has no %1, and QString::arg warns when there is nothing to replace,
            // so arg is applied just where a placeholder exists.
            QCOMPARE(box.text, error.contains(u"%1"_s) ? error.arg(absolute) : error);
            QCOMPARE(box.title, QCoreApplication::applicationName());
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY(window.board() == before);
        }
        QCOMPARE(window.form.fileCommands().CurrentFileName(), window.saved);
        QVERIFY(window.form.isVisible());
        // A failed opening, too, leaves its absolute name as the open dialog's next choice, while
        // CurrentFileName stays the saved one.
        QCOMPARE(window.offered(), QStringList{absolute});
        window.checkUndo(error.isEmpty(), before);
    }

    void droppingFiles_data()
    {
        QTest::addColumn<QStringList>("urls"); // %1: the folder
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("error"); // %1: the folder
        const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QTest::newRow("one map") << QStringList{u"file://%1/karte.map"_s} << any << true << QString();
        QTest::newRow("one missing file") << QStringList{u"file://%1/fehlt.map"_s} << any << true
                                          << u"Datei %1/fehlt.map kann nicht geöffnet werden."_s;
        QTest::newRow("two maps") << QStringList{u"file://%1/karte.map"_s, u"file://%1/karte2.map"_s} << any << false
                                  << QString();
        QTest::newRow("a map on the web") << QStringList{u"https://example.invalid/karte.map"_s} << any << false
                                          << QString();
        QTest::newRow("no file at all") << QStringList{} << any << false << QString();
        // A file manager deletes the original of a move.
        QTest::newRow("only as a move") << QStringList{u"file://%1/karte.map"_s} << Qt::DropActions(Qt::MoveAction)
                                        << false << QString();
    }
    void droppingFiles()
    {
        QFETCH(QStringList, urls);
        QFETCH(Qt::DropActions, offered);
        QFETCH(bool, taken);
        QFETCH(QString, error);
        QTemporaryDir dir;
        for (const QString& name : {u"karte.map"_s, u"karte2.map"_s})
            QVERIFY(make(Item::Map, dir.filePath(name)));
        Window window(dir);
        const std::string before = window.board();

        QMimeData data;
        QList<QUrl> list;
        for (const QString& url : urls)
            list << QUrl(url.arg(dir.path()));
        // The row without URLs carries plain text that looks like a map's name, so a drop handler
        // that reads text instead of URLs would show up.
        if (list.isEmpty())
            data.setText(u"karte.map"_s);
        else
            data.setUrls(list);
        const QPoint over = window.form.form().Board->mapTo(&window.form, unzoomedCellRect(42).center());
        // The events go to the QWindow and not to a widget, so Qt's own dispatch finds the widget
        // under the pointer, as it does for a real drag.
        QWindow* target = window.form.windowHandle();

        // Shift held: the user asks for a move.
        QDragEnterEvent enter(over, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        QDragMoveEvent move(over, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(over, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Shift makes the event propose a move. A taken drop must nevertheless end as a copy, or
        // the source could delete the user's map.
        QCOMPARE(drop.proposedAction(), Qt::MoveAction);

        Box box;
        if (error.isEmpty())
            catchUnexpectedBox(box);
        else
            answerErrorBox(box);
        QCoreApplication::sendEvent(target, &drop);
        QCOMPARE(drop.isAccepted(), taken);
        if (taken)
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // Opened once the drop is over.
        QVERIFY(window.board() == before);
        if (error.isEmpty()) {
            // Nothing signals that no opening will come, so a delayed one gets 50 ms to happen
            // before the board is compared.
            QTest::qWait(50);
            QCOMPARE(box.text, QString());
        } else {
            // Opening runs after the drop event has returned, so the message is polled for instead
            // of compared once.
            QTRY_COMPARE(box.text, error.arg(dir.path()));
        }
        QVERIFY(window.board() == (taken && error.isEmpty() ? WriteMap(handedBoard()) : before));
        QCOMPARE(window.form.fileCommands().CurrentFileName(), window.saved);
        window.checkUndo(taken && error.isEmpty(), before);
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestHandover)
#include "test_handover.moc"
