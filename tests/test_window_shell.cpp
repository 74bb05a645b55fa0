// The window itself through real events, offscreen: its layout, frame, icon, place on the
// screen, controls at start, keys, menus and the error guard.
#include "CellRects.h"
#include "BoardView.h"
#include "Shell.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "ModalDialogs.h"
#include "PaintCounter.h"
#include "TestFiles.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QColorSpace>
#include <QScreen>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;
using irrgarten::testing::answerModal;
using namespace Qt::StringLiterals;

using Fixture = irrgarten::testing::WindowFixture;

namespace {

// Gives the text a control shows, whatever its kind: a group box's title, or the text of a button
// or label. The casts are tried in turn, and QAbstractButton covers push buttons and radio buttons
// alike. A slider, a scroll area or the board matches none of them and gives an empty string,
// which equals the {} in the layout rows.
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

// Each slot builds its own window and drives it by key, mouse or action events, so nothing a test
// selects or paints reaches the next one. A slot whose name ends in _data runs first and fills the
// table from which QFETCH reads by column name, and the slot of the same name then runs once per
// row. State that belongs to the application rather than to the window, such as the icon theme,
// has to be put back by the test that changes it.
class TestWindowShell : public QObject {
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The control's object name doubles as the row's tag, so a failure names the control at
        // once.
        auto row = [](const char* name, const char* parent, QRect g, const QString& text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << g << text;
        };
        // Positions are relative to the direct parent. Board, for example, lies at (0, 0) in its
        // viewport, while BoardArea sits at (15, 20) in GroupBox1, which is at (464, 0) in Panel1,
        // so cell 0 starts at (479, 20) on the panel.
        row("GroupBox1", "Panel1", {464, 0, 881, 881}, u"Irrgarten"_s);
        row("GroupBox2", "Panel1", {8, 0, 449, 441}, {});
        row("GroupBox3", "Panel1", {8, 440, 449, 441}, {});
        // The board's own scroll area where the board was; at 10 pixels the board fills it.
        row("BoardArea", "GroupBox1", {15, 20, 850, 850}, {});
        // The parent here is the viewport that QAbstractScrollArea creates, under the object name
        // Qt gives it. 850 pixels are 85 cells of 10 pixels.
        row("Board", "qt_scrollarea_viewport", {0, 0, 850, 850}, {});
        row("RadioGroup1", "GroupBox2", {24, 32, 185, 105}, u"RadioGroup1"_s);
        row("RadioGroup2", "GroupBox2", {240, 32, 185, 73}, u"RadioGroup2"_s);
        row("TrackBar1", "GroupBox2", {24, 152, 150, 45}, {});
        row("Button3", "GroupBox2", {192, 152, 75, 25}, u"Button3"_s);
        row("TrackBar2", "GroupBox2", {24, 200, 150, 45}, {});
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
        // Stops the row here when no control has that name, since the next lines dereference the
        // pointer.
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        // A width of 0 marks a row whose size depends on the font. For Label1, {16, 160, 0, 0}
        // compares only the position (16, 160), while Button1 must match in position and size.
        if (geometry.width() > 0)
            QCOMPARE(w->geometry(), geometry);
        else
            QCOMPARE(w->pos(), geometry.topLeft());
        QCOMPARE(caption(w), text);
        // Qt reports a widget as visible only when its ancestors are shown too, so this also fails
        // if a group box or the window is hidden.
        QVERIFY(w->isVisible());
    }

    void radioItemsShareTheirGroupEvenly_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("RadioGroup1") << u"RadioGroup1"_s << QStringList{u"Weg"_s, u"Mauer"_s, u"Start"_s, u"Ziel"_s};
        QTest::newRow("RadioGroup2") << u"RadioGroup2"_s << QStringList{u"Einzelfeld"_s, u"Dauerfärben"_s};
    }
    // Walks through the items by name, from RadioGroup1Item0 upwards, carrying the lower edge of
    // the previous item in top. That checks the order, the spacing and the indent in one pass
    // without fixing exact heights, which depend on the style's title height.
    void radioItemsShareTheirGroupEvenly()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, items);
        Fixture fx;
        auto* box = fx.form.findChild<QGroupBox*>(group);
        // The contents rectangle leaves out the title and the frame, so the items are measured
        // against the space they really share.
        const QRect inside = box->contentsRect();
        int top = inside.top();
        for (int i = 0; i < items.size(); ++i) {
            auto* item = box->findChild<QRadioButton*>(group + u"Item"_s + QString::number(i));
            QVERIFY(item);
            QCOMPARE(item->text(), items[i]);
            QVERIFY(inside.contains(item->geometry()));
            QVERIFY(item->y() >= top); // in order, top to bottom
            // The share is rounded down and may be missed by 2 pixels. If the inside were 86
            // pixels high, four items would get 86 / 4 = 21 each, and heights from 19 to 23 would
            // pass.
            QVERIFY(qAbs(item->height() - inside.height() / int(items.size())) <= 2);
            QCOMPARE(item->x(), inside.left() + 8);
            // QRect::bottom() is the last pixel row inside the item, so the next item may start on
            // that row or below it.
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
        // The scroll bars may appear only once the resize has gone through the event loop, so this
        // first check retries. After it the others can look at once.
        QTRY_VERIFY(fx.f.ScrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(fx.f.ScrollArea->verticalScrollBar()->isVisible());
        // The geometry is relative to the panel and not to the viewport, so scrolling does not
        // alter it, but a layout that squeezed the controls would.
        QCOMPARE(fx.f.GroupBox1->geometry(), QRect(464, 0, 881, 881));

        const QList<QAction*> menus = fx.f.MainMenu1->actions();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->menu()->objectName(), u"Datei1"_s);
        QCOMPARE(menus[0]->text(), u"&Datei"_s);
        QCOMPARE(menus[1]->menu()->objectName(), u"Map1"_s);
        QCOMPARE(menus[1]->text(), u"&Map"_s);
        // What only changes the view comes after them.
        QCOMPARE(menus[2]->menu()->objectName(), u"Ansicht1"_s);
        QCOMPARE(menus[2]->text(), u"&Ansicht"_s);
        QStringList items;
        // The two menus are read as one list, so a command that moves, disappears or is renamed
        // shows up as a difference. Adding a command means adding it here in its place.
        for (QAction* a : fx.f.Datei1->actions() + fx.f.Map1->actions())
            items << (a->isSeparator() ? u"-"_s : a->objectName() + u'=' + a->text());
        // The captions as given, with mnemonic letters for the keyboard; the commands added
        // later below "zurücksetzen".
        QCOMPARE(items, (QStringList{u"ffnen1=Ö&ffnen"_s, u"Speichern1=&Speichern"_s,
                                     u"Speichernunter1=Speichern &unter"_s, u"Beenden1=&Beenden"_s,
                                     u"zurcksetzen1=&zurücksetzen"_s, u"-"_s, u"Rckgngig1=&Rückgängig"_s,
                                     u"Wiederholen1=&Wiederholen"_s, u"Ausschneiden1=Aus&schneiden"_s,
                                     u"Kopieren1=&Kopieren"_s, u"Einfgen1=Ein&fügen"_s,
                                     u"Auswahllschen1=Auswahl &löschen"_s, u"Allesauswhlen1=Alles a&uswählen"_s,
                                     u"-"_s, u"Wegprfen1=Weg &prüfen"_s,
                                     u"Weganzeigen1=Weg &anzeigen"_s,
                                     u"Entfernungenanzeigen1=&Entfernungen anzeigen"_s,
                                     u"Irrgartenerzeugen1=&Irrgarten erzeugen…"_s,
                                     u"AlsBildspeichern1=Als &Bild speichern…"_s,
                                     u"-"_s, u"BrettmitTastaturbedienen1=Brett mit &Tastatur bedienen"_s,
                                     u"-"_s, u"Drucken1=&Drucken…"_s}));
        QStringList view;
        // The entries of the colour submenu follow those of the view menu. "&Farben" itself is the
        // action that opens the submenu.
        for (QAction* a : fx.f.Ansicht1->actions() + fx.f.Farben1->actions()) {
            QStringList keys;
            // PortableText keeps the key names the same under a translated system, where the
            // native text could differ from "Ctrl". An action with two shortcuts gives both, as in
            // "Ctrl++,Ctrl+=".
            for (const QKeySequence& key : a->shortcuts())
                keys << key.toString(QKeySequence::PortableText);
            view << (a->isSeparator() ? u"-"_s : a->text() + (keys.isEmpty() ? QString() : u" "_s + keys.join(u',')));
        }
        QCOMPARE(view, (QStringList{u"&Vergrößern Ctrl++,Ctrl+="_s, u"Ver&kleinern Ctrl+-"_s, u"&Originalgröße Ctrl+0"_s,
                                    u"&Ganzes Brett zeigen"_s, u"-"_s, u"&Farben"_s, u"&Wie vorgegeben"_s,
                                    u"Für &Farbfehlsichtige"_s, u"&Hoher Kontrast"_s}));
        QVERIFY(fx.f.Wievorgegeben1->isChecked());
        QVERIFY(!fx.f.FrFarbfehlsichtige1->isChecked() && !fx.f.HoherKontrast1->isChecked());

        // Within a menu no two items share a letter: with two, the letter only moves between
        // them and neither is chosen.
        for (QMenu* menu : {fx.f.Datei1, fx.f.Map1, fx.f.Ansicht1, fx.f.Farben1}) {
            QStringList letters;
            for (QAction* a : menu->actions()) {
                const QString text = a->text();
                // The letter is the character after the first ampersand, in lower case, so
                // "Ö&ffnen" gives "f". An item without an ampersand, or with one at its very end,
                // adds nothing.
                const qsizetype at = text.indexOf(u'&');
                if (!a->isSeparator() && at >= 0 && at + 1 < text.size())
                    letters << text.mid(at + 1, 1).toLower();
            }
            // Removing duplicates keeps the first of each letter in order, so the two lists are
            // equal exactly when no letter occurs twice. Comparing lists instead of sizes lets the
            // failure message show where they part.
            QStringList distinct = letters;
            distinct.removeDuplicates();
            QCOMPARE(letters, distinct);
        }
    }

    // The window carries the program's icon at the sizes a window icon is shown at, also where
    // the icon theme does not know it (as here, in the build folder).
    void windowCarriesTheIcon_data()
    {
        QTest::addColumn<int>("size");
        // The rows come from the program's own list of sizes, so a size added there is tested
        // without a change here, but needs its PNG file in the icons folder.
        for (int size : kWindowIconSizes)
            QTest::addRow("%d pixels", size) << size;
    }
    void windowCarriesTheIcon()
    {
        QFETCH(int, size);
        Fixture fx;
        const QIcon icon = fx.form.windowIcon();
        QVERIFY(!icon.isNull());
        // QIcon::pixmap() scales a larger picture down when the exact size is missing, so the size
        // is checked before any pixels are compared.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The ratio of 1.0 asks for exactly size pixels whatever the screen's scale factor. Both
        // images are brought to the same format so that the comparison rests on their pixels.
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QImage file = QImage(QStringLiteral(IRRGARTEN_TEST_DATA "/../../icons/irrgarten-%1.png").arg(size))
                          .convertToFormat(QImage::Format_ARGB32);
        // QImage gives a null image when the file cannot be read, and converting that leaves it
        // null.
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
    void themeIconAfterFirstPaint()
    {
        QFETCH(QString, theme);
        QFETCH(bool, fromTheme);
        QTemporaryDir dir;
        const QColor themeColour(0x12, 0x34, 0x56);
        // Both themes get the same folder and index, because Qt needs index.theme to know a theme
        // and the sizes it holds.
        for (const QString& name : {u"irrgarten-test"_s, u"hicolor"_s}) {
            QVERIFY(QDir(dir.path()).mkpath(name + u"/32x32/apps"_s));
            QVERIFY(irrgarten::testing::writeBytes(dir.filePath(name + u"/index.theme"_s),
                                       "[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=32x32/apps\n\n"
                                       "[32x32/apps]\nSize=32\nType=Fixed\n"));
        }
        QImage drawn(32, 32, QImage::Format_ARGB32);
        drawn.fill(themeColour);
        // The same coloured picture goes into both themes. In the hicolor row, seeing this colour
        // in the window would therefore prove that hicolor had been read.
        for (const char* name : {"irrgarten-test", "hicolor"})
            QVERIFY(drawn.save(dir.filePath(QLatin1StringView(name) + u"/32x32/apps/irrgarten.png"_s)));
        const QStringList oldPaths = QIcon::themeSearchPaths();
        const QString oldTheme = QIcon::themeName();
        // The paths are replaced, not extended, so that themes installed in the usual folders of
        // the machine do not take part.
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(theme);
        // The theme settings belong to the whole application. QVERIFY and QCOMPARE return from the
        // function when they fail, so a guard restores the settings on that way out too. It is
        // declared before the form and so runs after the form is destroyed.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(oldPaths);
            QIcon::setThemeName(oldTheme);
            QGuiApplication::setWindowIcon(applicationIcon());
        });

        const auto centre = [](const QIcon& icon) { return icon.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16); };
        TForm1 form;
        // This has to come before show(), since it waits for the first paint of the form.
        useThemeIconAfterFirstPaint(&form);
        const QColor compiledIn = centre(form.windowIcon());
        // If the compiled-in icon had the theme's colour at its centre, neither row below could
        // tell the two icons apart.
        QVERIFY(compiledIn != themeColour);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (fromTheme) {
            // The change comes at some moment after the first paint, so the check retries until it
            // is there.
            QTRY_COMPARE(centre(form.windowIcon()), themeColour);
        } else {
            // That nothing happens cannot be waited for. The pause gives a wrong change time to
            // arrive before the icon is compared with the one read before show().
            QTest::qWait(50);
            QCOMPARE(centre(form.windowIcon()), compiledIn);
        }
    }

    // On a screen the window fits, it opens at its place, its client area the panel below the
    // menu bar; the window frame, where there is one, lies around that.
    void placeAndClientSizeOnAScreenItFits()
    {
        Fixture fx;
        // The rectangle reaches to 188 + 1369 = 1557 and 192 + 948 = 1140, the size named in the
        // message. On a smaller screen the window would be moved or shrunk, and the numbers below
        // would not hold.
        QVERIFY2(fx.form.screen()->availableGeometry().contains(QRect(188, 192, 1369, 948)),
                 "needs a screen of at least 1557 x 1140");
        QCOMPARE(fx.form.pos(), QPoint(188, 192));
        // For a window, pos() includes the frame, so the frame's corner and not the client area's
        // lies at this place.
        QCOMPARE(fx.form.frameGeometry().topLeft(), QPoint(188, 192));
        QCOMPARE(fx.form.width(), 1353);
        QCOMPARE(fx.form.centralWidget()->size(), QSize(1353, 889));
        // What is left below the menu bar is exactly the panel's height, so nothing else takes up
        // room in the window.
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
        // Qt gives the geometry in logical pixels, so it is multiplied by the scale factor to get
        // the physical size used in the tags. At 1.25 a screen of 1536 x 960 becomes "1920x1200 at
        // 1.25".
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal scale = screen->devicePixelRatio();
        const QString current = u"%1x%2 at %3"_s.arg(qRound(screen->geometry().width() * scale))
                                    .arg(qRound(screen->geometry().height() * scale))
                                    .arg(scale);
        const auto row = [&](const char* tag, QRect frame, QSize dialog) {
            if (current == QLatin1StringView(tag))
                QTest::newRow(tag) << frame << dialog;
        };
        // The width of 1357 is the client area's 1353 plus 2 pixels of frame on each side.
        row("1920x1200 at 1", QRect(188, 192, 1357, 911), QSize(960, 600));
        // The full height of 911 does not fit below 192, so the window moves up to 1080 - 911 =
        // 169.
        row("1920x1080 at 1", QRect(188, 169, 1357, 911), QSize(960, 600));
        // Moved left to 1366 - 1357 = 9. The height does not fit even from the top, so it shrinks
        // to the screen's 768.
        row("1366x768 at 1", QRect(9, 0, 1357, 768), QSize(960, 600));
        // A pixel of room at fractional factors, where Qt's rounding could push an edge off.
        row("1920x1200 at 1.25", QRect(178, 48, 1357, 911), QSize(960, 600));
        // The logical screen is 960 x 600, smaller than the window both ways, so the window fills
        // it. The dialog gets nine tenths of each side, 864 x 540.
        row("1920x1200 at 2", QRect(0, 0, 960, 600), QSize(864, 540));
    }
    void windowLiesOnTheScreen()
    {
        QFETCH(QRect, frame);
        Fixture fx;
        QCOMPARE(fx.form.frameGeometry(), frame);
        QVERIFY(fx.form.screen()->availableGeometry().contains(fx.form.frameGeometry()));
        QScrollArea* area = fx.f.ScrollArea;
        // A cell counts as shown when its whole square of 10 x 10 pixels lies in the viewport. The
        // position is mapped at each call, so it follows the scroll bars.
        const auto shows = [&](int cell) {
            const QRect rect(fx.f.Board->mapTo(area->viewport(), unzoomedCellRect(cell).topLeft()), QSize(10, 10));
            return area->viewport()->rect().contains(rect);
        };
        QVERIFY(shows(0));
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // With 85 rows of 85 cells the last index is 84 * 85 + 84 = 7224, the bottom right corner.
        // It is the cell hardest to reach when the window has been shrunk.
        QVERIFY(shows(7224));
    }

    // The file dialogs open at a size that shows their columns, within the window's screen.
    void fileDialogsFitTheScreen_data() { windowLiesOnTheScreen_data(); }
    // Takes the rows of the window test, of which it needs only the dialog size. It builds a plain
    // form instead of the fixture, whose dialogs are answered from a script, so that real dialogs
    // open and can be measured.
    void fileDialogsFitTheScreen()
    {
        QFETCH(QSize, dialog);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QAction* command : {form.form().ffnen1, form.form().Speichernunter1}) {
            // A default QSize is invalid, so if no dialog opens the comparison below fails instead
            // of passing on a leftover value.
            QSize shown;
            bool onScreen = false;
            // Has to be set up before trigger(), which does not return until the modal dialog has
            // closed. The lambda only records what it sees, because a failing QCOMPARE inside it
            // would leave the lambda and not the test.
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
        // Taken while the label shows "0", as the measure for its growth and for its return to the
        // same width at the end.
        const int narrow = l->width();
        const QPoint place = l->pos();

        s->setFocus();
        QTest::keyClick(s, Qt::Key_Right);
        QCOMPARE(l->text(), u"1"_s);
        // Page Up goes two steps, so the value moves from 1 to 3.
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
        // An index of -1 means that no item of the group is selected, and StartIndex() uses the
        // same value for a board without a start.
        QCOMPARE(fx.form.RadioGroup1ItemIndex(), -1);
        QCOMPARE(fx.form.RadioGroup2ItemIndex(), -1);
        QVERIFY(fx.f.RadioGroup2->isEnabled());
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
        QCOMPARE(fx.form.grid().StartIndex(), -1);
        QCOMPARE(fx.shown(0), BoardView::colorOf(CellKind::Path));
        // Nothing selected: clicks and sweeps change nothing.
        fx.clickCell(100);
        // Moves across cells 200 to 219 with no button held, which would paint them if a tool and
        // the sweep mode were chosen.
        for (int i = 0; i < 20; ++i)
            fx.moveTo(fx.cellCentre(200 + i));
        QCOMPARE(fx.form.grid().count(CellKind::Path), kCellCount);
    }

    void tabOrderSkipsRadioGroupsWithNothingSelected()
    {
        Fixture fx;
        // Tab moves the focus only in an active window, and without one
        // QApplication::focusWidget() may be null, which chain would then dereference.
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));
        // Presses Tab the given number of times and notes where the focus lands. The starting
        // control is not in the result, and the focused widget is asked for anew at each step
        // because the key has just moved it.
        auto chain = [&](int steps) {
            QStringList names;
            for (int i = 0; i < steps; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };
        // TrackBar4 is the last stop, so the first Tab wraps round to Button1. Ten steps pass the
        // nine controls and arrive at Button1 again, which shows that the round is closed and that
        // no radio button is in it.
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(10), (QStringList{u"Button1"_s, u"Button2"_s, u"TrackBar1"_s, u"Button3"_s, u"TrackBar2"_s,
                                         u"Button4"_s, u"Button5"_s, u"TrackBar3"_s, u"TrackBar4"_s, u"Button1"_s}));
        // A group becomes one tab stop, at its selected item, once something is selected. The wall
        // tool alone adds RadioGroup1Item1, and the second group joins only after a mode is
        // chosen.
        fx.tool(ToolWall);
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(2), (QStringList{u"RadioGroup1Item1"_s, u"Button1"_s}));
        fx.mode(ModeSweep);
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(3), (QStringList{u"RadioGroup1Item1"_s, u"RadioGroup2Item1"_s, u"Button1"_s}));
        // Within a group the arrow keys move the selection, and the tab stop moves with it.
        fx.f.RadioGroup1Item1->setFocus();
        QTest::keyClick(fx.f.RadioGroup1Item1, Qt::Key_Down);
        // The start tool disables the mode group, so that group drops out of the chain below
        // although one of its items was selected before.
        QCOMPARE(fx.form.RadioGroup1ItemIndex(), int(ToolStart));
        QVERIFY(!fx.f.RadioGroup2->isEnabled());
        fx.f.TrackBar4->setFocus();
        QCOMPARE(chain(2), (QStringList{u"RadioGroup1Item2"_s, u"Button1"_s}));
    }

    void failingHandlerShowsTheErrorAndTheWindowGoesOn()
    {
        Fixture fx;
        // The handler changes the board first and then throws, so the test can tell an error that
        // is reported from one that also undoes the work.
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
        // Three equal messages, one for each action: a failure in one handler does not keep the
        // next from running and reporting its own.
        QCOMPARE(fx.ui.errors(), QStringList(3, u"Dialog nicht verfügbar"_s));
        QVERIFY(fx.form.isVisible());
    }

    void exitClosesAtOnce()
    {
        Fixture fx;
        // Paints a cell first, so that the window closes with a change that has not been saved.
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(1);
        fx.f.Beenden1->trigger();
        QVERIFY(!fx.form.isVisible());
        QVERIFY(fx.ui.errors().isEmpty());
    }

    void standardShortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("open") << u"ffnen1"_s << QKeySequence(QKeySequence::Open);
        QTest::newRow("save") << u"Speichern1"_s << QKeySequence(QKeySequence::Save);
        // Some platforms define no key for these two commands, and QKeySequence is then empty. The
        // fallback is the shortcut expected in that case.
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
        // An empty sequence would equal the shortcut of an action that has none, and the
        // comparison below would prove nothing.
        QVERIFY(!keys.isEmpty());
        Fixture fx;
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));
        auto* a = fx.form.findChild<QAction*>(action);
        QCOMPARE(a->shortcut(), keys);
        QSignalSpy triggered(a, &QAction::triggered);
        // The focus is on an ordinary button, so the shortcut has to work from there and not just
        // from the board or the menu.
        fx.f.Button1->setFocus();
        QTest::keySequence(&fx.form, keys);
        // Exactly one signal also rules out a clash: when two actions share a shortcut, Qt reports
        // it as ambiguous and triggers neither.
        QCOMPARE(triggered.count(), 1);
    }

    void menusOpenWithAltAndTheirLetters()
    {
        Fixture fx;
        QApplication::setActiveWindow(&fx.form);
        QVERIFY(QTest::qWaitForWindowActive(&fx.form));
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        // Puts one wall on the board, since without it the count of 0 at the end would hold even
        // if the menu did nothing.
        fx.clickCell(0);
        QTest::keyClick(&fx.form, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(fx.f.Map1->isVisible());
        // The letter goes to the open menu and not to the window, as an open popup receives the
        // keys. Z is the letter of "&zurücksetzen", which turns the wall back into path.
        QTest::keyClick(fx.f.Map1, Qt::Key_Z);
        QTRY_COMPARE(fx.form.grid().count(CellKind::Wall), 0);
    }
};

// Since the class with Q_OBJECT is defined in a source file and not in a header, the output of moc
// is included after it. Without that its meta-object code would be missing at link time.
IRRGARTEN_WINDOW_TEST_MAIN(TestWindowShell)
#include "test_window_shell.moc"
