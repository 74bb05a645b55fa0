// The real window driven through real input events, offscreen.
#include "BoardView.h"
#include "Shell.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "DialogUi.h"
#include "FileDialogModels.h"
#include "MapText.h"
#include "ModalDialogs.h"
#include "PaintCounter.h"
#include "ScriptedUi.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QColorSpace>
#include <QCompleter>
#include <QAbstractItemView>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace irrgarten;
using irrgarten::testing::PaintCounter;
using irrgarten::testing::answerModal;
using irrgarten::testing::typeFileName;
using irrgarten::testing::ScriptedUi;
using irrgarten::testing::fileBytes;
using namespace Qt::StringLiterals;

// CellKind is a column type in randomButtonsReadTheirOwnSliders_data, and QTest stores and fetches
// column values by their meta type. The macro specialises a Qt template, so it has to stand at
// global scope, outside the irrgarten namespace.
Q_DECLARE_METATYPE(irrgarten::CellKind)

namespace {

/// One shown window per test, with helpers that send input through the window system, so the
/// pointer grab after a press and the double-click sequence are Qt's own.
struct Fixture {
    // The declaration order matters: `form` keeps the address of `ui`, and `f` refers into `form`.
    // Members are built in this order and destroyed in reverse, so the window is gone before the
    // scripted dialogs it was given.
    ScriptedUi ui;
    TForm1 form{&ui};
    Ui::TForm1& f = form.form();

    // Shows the window and waits until the window system has exposed it, since input and painting
    // mean nothing before that. A failure ends the run with qFatal; a QVERIFY would merely return
    // from the constructor and let the test go on with a window that is not there.
    Fixture()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("window not exposed");
    }
    QWindow* window() const { return form.windowHandle(); }
    // Input is sent to the top-level window, so a position inside a nested widget has to be
    // translated into the form's coordinates first. `widget` must lie inside the form, as mapTo()
    // requires.
    QPoint inWindow(QWidget* widget, QPoint pos) const { return widget->mapTo(&form, pos); }
    QPoint cellCentre(int index) const { return inWindow(f.Board, BoardView::cellRect(index).center()); }

    // The event goes to the window and not to the board. Qt then picks the receiving widget by
    // position or by the current grab, which is what the drag and capture tests rely on.
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window(), b, {}, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(window(), b, {}, p); }
    void moveTo(QPoint p) { QTest::mouseMove(window(), p); }
    // Press and release without a move in between. What the click does depends on the tool and
    // mode chosen before it; without them the grid stays as it is.
    void clickCell(int index)
    {
        press(cellCentre(index));
        release(cellCentre(index));
    }
    // Clicks 8 pixels from the left edge at half height, on the button's own mark or text. QTest's
    // default position is the widget's centre, and in an item wider than its caption that can miss
    // the part a radio button reacts to.
    void choose(QRadioButton* item) { QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2)); }
    // `index` must be 0 to 3 and is not checked. The order of the array is that of the tool
    // constants the tests pass in, for example ToolWall for the item captioned "Mauer".
    void tool(int index)
    {
        QRadioButton* items[] = {f.RadioGroup1Item0, f.RadioGroup1Item1, f.RadioGroup1Item2, f.RadioGroup1Item3};
        choose(items[index]);
    }
    void mode(int index) { choose(index == 0 ? f.RadioGroup2Item0 : f.RadioGroup2Item1); }
    // Gives the colour the board draws for a cell, by rendering that cell into a picture and
    // reading one pixel well away from its edges. Rendering makes the board paint, so tests that
    // count paints read their counter before they call this.
    QColor shown(int index) const
    {
        return f.Board->grab(BoardView::cellRect(index)).toImage().pixelColor(5, 5);
    }
};

/// The names of the files in a folder that were opened while it watched (inotify).
class OpenWatch {
public:
    // IN_NONBLOCK is what lets opened() stop: with nothing left to read, read() fails at once
    // instead of waiting for the next event. IN_CLOEXEC keeps the descriptor out of programs
    // started from this process.
    explicit OpenWatch(const QString& folder) : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Opens are recorded from this call on. Tests therefore create their files first and
        // construct the watch afterwards, or their own writing would show up in the list.
        if (mFd < 0 || inotify_add_watch(mFd, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
            qFatal("inotify not available");
    }
    ~OpenWatch() { ::close(mFd); }
    // Two copies would share one descriptor and close it twice.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Empties the queue of events and returns each file name once, however often the file was
    // opened. A second call reports just what happened since the first.
    QStringList opened()
    {
        QStringList names;
        // The bytes are read back as inotify_event structures, so the buffer needs their
        // alignment. 4096 bytes hold several events even with the longest file names; a buffer too
        // small for the next event would make read() fail.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(mFd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0) // 0: the folder itself, listed
                    names << QString::fromUtf8(event->name);
                // An event is followed by `len` bytes of name, padded with null bytes so that the
                // next event is aligned again. For "skript" that is 16 bytes of header plus 16 of
                // padded name, so the next event starts 32 bytes on.
                p += sizeof(inotify_event) + event->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int mFd;
};

/// Makes the file at `path`: a named pipe for a null `content`, otherwise a file holding it.
bool makeFile(const QString& path, const QByteArray& content)
{
    // Null and empty differ: QByteArray() makes a pipe, while an empty but non-null array would
    // make an empty file. Mode 0600 keeps the pipe to the current user.
    if (content.isNull())
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    QFile file(path);
    // Reports a file that cannot be opened or a short write as false. The QFile closes, and so
    // flushes, when it goes out of scope, which means the content is on disk once the caller goes
    // on.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}


// The text a widget shows, whichever property holds it: a group box has a title, buttons and
// labels have a text. For other widgets, such as the sliders and the board, the result is a null
// string, which compares equal to the empty text in their layout rows.
QString caption(QWidget* w)
{
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

} // namespace

// Test cases for the window, run by QTest as private slots; a slot ending in `_data` fills the
// table from which its namesake is run once per row. Most cases build a Fixture, choose a tool and
// a mode, send mouse or key input through the window and then compare the grid, the drawn colours
// or both. Cases about dialogs build a plain TForm1 without the scripted answers, so that real
// dialogs open, and arm answerModal() before they trigger the command, because the command does
// not come back until its dialog is closed. No window or grid is shared between cases, but
// application-wide settings are, so a case that changes them has to restore them.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The row's tag, which QTest prints on failure, is also the object name that the test
        // looks up.
        auto row = [](const char* name, const char* parent, QRect g, const QString& text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << g << text;
        };
        // Rectangles are relative to the parent named in the same row. A width of 0 marks a widget
        // whose size is not fixed, and then only its position is compared.
        row("GroupBox1", "Panel1", {464, 0, 881, 881}, u"Irrgarten"_s);
        row("GroupBox2", "Panel1", {8, 0, 449, 441}, {});
        row("GroupBox3", "Panel1", {8, 440, 449, 441}, {});
        row("Board", "GroupBox1", {15, 20, 850, 850}, {});
        row("RadioGroup1", "GroupBox2", {24, 32, 185, 105}, u"RadioGroup1"_s);
        row("RadioGroup2", "GroupBox2", {240, 32, 185, 73}, u"RadioGroup2"_s);
        row("TrackBar1", "GroupBox2", {24, 152, 150, 45}, {});
        row("Button3", "GroupBox2", {192, 152, 75, 25}, u"Button3"_s);
        row("TrackBar2", "GroupBox2", {24, 200, 150, 45}, {});
        // Button4 carries the caption "Button3", the same as the button above it, so the two are
        // told apart by object name and not by what they show.
        row("Button4", "GroupBox2", {192, 200, 75, 25}, u"Button3"_s);
        row("Button1", "GroupBox2", {32, 272, 121, 25}, u"Start zufällig setzen"_s);
        row("Button2", "GroupBox2", {184, 272, 121, 25}, u"Ziel zufällig setzen"_s);
        row("TrackBar3", "GroupBox2", {48, 320, 150, 45}, {});
        row("Button5", "GroupBox2", {216, 344, 75, 25}, u"Button5"_s);
        row("TrackBar4", "GroupBox2", {48, 360, 150, 45}, {});
        // Labels size themselves to their text: only their top-left corner is fixed.
        row("Label1", "GroupBox2", {16, 160, 0, 0}, u"0"_s);
        row("Label2", "GroupBox2", {16, 208, 0, 0}, u"0"_s);
        row("Label3", "GroupBox2", {32, 328, 0, 0}, u"0"_s);
        row("Label4", "GroupBox2", {32, 368, 0, 0}, u"0"_s);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        Fixture fx;
        auto* w = fx.form.findChild<QWidget*>(name);
        QVERIFY(w);
        // The parent is checked along with the geometry, because the same rectangle inside another
        // parent would be another place in the window.
        QCOMPARE(w->parentWidget()->objectName(), parent);
        if (geometry.width() > 0)
            QCOMPARE(w->geometry(), geometry);
        else
            QCOMPARE(w->pos(), geometry.topLeft());
        QCOMPARE(caption(w), text);
        QVERIFY(w->isVisible());
    }

    void radioItemsShareTheirGroupEvenly_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("RadioGroup1") << u"RadioGroup1"_s << QStringList{u"Weg"_s, u"Mauer"_s, u"Start"_s, u"Ziel"_s};
        QTest::newRow("RadioGroup2") << u"RadioGroup2"_s << QStringList{u"Einzelfeld"_s, u"Dauerfärben"_s};
    }
    // Finds the items by name, built from the group and the position ("RadioGroup1" gives
    // "RadioGroup1Item0" and so on), and checks that they fill the inside of the box from top to
    // bottom in equal shares.
    void radioItemsShareTheirGroupEvenly()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, items);
        Fixture fx;
        auto* box = fx.form.findChild<QGroupBox*>(group);
        const QRect inside = box->contentsRect();
        int top = inside.top();
        for (int i = 0; i < items.size(); ++i) {
            auto* item = box->findChild<QRadioButton*>(group + u"Item"_s + QString::number(i));
            QVERIFY(item);
            QCOMPARE(item->text(), items[i]);
            QVERIFY(inside.contains(item->geometry()));
            QVERIFY(item->y() >= top); // in order, top to bottom
            // Equal shares are allowed to be off by 2 pixels, as the height rarely divides evenly.
            // An inside height of 87 for four items would give 21 in whole pixels, and heights
            // from 19 to 23 would pass.
            QVERIFY(qAbs(item->height() - inside.height() / int(items.size())) <= 2);
            QCOMPARE(item->x(), inside.left() + 8);
            // QRect::bottom() is the last row inside the rectangle, so an item placed directly
            // below starts at `top` + 1 and passes the check in the next round.
            top = item->geometry().bottom();
        }
    }

    void windowShellAndMenu()
    {
        Fixture fx;
        QVERIFY(fx.form.windowTitle().isEmpty());
        QCOMPARE(fx.f.Panel1->geometry(), QRect(0, 0, 1353, 889));
        // At its first size the window shows the whole panel without scroll bars...
        QVERIFY(!fx.f.ScrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(!fx.f.ScrollArea->verticalScrollBar()->isVisible());
        QCOMPARE(fx.f.ScrollArea->viewport()->size(), QSize(1353, 889));
        // ...and made smaller, it scrolls while every control keeps its place and size.
        fx.form.resize(800, 600);
        // The scroll bars appear when the resize has been delivered and laid out, hence the retry.
        // The second bar follows from the same layout and can be checked at once.
        QTRY_VERIFY(fx.f.ScrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(fx.f.ScrollArea->verticalScrollBar()->isVisible());
        QCOMPARE(fx.f.GroupBox1->geometry(), QRect(464, 0, 881, 881));

        const QList<QAction*> menus = fx.f.MainMenu1->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->menu()->objectName(), u"Datei1"_s);
        QCOMPARE(menus[0]->text(), u"&Datei"_s);
        QCOMPARE(menus[1]->menu()->objectName(), u"Map1"_s);
        QCOMPARE(menus[1]->text(), u"&Map"_s);
        QStringList items;
        // Joins both menus into one flat list of "object name=caption", with "-" for a separator.
        // Order, names, captions and mnemonics are thus compared in one step: the first four
        // entries belong to Datei1, the rest to Map1.
        for (QAction* a : fx.f.Datei1->actions() + fx.f.Map1->actions())
            items << (a->isSeparator() ? u"-"_s : a->objectName() + u'=' + a->text());
        // The captions as given, with mnemonic letters for the keyboard; the commands added
        // later below "zurücksetzen".
        QCOMPARE(items, (QStringList{u"ffnen1=Ö&ffnen"_s, u"Speichern1=&Speichern"_s,
                                     u"Speichernunter1=Speichern &unter"_s, u"Beenden1=&Beenden"_s,
                                     u"zurcksetzen1=&zurücksetzen"_s, u"-"_s, u"Rckgngig1=&Rückgängig"_s,
                                     u"Wiederholen1=&Wiederholen"_s, u"-"_s, u"Wegprfen1=Weg &prüfen"_s,
                                     u"Weganzeigen1=Weg &anzeigen"_s, u"Irrgartenerzeugen1=&Irrgarten erzeugen…"_s,
                                     u"AlsBildspeichern1=Als &Bild speichern…"_s}));
    }

    // The window carries the program's icon at the sizes a window icon is shown at, also where
    // the icon theme does not know it (as here, in the build folder).
    void windowCarriesTheIcon_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48})
            QTest::addRow("%d pixels", size) << size;
    }
    void windowCarriesTheIcon()
    {
        QFETCH(int, size);
        Fixture fx;
        const QIcon icon = fx.form.windowIcon();
        QVERIFY(!icon.isNull());
        // The size has to be one the icon really holds. Without this check pixmap() could hand out
        // a picture scaled from another size.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The ratio 1.0 asks for exactly `size` pixels whatever the scale factor of the screen.
        // Both pictures are brought to one format, because QImage treats pictures of different
        // formats as unequal even where they look the same.
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QImage file = QImage(QStringLiteral(IRRGARTEN_TEST_DATA "/../../icons/irrgarten-%1.png").arg(size))
                          .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!file.isNull());
        // The same pixels: the compiled-in copy carries no colour space of its own.
        file.setColorSpace(QColorSpace());
        QCOMPARE(drawn, file);
    }

    // After the first paint the desktop's icon theme gives the icon where it draws one of its
    // own; hicolor, which holds the installed copy of the compiled-in icon, is not looked at
    // (here it holds another picture to show that). The test themes draw it in one colour.
    void themeIconAfterFirstPaint_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("fromTheme");
        QTest::newRow("a theme with its own icon") << u"irrgarten-test"_s << true;
        QTest::newRow("hicolor") << u"hicolor"_s << false;
    }
    // Builds two small icon themes in a temporary folder, makes one of them current, and watches
    // the window's icon before and after its first paint. The colour of one pixel tells whether
    // the icon came from the theme or from the program.
    void themeIconAfterFirstPaint()
    {
        QFETCH(QString, theme);
        QFETCH(bool, fromTheme);
        QTemporaryDir dir;
        const QColor themeColour(0x12, 0x34, 0x56);
        for (const QString& name : {u"irrgarten-test"_s, u"hicolor"_s}) {
            // A theme is a folder with an index.theme and the directories listed in it. Both get
            // the same structure and picture, so the two rows differ in nothing but the theme's
            // name.
            QVERIFY(QDir(dir.path()).mkpath(name + u"/32x32/apps"_s));
            QVERIFY(irrgarten::testing::writeBytes(dir.filePath(name + u"/index.theme"_s),
                                       "[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=32x32/apps\n\n"
                                       "[32x32/apps]\nSize=32\nType=Fixed\n"));
        }
        QImage drawn(32, 32, QImage::Format_ARGB32);
        drawn.fill(themeColour);
        for (const char* name : {"irrgarten-test", "hicolor"})
            QVERIFY(drawn.save(dir.filePath(QLatin1StringView(name) + u"/32x32/apps/irrgarten.png"_s)));
        const QStringList oldPaths = QIcon::themeSearchPaths();
        const QString oldTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(theme);
        // Search paths, theme name and application icon are global and would carry over into later
        // tests. The guard is declared before the form, so the form is destroyed first, then the
        // settings return, and the temporary folder goes last.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(oldPaths);
            QIcon::setThemeName(oldTheme);
            QGuiApplication::setWindowIcon(applicationIcon());
        });

        const auto centre = [](const QIcon& icon) { return icon.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16); };
        TForm1 form;
        useThemeIconAfterFirstPaint(&form);
        const QColor compiledIn = centre(form.windowIcon());
        // Before the window is shown its icon must not be the theme's. This also makes sure the
        // two colours differ, without which the comparisons below could not tell the cases apart.
        QVERIFY(compiledIn != themeColour);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (fromTheme) {
            QTRY_COMPARE(centre(form.windowIcon()), themeColour);
        } else {
            // That something does not happen cannot be waited for, so the event loop gets 50 ms in
            // which a wrong change could arrive before the icon is compared.
            QTest::qWait(50);
            QCOMPARE(centre(form.windowIcon()), compiledIn);
        }
    }

    // On a screen the window fits, it opens at its place, its client area the panel below the
    // menu bar; the window frame, where there is one, lies around that.
    void placeAndClientSizeOnAScreenItFits()
    {
        Fixture fx;
        // The rectangle reaches from (188, 192) to 188 + 1369 = 1557 and 192 + 948 = 1140, the
        // numbers in the message. On a smaller screen the test fails with that message instead of
        // comparing a window that had to be moved.
        QVERIFY2(fx.form.screen()->availableGeometry().contains(QRect(188, 192, 1369, 948)),
                 "needs a screen of at least 1557 x 1140");
        QCOMPARE(fx.form.pos(), QPoint(188, 192));
        QCOMPARE(fx.form.frameGeometry().topLeft(), QPoint(188, 192));
        QCOMPARE(fx.form.width(), 1353);
        // The central widget is as large as the panel, so the menu bar adds to the window's height
        // instead of taking room from the 889 pixels below it.
        QCOMPARE(fx.form.centralWidget()->size(), QSize(1353, 889));
        QCOMPARE(fx.form.height() - fx.form.menuBar()->height(), 889);
    }

    // The window lies on its screen: at its place and size where it fits, moved up and left
    // just enough where it does not, and shrunk to the screen where even that is not enough,
    // so that the scroll bars reach every cell. Only the row of the current screen runs; CTest
    // runs this once per screen and scale factor.
    void windowLiesOnTheScreen_data()
    {
        QTest::addColumn<QRect>("frame"); // logical pixels; the offscreen frame is 2 pixels wide
        QTest::addColumn<QSize>("dialog");
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal scale = screen->devicePixelRatio();
        // Turns the logical size back into physical pixels to name the screen. At factor 1.25 a
        // screen of 1920 x 1200 is 1536 x 960 in logical pixels; multiplied by 1.25 and rounded it
        // gives "1920x1200 at 1.25", one of the tags below.
        const QString current = u"%1x%2 at %3"_s.arg(qRound(screen->geometry().width() * scale))
                                    .arg(qRound(screen->geometry().height() * scale))
                                    .arg(scale);
        const auto row = [&](const char* tag, QRect frame, QSize dialog) {
            if (current == QLatin1StringView(tag))
                QTest::newRow(tag) << frame << dialog;
        };
        // On this screen nothing has to give: the frame of 1357 x 911 ends at 188 + 1357 = 1545
        // and 192 + 911 = 1103. Height 1080 moves it up to 1080 - 911 = 169, and width 1366 moves
        // it left to 1366 - 1357 = 9, with the height cut to 768.
        row("1920x1200 at 1", QRect(188, 192, 1357, 911), QSize(960, 600));
        row("1920x1080 at 1", QRect(188, 169, 1357, 911), QSize(960, 600));
        row("1366x768 at 1", QRect(9, 0, 1357, 768), QSize(960, 600));
        // A pixel of room at fractional factors, where Qt's rounding could push an edge off.
        row("1920x1200 at 1.25", QRect(178, 48, 1357, 911), QSize(960, 600));
        // Logically this screen is 960 x 600, smaller than the window both ways, so the window
        // takes all of it. The dialog's usual 960 x 600 comes down to nine tenths, 864 x 540. At
        // 1.25 the logical 1536 x 960 leaves 1536 - 1357 - 1 = 178 and 960 - 911 - 1 = 48.
        row("1920x1200 at 2", QRect(0, 0, 960, 600), QSize(864, 540));
    }
    void windowLiesOnTheScreen()
    {
        QFETCH(QRect, frame);
        Fixture fx;
        QCOMPARE(fx.form.frameGeometry(), frame);
        QVERIFY(fx.form.screen()->availableGeometry().contains(fx.form.frameGeometry()));
        QScrollArea* area = fx.f.ScrollArea;
        // True when the whole 10 x 10 pixel cell lies in the visible part of the scroll area, not
        // just a corner of it. The position is mapped anew at each call, so it follows the scroll
        // bars.
        const auto shows = [&](int cell) {
            const QRect rect(fx.f.Board->mapTo(area->viewport(), BoardView::cellRect(cell).topLeft()), QSize(10, 10));
            return area->viewport()->rect().contains(rect);
        };
        // Cell 0 must be visible before scrolling and cell 7224, the last one, with both bars at
        // their maximum. If these opposite corners of the board can be reached, so can what lies
        // between them.
        QVERIFY(shows(0));
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(shows(7224));
    }

    // The file dialogs open at a size that shows their columns, within the window's screen.
    void fileDialogsFitTheScreen_data() { windowLiesOnTheScreen_data(); }
    void fileDialogsFitTheScreen()
    {
        QFETCH(QSize, dialog);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QAction* command : {form.form().ffnen1, form.form().Speichernunter1}) {
            QSize shown;
            bool onScreen = false;
            // Armed before trigger(), which does not return while the dialog is open. The values
            // are copied out and compared afterwards, because a failing QCOMPARE inside the lambda
            // would return from the lambda alone and leave the dialog open.
            answerModal([&](QWidget* modal) {
                shown = modal->size();
                onScreen = form.screen()->availableGeometry().contains(modal->frameGeometry());
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            command->trigger();
            QCOMPARE(shown, dialog);
            QVERIFY(onScreen);
        }
    }

    void slidersAndLabels_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("maximum");
        QTest::newRow("TrackBar1") << u"TrackBar1"_s << u"Label1"_s << 1000;
        QTest::newRow("TrackBar2") << u"TrackBar2"_s << u"Label2"_s << 1000;
        QTest::newRow("TrackBar3") << u"TrackBar3"_s << u"Label3"_s << 100;
        QTest::newRow("TrackBar4") << u"TrackBar4"_s << u"Label4"_s << 85;
    }
    void slidersAndLabels()
    {
        QFETCH(QString, slider);
        QFETCH(QString, label);
        QFETCH(int, maximum);
        Fixture fx;
        auto* s = fx.form.findChild<QSlider*>(slider);
        auto* l = fx.form.findChild<QLabel*>(label);
        QCOMPARE(s->orientation(), Qt::Horizontal);
        QCOMPARE(s->minimum(), 0);
        QCOMPARE(s->maximum(), maximum);
        QCOMPARE(s->value(), 0);
        QCOMPARE(s->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(s->tickInterval(), 1);
        QCOMPARE(l->text(), u"0"_s);
        // Width and position with the text "0" are kept for comparison: the label has to widen for
        // the longer number, stay at its place, and shrink back to this width when the slider
        // returns to 0.
        const int narrow = l->width();
        const QPoint place = l->pos();

        s->setFocus();
        QTest::keyClick(s, Qt::Key_Right);
        QCOMPARE(l->text(), u"1"_s);
        // Page Up moves by the page step: from 1 to 3, so the step is 2. Right moves by one, End
        // and Home go to the limits.
        QTest::keyClick(s, Qt::Key_PageUp);
        QCOMPARE(l->text(), u"3"_s);
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(l->text(), QString::number(maximum));
        QVERIFY(l->width() > narrow);
        QCOMPARE(l->pos(), place); // grows to the right, from its place in the layout
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(l->text(), u"0"_s);
        QCOMPARE(l->width(), narrow);
    }

    void startUpState()
    {
        Fixture fx;
        // -1 stands for no item selected, and in StartIndex() for no start placed.
        QCOMPARE(fx.form.RadioGroup1ItemIndex(), -1);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), -1);
        QVERIFY(fx.f.RadioGroup2->isEnabled());
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        QCOMPARE(fx.form.grid().StartIndex(), -1);
        QCOMPARE(fx.shown(0), BoardView::colorOf(CellKind::Path));
        // Nothing selected: clicks and sweeps change nothing.
        fx.clickCell(100);
        for (int i = 0; i < 20; ++i)
            fx.moveTo(fx.cellCentre(200 + i));
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
    }

    void singleClickPaintsAndRepaintsOnlyThatCell()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        // Choosing a tool and a mode can leave repaints pending. They are dealt with before the
        // counter is attached, or they would be counted along with the click's.
        QCoreApplication::processEvents();
        PaintCounter spy(fx.f.Board);
        fx.clickCell(indexOf(3, 4));
        QCOMPARE(fx.form.grid().kind(indexOf(3, 4)), CellKind::Wall);
        // Checked before any call of shown(), which makes the board paint as well. One paint with
        // exactly the cell's rectangle means the click did not redraw the board around it.
        QTRY_COMPARE(spy.paints, 1);
        QCOMPARE(spy.region, QRegion(BoardView::cellRect(indexOf(3, 4))));
        QCOMPARE(fx.shown(indexOf(3, 4)), BoardView::colorOf(CellKind::Wall));
        QCOMPARE(fx.shown(indexOf(3, 5)), BoardView::colorOf(CellKind::Path));
    }

    void clickNeedsPressAndReleaseOnTheSameCell()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.press(fx.cellCentre(10));
        // The button goes down on cell 10 and comes up on cell 11, so neither may be painted: a
        // click belongs to one cell.
        fx.moveTo(fx.cellCentre(11));
        fx.release(fx.cellCentre(11));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        // The right button clicks nothing.
        fx.press(fx.cellCentre(12), Qt::RightButton);
        fx.release(fx.cellCentre(12), Qt::RightButton);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 0);
        // Pressed and released on one cell, with a wander off the board in between: a click.
        fx.press(fx.cellCentre(13));
        fx.moveTo(fx.inWindow(fx.f.GroupBox2, {5, 5}));
        fx.release(fx.cellCentre(13));
        QCOMPARE(fx.form.grid().kind(13), CellKind::Wall);
    }

    void secondPressOfADoubleClickIsNoClick()
    {
        Fixture fx;
        fx.tool(ToolPath);
        fx.mode(ModeSingle);
        const QPoint p = fx.cellCentre(50);
        // Counts the board's own signal, so the result does not depend on what the form makes of a
        // click. The full sequence contains two presses and two releases on cell 50 and has to
        // give one cellClicked.
        QSignalSpy clicks(fx.f.Board, &BoardView::cellClicked);
        QTest::mouseDClick(fx.window(), Qt::LeftButton, {}, p); // press, release, double-click, release
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 50);
        // Paint the cell a wall with the first click; the double-click's own press must not
        // bring the path back.
        fx.tool(ToolWall);
        fx.press(p);
        fx.release(p);
        fx.tool(ToolPath);
        // mouseDClick() sends its whole sequence in one go and leaves no room to change the tool
        // in the middle. The second half is therefore built by hand and sent straight to the
        // board, in the board's own coordinates.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, BoardView::cellRect(50).center(), fx.f.Board->mapToGlobal(BoardView::cellRect(50).center()),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(fx.f.Board, &dbl);
        QMouseEvent up(QEvent::MouseButtonRelease, BoardView::cellRect(50).center(), fx.f.Board->mapToGlobal(BoardView::cellRect(50).center()),
                       Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(fx.f.Board, &up);
        // With the path tool chosen, a click from the second half would have turned the cell into
        // a path. Still being a wall shows that neither the second press nor its release counted.
        QCOMPARE(fx.form.grid().kind(50), CellKind::Wall);
    }

    void sweepPaintsEveryCellTheMoveReaches()
    {
        Fixture fx;
        fx.form.grid().markStart(indexOf(10, 12));
        fx.form.grid().markGoal(indexOf(10, 14));
        // The two marks were set on the grid directly, without the form knowing, so the board has
        // to be told to draw them.
        fx.f.Board->refresh();
        fx.mode(ModeSweep);
        fx.tool(ToolWall);
        for (int c = 10; c < 20; ++c)
            fx.moveTo(fx.cellCentre(indexOf(10, c)));
        for (int c = 10; c < 20; ++c) {
            QCOMPARE(fx.form.grid().kind(indexOf(10, c)), CellKind::Wall);
            QTRY_COMPARE(fx.shown(indexOf(10, c)), BoardView::colorOf(CellKind::Wall));
        }
        // Ten walls in columns 10 to 19 means that the start and the goal were painted over too.
        // Their indices below keep naming the same cells: StartIndex() and GoalIndex() are
        // remembered positions and are not cleared when the kind of the cell changes.
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 10);
        QCOMPARE(fx.form.grid().StartIndex(), indexOf(10, 12));
        QCOMPARE(fx.form.grid().GoalIndex(), indexOf(10, 14));
    }

    void dragWithButtonHeldPaintsOnlyThePressedCell()
    {
        Fixture fx;
        fx.mode(ModeSweep);
        fx.tool(ToolWall);
        const int first = indexOf(20, 20);
        // Puts the pointer off the board first, so that no move over a cell comes before the press
        // and paints in sweep mode.
        fx.moveTo(fx.inWindow(fx.f.GroupBox2, {3, 3}));
        fx.press(fx.cellCentre(first));
        // While the button is down the moves belong to the pressed cell, wherever the pointer is.
        // They paint cell (20, 20) again and again and none of the nine cells passed over, which
        // leaves a count of 1.
        for (int c = 21; c < 30; ++c)
            fx.moveTo(fx.cellCentre(indexOf(20, c)));
        fx.moveTo(fx.inWindow(fx.f.GroupBox2, {3, 3}));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        QCOMPARE(fx.form.grid().kind(first), CellKind::Wall);
        fx.release(fx.inWindow(fx.f.GroupBox2, {3, 3}));

        // A press outside the cells (the board's group box margin) holds moves for no cell.
        fx.press(fx.inWindow(fx.f.GroupBox1, {5, 5}));
        for (int c = 0; c < 10; ++c)
            fx.moveTo(fx.cellCentre(indexOf(40, c)));
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        fx.release(fx.cellCentre(indexOf(40, 9)));
        // Released, the moves paint again.
        fx.moveTo(fx.cellCentre(indexOf(41, 0)));
        QCOMPARE(fx.form.grid().kind(indexOf(41, 0)), CellKind::Wall);
    }

    // A right click while the left button holds the pressed cell: the left button still holds
    // it. The pointer waits on the cell before any mode is chosen, so only moves that belong to
    // the pressed cell can paint it.
    void releasingOneOfTwoButtonsKeepsTheCapture()
    {
        Fixture fx;
        const int pressed = indexOf(30, 30);
        fx.moveTo(fx.cellCentre(pressed));
        // Selected by code instead of by clicks, so that no mouse event is sent between the
        // pointer coming to rest on the cell and the press.
        fx.f.RadioGroup2Item1->setChecked(true);
        fx.f.RadioGroup1Item1->setChecked(true);
        fx.press(fx.cellCentre(pressed));
        fx.press(fx.cellCentre(pressed), Qt::RightButton);
        fx.release(fx.cellCentre(pressed), Qt::RightButton);
        // Neither press has painted anything, and neither has the right button's release. Only
        // after the moves that follow is the pressed cell a wall, although the pointer is over
        // other cells by then.
        QCOMPARE(fx.form.grid().kind(pressed), CellKind::Path);
        for (int c = 31; c < 36; ++c)
            fx.moveTo(fx.cellCentre(indexOf(31, c)));
        QCOMPARE(fx.form.grid().kind(pressed), CellKind::Wall);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
        fx.release(fx.cellCentre(indexOf(31, 35)));
    }

    void rightClickDuringALeftHoldKeepsTheClick()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        const int cell = indexOf(12, 60);
        fx.press(fx.cellCentre(cell));
        fx.press(fx.cellCentre(cell), Qt::RightButton);
        fx.release(fx.cellCentre(cell), Qt::RightButton);
        // The right button's release must not complete the click that the left button began. The
        // cell changes with the left button's own release.
        QCOMPARE(fx.form.grid().kind(cell), CellKind::Path);
        fx.release(fx.cellCentre(cell));
        QCOMPARE(fx.form.grid().kind(cell), CellKind::Wall);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), 1);
    }

    // Places goal 30, wall 40 and start 20 by clicks and then moves the start. There is one start
    // at a time, so putting it on 40 turns 20 back into a path, while a click on the goal is
    // refused and leaves both marks alone.
    void placingStartAndGoalByClicks()
    {
        Fixture fx;
        Grid& grid = fx.form.grid();
        fx.tool(ToolGoal);
        fx.clickCell(30);
        fx.tool(ToolWall);
        fx.clickCell(40);
        fx.tool(ToolStart);
        fx.clickCell(20);
        fx.clickCell(30); // the goal: nothing happens
        QCOMPARE(grid.kind(30), CellKind::Goal);
        QCOMPARE(grid.StartIndex(), 20);
        fx.clickCell(40); // a wall becomes the start, the old start a path
        QCOMPARE(grid.kind(40), CellKind::Start);
        QCOMPARE(grid.kind(20), CellKind::Path);
        QCOMPARE(grid.StartIndex(), 40);
        QTRY_COMPARE(fx.shown(40), BoardView::colorOf(CellKind::Start));
        QCOMPARE(fx.shown(20), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.shown(30), BoardView::colorOf(CellKind::Goal));
    }

    // The goal and start tools switch the mode to single and disable its group; the path tool
    // enables the group again. The sweep mode chosen at the beginning does not come back by
    // itself, so it has to be chosen anew.
    void placingToolsLockTheMode()
    {
        Fixture fx;
        fx.mode(ModeSweep);
        fx.tool(ToolGoal);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.mode(ModeSweep); // greyed out: the click does not get through
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        fx.tool(ToolStart);
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.tool(ToolPath);
        QVERIFY(fx.f.RadioGroup2->isEnabled());
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSingle));
        fx.mode(ModeSweep);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), int(ModeSweep));
    }

    void resetAndRandomButtons()
    {
        Fixture fx;
        QTest::mouseClick(fx.f.Button1, Qt::LeftButton);
        QTest::mouseClick(fx.f.Button2, Qt::LeftButton);
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), 226);
        QTRY_COMPARE(fx.shown(226), BoardView::colorOf(CellKind::Goal));
        fx.f.TrackBar1->setValue(1000);
        QTest::mouseClick(fx.f.Button3, Qt::LeftButton);
        // Not an exact number, because the scattered walls can fall on the same cell more than
        // once: a slider value of 1000 gives 1001 attempts, and some of them repeat a cell already
        // drawn.
        QVERIFY(fx.form.grid().count(CellKind::Wall) > 900);
        // Gives the reset a cell that is certainly not a path, at the far end of the board, so
        // that the colour check at the end of the test covers more than random cells.
        fx.form.grid().setKind(7224, CellKind::Wall);
        fx.f.Board->refresh();
        QTRY_COMPARE(fx.shown(7224), BoardView::colorOf(CellKind::Wall));
        PaintCounter spy(fx.f.Board);
        fx.f.zurcksetzen1->trigger();
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        // The reset turns all cells into paths but leaves the remembered start and goal indices as
        // they were. Cell 226 is therefore drawn as a path although GoalIndex() still names it.
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), 226);
        QTRY_COMPARE(spy.paints, 1);
        QCOMPARE(fx.shown(226), BoardView::colorOf(CellKind::Path));
        QCOMPARE(fx.shown(7224), BoardView::colorOf(CellKind::Path));
    }

    // Each button reads its own sliders, all four set to different values. The cells are those
    // of the first draws of the generator: 0, 226, 6221, 1463, 1971, 4852, ...
    void randomButtonsReadTheirOwnSliders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<CellKind>("board");   // every cell before the press
        QTest::addColumn<CellKind>("changed"); // what the listed cells become
        QTest::addColumn<QList<int>>("cells");
        // Value 5 means six attempts, so the six draws 0, 226, 6221, 1463, 1971 and 4852 all
        // appear. The list is sorted because the test collects changed cells by index and not in
        // the order they were drawn.
        QTest::newRow("upper Button3 scatters walls by TrackBar1")
            << u"Button3"_s << CellKind::Path << CellKind::Wall << QList<int>{0, 226, 1463, 1971, 4852, 6221};
        QTest::newRow("lower Button3 scatters openings by TrackBar2")
            << u"Button4"_s << CellKind::Wall << CellKind::Path << QList<int>{0, 226, 6221};
        // Six lines of two cells make twelve. The pairs 0/85, 224/309 and 6147/6232 lie 85 apart,
        // one row of the 85 cells across the board; 1463/1464, 1971/1972 and 4852/4853 are
        // neighbours within a row.
        QTest::newRow("Button5 draws lines by TrackBar3 and TrackBar4")
            << u"Button5"_s << CellKind::Path << CellKind::Wall
            << QList<int>{0, 85, 224, 309, 1463, 1464, 1971, 1972, 4852, 4853, 6147, 6232};
    }
    void randomButtonsReadTheirOwnSliders()
    {
        QFETCH(QString, button);
        QFETCH(CellKind, board);
        QFETCH(CellKind, changed);
        QFETCH(QList<int>, cells);
        Fixture fx;
        // Fills the whole board with one kind, so that whatever differs after the button press was
        // changed by it. Openings can be seen only on a board full of walls.
        for (int i = 0; i < kCellCount; ++i)
            fx.form.grid().setKind(i, board);
        // Four different values make a button that reads another one's slider give a different set
        // of cells.
        fx.f.TrackBar1->setValue(5); // six attempts
        fx.f.TrackBar2->setValue(2); // three attempts
        fx.f.TrackBar3->setValue(6); // three lines each way
        fx.f.TrackBar4->setValue(1); // two cells long
        QTest::mouseClick(fx.form.findChild<QPushButton*>(button), Qt::LeftButton);
        QList<int> found;
        for (int i = 0; i < kCellCount; ++i)
            if (fx.form.grid().kind(i) != board)
                found << i;
        QCOMPARE(found, cells);
        for (int i : cells)
            QCOMPARE(fx.form.grid().kind(i), changed);
    }

    void tabOrderSkipsRadioGroupsWithNothingSelected()
    {
        Fixture fx;
        // There is no focus widget until the window is active, and `chain` sends its keys to
        // whatever has the focus.
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));
        // Presses Tab `steps` times and records where the focus lands each time. Starting from
        // TrackBar4, the last stop, the first press wraps round to the beginning of the chain.
        auto chain = [&](int steps) {
            QStringList names;
            for (int i = 0; i < steps; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };
        fx.f.TrackBar4->setFocus();
        // Nine controls and then Button1 again: the tenth step shows that the chain is closed and
        // that no radio button was passed on the way.
        QCOMPARE(chain(10), (QStringList{u"Button1"_s, u"Button2"_s, u"TrackBar1"_s, u"Button3"_s, u"TrackBar2"_s,
                                         u"Button4"_s, u"Button5"_s, u"TrackBar3"_s, u"TrackBar4"_s, u"Button1"_s}));
        fx.tool(ToolWall);
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(2), (QStringList{u"RadioGroup1Item1"_s, u"Button1"_s}));
        fx.mode(ModeSweep);
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(3), (QStringList{u"RadioGroup1Item1"_s, u"RadioGroup2Item1"_s, u"Button1"_s}));
        // Within a group the arrow keys move the selection, and the tab stop moves with it.
        fx.f.RadioGroup1Item1->setFocus();
        // Down goes from the wall item to the start item. As with a click this locks the mode
        // group, which is why the next chain no longer stops at RadioGroup2Item1.
        QTest::keyClick(fx.f.RadioGroup1Item1, Qt::Key_Down);
        QCOMPARE(fx.form.RadioGroup1ItemIndex(), int(ToolStart));
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(2), (QStringList{u"RadioGroup1Item2"_s, u"Button1"_s}));
    }

    void failingHandlerShowsTheErrorAndTheWindowGoesOn()
    {
        Fixture fx;
        // Runs a failing handler through the form's guard. The exception must end up as one
        // message with its text, without leaving guarded() or closing the window.
        fx.form.guarded([&] {
            fx.form.grid().setKind(7, CellKind::Wall);
            throw std::runtime_error("Zugriffsverletzung");
        });
        QCOMPARE(fx.ui.errors(), QStringList{u"Zugriffsverletzung"_s});
        // What the handler changed before failing stays, and is shown.
        QTRY_COMPARE(fx.shown(7), BoardView::colorOf(CellKind::Wall));
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(8);
        QCOMPARE(fx.form.grid().kind(8), CellKind::Wall);
        QVERIFY(fx.form.isVisible());

        // The menu's own handlers run in the guard too.
        fx.ui.takeLog();
        fx.ui.dialogsThrow = true;
        for (QAction* action : {fx.f.ffnen1, fx.f.Speichern1, fx.f.Speichernunter1})
            action->trigger();
        QCOMPARE(fx.ui.errors(), QStringList(3, u"Dialog nicht verfügbar"_s));
        QVERIFY(fx.form.isVisible());
    }

    void openShowsTheMap()
    {
        QTemporaryDir dir;
        Grid drawn;
        for (int i = 0; i < kCellCount; i += 3)
            drawn.setKind(i, CellKind::Wall);
        // 4000 is not a multiple of 3, so the start does not replace one of the walls set in the
        // loop.
        drawn.setKind(4000, CellKind::Start);
        QFile file(dir.filePath(u"karte.map"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(WriteMap(drawn)));
        // Closing writes out what QFile still buffers. The window reads the file by name while
        // this test runs and would otherwise find it incomplete.
        file.close();

        Fixture fx;
        fx.ui.openAnswers << file.fileName();
        fx.f.ffnen1->trigger();
        QVERIFY(fx.ui.errors().isEmpty());
        QCOMPARE(fx.form.grid().StartIndex(), 4000);
        QCOMPARE(fx.form.grid().count(CellKind::Wall), drawn.count(CellKind::Wall));
        QTRY_COMPARE(fx.shown(4000), BoardView::colorOf(CellKind::Start));
        const QImage board = fx.f.Board->grab().toImage();
        // Samples both ends of the board: 0, 3 and 7224 are multiples of 3 and thus walls, 1 and
        // 7223 are paths. A map read with cells shifted by one would show the wrong colour at one
        // of them.
        for (int i : {0, 1, 3, 7223, 7224})
            QCOMPARE(board.pixelColor(BoardView::cellRect(i).center()), BoardView::colorOf(drawn.kind(i)));
    }

    // A cell is painted first, so the map has changes that were never saved. The exit command
    // still closes the window without an error message.
    void exitClosesAtOnce()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(1);
        fx.f.Beenden1->trigger();
        QVERIFY(!fx.form.isVisible());
        QVERIFY(fx.ui.errors().isEmpty());
    }

    // Takes one window through four saves in a row with real dialogs: a first name, a silent
    // second save, a refused overwrite and an accepted one. Each step starts from the remembered
    // name and file content the previous one left, so the order cannot be changed.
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
        // A timer of 0 ms fires in whichever event loop runs next. If a dialog opens, that is its
        // own loop, and the dialog is closed instead of hanging the test; if none does, it fires
        // in processEvents() below and finds nothing.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                asked = true;
                modal->close();
            }
        });
        form.form().Speichern1->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(fileBytes(target) == QByteArray::fromStdString(WriteMap(form.grid())));

        // Save as onto the existing file: the question, answered with Escape, writes nothing.
        const QByteArray before = fileBytes(target);
        form.grid().setKind(5, CellKind::Wall);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        QPoint centre;
        answerModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), u"SaveDialog1"_s);
            // The dialog offers the name chosen last time again.
            QCOMPARE(qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0), target);
            // Armed from inside the first answer and before the name is typed, because accepting
            // the file dialog is what brings up the question.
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
            typeFileName(modal, target);
        });
        form.form().Speichernunter1->trigger();
        QCOMPARE(title, u"Bestätigung"_s);
        QCOMPARE(text, FileCommands::overwriteQuestion(target));
        QCOMPARE(icon, QMessageBox::Question);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"&Ja"_s, u"&Nein"_s}));
        QCOMPARE(defaultButton, u"&Ja"_s);
        // Compares the centres with 2 pixels to spare, since halving odd sizes rounds.
        QVERIFY((centre - form.screen()->geometry().center()).manhattanLength() <= 2);
        // The grid has changed since the last save, so unchanged bytes prove that nothing was
        // written. The name used so far is forgotten as well: after the refusal CurrentFileName()
        // is empty, not `target`.
        QVERIFY(fileBytes(target) == before);
        QVERIFY(form.fileCommands().CurrentFileName().isEmpty());

        // Again, answered with Return: the default "&Ja" writes and remembers the name.
        answerModal([&](QWidget* modal) {
            answerModal([&](QWidget* question) { QTest::keyClick(question, Qt::Key_Return); });
            typeFileName(modal, target);
        });
        form.form().Speichernunter1->trigger();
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
    void cancelledNameIsNotOfferedAgain()
    {
        QFETCH(bool, saving);
        QTemporaryDir dir;
        const QString chosen = dir.filePath(u"erste.map"_s);
        const QString typed = dir.filePath(u"zweite.map"_s);
        // The open dialog needs a file that exists and holds a map. When saving, the first round
        // creates the file itself.
        if (!saving) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(WriteMap(Grid{})));
        }
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAction* command = saving ? form.form().Speichernunter1 : form.form().ffnen1;

        // Three rounds with the same command: this one accepts a name, the second types another
        // and cancels, and the third looks at what is offered and cancels too.
        answerModal([&](QWidget* modal) { typeFileName(modal, chosen); });
        command->trigger();
        QVERIFY(QFile::exists(chosen));

        answerModal([&](QWidget* modal) {
            modal->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(typed);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        command->trigger();

        QStringList offered;
        QString shown;
        answerModal([&](QWidget* modal) {
            // selectedFiles() gives full paths while the edit field shows the bare name, hence the
            // two different expectations.
            offered = qobject_cast<QFileDialog*>(modal)->selectedFiles();
            shown = modal->findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        command->trigger();
        QCOMPARE(offered, QStringList{chosen});
        QCOMPARE(shown, u"erste.map"_s);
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
        // A QPointer turns null when its widget is deleted. The check after the command thus tells
        // a popup that is hidden from one that no longer exists.
        QPointer<QWidget> popup;
        answerModal([&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(u"fileNameEdit"_s);
            QVERIFY(edit && edit->completer());
            edit->setText(name);
            // Setting the text by code does not open the completer, so prefix and popup are
            // brought up by hand. Return then goes to the edit field with the popup showing.
            edit->completer()->setCompletionPrefix(name);
            edit->completer()->complete();
            popup = edit->completer()->popup();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        form.form().ffnen1->trigger();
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
        // The comparison is sensitive to case: the pipe's type is "Unbekannt" with a capital, the
        // type of regular files without a known extension is "unbekannt".
        QTest::newRow("named pipe") << u"rohr"_s << QByteArray() << u"Unbekannt"_s;
        QTest::newRow("file under /proc") << u"/proc/self/status"_s << QByteArray() << u"unbekannt"_s;
    }
    void iconProviderGoesByNameOnly()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QTemporaryDir dir;
        const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
        if (path != name)
            QVERIFY(makeFile(path, content));
        // Created after makeFile(), whose own opening of the file would otherwise be in the list.
        // Type and icon are asked for while it watches, and the list has to stay empty.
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
        QVERIFY2(QLocale::system().name() == u"C"_s, "runs under LC_ALL=C.UTF-8");
        QTemporaryDir dir;
        // The content does not matter, its length does: 2048 bytes are shown as "2,00 KiB", with
        // the German decimal comma.
        QVERIFY(makeFile(dir.filePath(u"karte.map"_s), QByteArray(2048, '0')));
        {
            QFile file(dir.filePath(u"karte.map"_s));
            // ReadWrite leaves the content alone, while WriteOnly on its own would cut the file to
            // zero length and change the size shown. The block ends before the watch starts, so
            // this opening is not recorded.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(14, 5)), QFileDevice::FileModificationTime));
        }
        QVERIFY(makeFile(dir.filePath(u"skript"_s), "#!/bin/sh\necho hallo\n"_ba));
        QVERIFY(makeFile(dir.filePath(u"rohr"_s), QByteArray()));
        OpenWatch watch(dir.path());
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QAction* command : {form.form().ffnen1, form.form().Speichernunter1}) {
            bool ours = false, listed = false;
            QMap<QString, QStringList> rows; // name: size, type, date
            answerModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ours = dynamic_cast<const NameOnlyIconProvider*>(dialog->iconProvider()) != nullptr;
                dialog->setDirectory(dir.path());
                auto* view = dialog->findChild<QTreeView*>(u"treeView"_s);
                // QFileSystemModel collects a folder's entries in the background, so rows and
                // their details turn up some time after setDirectory(). The table is built afresh
                // at each try, until it has both files with a type.
                listed = QTest::qWaitFor([&] {
                    const QAbstractItemModel* model = view->model();
                    const QModelIndex root = view->rootIndex();
                    rows.clear();
                    for (int row = 0; row < model->rowCount(root); ++row) {
                        QStringList& details = rows[model->index(row, 0, root).data().toString()];
                        for (int column : {1, 2, 3})
                            details << model->index(row, column, root).data().toString();
                    }
                    // Two rows for three entries in the folder: the pipe is missing from the list.
                    // Index 1 is the type, as the details are stored in the order size, type,
                    // date.
                    return rows.size() == 2 && !rows[u"karte.map"_s][1].isEmpty() && !rows[u"skript"_s][1].isEmpty();
                });
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            command->trigger();
            QVERIFY(ours);
            QVERIFY(listed);
            QCOMPARE(rows[u"karte.map"_s], (QStringList{u"2,00 KiB"_s, u"unbekannt"_s, u"01.03.24 14:05"_s}));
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
        const auto icon = [&] { return model.headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>(); };
        QVERIFY(!icon().isNull());
        // Equal cache keys mean that both calls returned the same icon data, and not two icons
        // that merely look alike.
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
        // Marks the grid with a single goal. Opening fails, and the mark must still be there
        // afterwards, so a failed open does not clear or replace the map.
        form.grid().setKind(9, CellKind::Goal);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        answerModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), u"OpenDialog1"_s);
            QCOMPARE(modal->windowTitle(), u"Öffnen"_s);
            // Arms the answer to the error box before the name of the missing file is typed, since
            // the box follows from accepting that name.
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
        QCOMPARE(title, u"test_window"_s);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(text, u"Datei "_s + missing + u" kann nicht geöffnet werden."_s);
        QCOMPARE(form.grid().kind(9), CellKind::Goal);
        QCOMPARE(form.grid().count(CellKind::Goal), 1);
        QVERIFY(form.isVisible());
    }

    void standardShortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("open") << u"ffnen1"_s << QKeySequence(QKeySequence::Open);
        QTest::newRow("save") << u"Speichern1"_s << QKeySequence(QKeySequence::Save);
        // Not every platform defines a key for these two commands. Where the standard key is empty
        // the given combination is expected instead, for example Ctrl+Q for quitting.
        const auto orDefault = [](QKeySequence::StandardKey key, const char* fallback) {
            const QKeySequence keys(key);
            return keys.isEmpty() ? QKeySequence(QString::fromLatin1(fallback)) : keys;
        };
        QTest::newRow("save as") << u"Speichernunter1"_s << orDefault(QKeySequence::SaveAs, "Ctrl+Shift+S");
        QTest::newRow("quit") << u"Beenden1"_s << orDefault(QKeySequence::Quit, "Ctrl+Q");
    }
    void standardShortcuts()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        QVERIFY(!keys.isEmpty());
        Fixture fx;
        // Shortcuts reach an action only while its window is active, so the test waits for that
        // before it sends the keys.
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));
        auto* a = fx.form.findChild<QAction*>(action);
        QCOMPARE(a->shortcut(), keys);
        // Exactly one signal is expected. The real handler runs as well, but its dialogs are
        // answered by the scripted object and do not block.
        QSignalSpy triggered(a, &QAction::triggered);
        fx.f.Button1->setFocus();
        QTest::keySequence(&fx.form, keys);
        QCOMPARE(triggered.count(), 1);
    }

    void menusOpenWithAltAndTheirLetters()
    {
        Fixture fx;
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        // Paints one wall, so that a count of 0 at the end can come only from the reset command.
        fx.clickCell(0);
        QTest::keyClick(&fx.form, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(fx.f.Map1->isVisible());
        // Z is the letter marked in "&zurücksetzen". The key is sent to the open menu, which takes
        // it without Alt.
        QTest::keyClick(fx.f.Map1, Qt::Key_Z);
        QTRY_COMPARE(fx.form.grid().count(CellKind::Wall), 0);
    }
};

int main(int argc, char* argv[])
{
    // Qt's file dialogs save their state on destruction: into a test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // The application object has to exist before initApplication() and before any widget, and it
    // is created after the switch to the test folders so that nothing looks up the user's own
    // paths earlier.
    QApplication app(argc, argv);
    initApplication();
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window.moc"
