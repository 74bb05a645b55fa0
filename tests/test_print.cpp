// "Drucken…": the board on paper, through the real window and QPrinter into a PDF file, read
// back by poppler: its pages, where the board lies on them and the colour of every cell.
#include "BoardPicture.h"
#include "BoardView.h"
#include "Printing.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "Guards.h"
#include "ModalDialogs.h"
#include "OpenWatch.h"
#include "Processes.h"
#include "Rasterised.h"
#include "ScriptedUi.h"
#include "TestFiles.h"
#include "TestMazes.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cmath>
#include <optional>
#include <utility>

#include <sys/mount.h>

Q_DECLARE_METATYPE(std::optional<QPageLayout>)
Q_DECLARE_METATYPE(irrgarten::PaletteName)

using namespace irrgarten;
using namespace irrgarten::testing;
using namespace Qt::StringLiterals;

namespace {

/// Answers "Drucken…" as the print dialog would: into a PDF file, on the page layout given
/// (QPrinter's own otherwise), or cancelled when there is no file.
struct ScriptedPrint : PrintUi {
    QString outputFile;
    std::optional<QPageLayout> layout;
    std::pair<int, int> range; ///< the pages chosen, from and to; 0, 0: all
    QPrinter::ColorMode colorMode = QPrinter::Color; ///< as the dialog's colour mode
    int calls = 0;
    int pagesAsked = 0;
    QPageLayout used; ///< the printer's layout when the print began
    QString offered;  ///< the printer's output file when the dialog opened

    bool setUpPrinter(QPrinter& printer, int pages) override
    {
        ++calls;
        pagesAsked = pages;
        offered = printer.outputFileName();
        if (outputFile.isNull())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        printer.setColorMode(colorMode);
        if (layout)
            printer.setPageLayout(*layout);
        if (range.first > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(range.first, range.second);
        }
        used = printer.pageLayout();
        return true;
    }
};

/// The shown window with scripted file and print dialogs.
struct Fixture : WindowFixture {
    ScriptedPrint print;
    QTemporaryDir folder;

    Fixture()
    {
        form.setPrintUi(&print);
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("window not active");
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    void show(const Grid& grid)
    {
        form.guarded([&] { form.grid() = grid; });
        QCoreApplication::processEvents();
    }
    /// Strg+P, as a user prints.
    void printWithKeys()
    {
        QApplication::setActiveWindow(&form);
        QTest::keySequence(&form, QKeySequence(u"Ctrl+P"_s));
    }
};

/// How many pages a PDF file has, by poppler's pdfinfo; -1 when it cannot tell.
int pageCount(const QString& pdf)
{
    const QString info = QString::fromUtf8(runProcess(u"pdfinfo"_s, {pdf}).out);
    const QRegularExpressionMatch match = QRegularExpression(u"\\nPages: +(\\d+)\\n"_s).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

/// The smallest rectangle holding every pixel that is not white.
QRect inkOf(const QImage& page)
{
    QRect ink;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if ((line[x] & 0xFFFFFFu) != 0xFFFFFFu)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

constexpr int kDpi = 100;

/// Page 1 of a PDF as poppler turns it grey (pdftoppm -gray), at kDpi; null when it fails.
QImage greyPage(const QString& pdf)
{
    const QString base = pdf + u"-grey"_s;
    if (runProcess(u"pdftoppm"_s, {u"-gray"_s, u"-r"_s, QString::number(kDpi), u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                                   u"-singlefile"_s, pdf, base})
            .status != 0)
        return {};
    return QImage(base + u".pgm"_s);
}

/// The menu item of a screen palette.
QAction* colourItem(Ui::TForm1& f, PaletteName name)
{
    return name == PaletteName::ColourBlind ? f.FrFarbfehlsichtige1 : name == PaletteName::HighContrast ? f.HoherKontrast1
                                                                                                           : f.Wievorgegeben1;
}

/// A tmpfs of 64 KiB mounted on a folder for its lifetime, then filled to the last byte: a
/// full disk. Root only; inactive where mounting is not allowed.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : mFolder(QFile::encodeName(folder))
    {
        mMounted = ::mount("tmpfs", mFolder.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (mMounted)
            ::umount2(mFolder.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool active() const { return mMounted; }
    /// Fills what is left with one file; true once a write failed with ENOSPC.
    bool fill() const
    {
        const int fd = ::open((mFolder + "/voll").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        bool full = false;
        while (fd >= 0 && !full)
            full = ::write(fd, block.constData(), static_cast<std::size_t>(block.size())) < 0 && errno == ENOSPC;
        if (fd >= 0)
            ::close(fd);
        return full;
    }

private:
    QByteArray mFolder;
    bool mMounted = false;
};

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    // The board centred within the margins, as large as fits, cells square, in its colours:
    // page 1 as the map holds it, page 2 (while "Weg anzeigen" is on) with the route. The
    // distances shown on the board are on neither page: the paper is for solving the maze.
    void printsTheBoardOnEachPage_data()
    {
        QTest::addColumn<std::optional<QPageLayout>>("layout");
        QTest::addColumn<bool>("route");
        QTest::addColumn<bool>("distances"); // "Entfernungen anzeigen" on
        QTest::addColumn<double>("smallestCell"); // mm; 0: any
        const std::optional<QPageLayout> a4;
        QTest::newRow("A4 portrait") << a4 << false << false << 2.0;
        QTest::newRow("A4 portrait, with the route") << a4 << true << false << 2.0;
        QTest::newRow("A4 portrait, distances shown") << a4 << false << true << 2.0;
        QTest::newRow("A4 portrait, with the route, distances shown") << a4 << true << true << 2.0;
        QTest::newRow("A4 landscape, with the route")
            << std::optional(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter))
            << true << false << 0.0;
        QTest::newRow("Letter, wide margins")
            << std::optional(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                                         QPageLayout::Millimeter))
            << false << false << 0.0;
        // Centred between the margins, not on the paper.
        QTest::newRow("A5 landscape, uneven margins")
            << std::optional(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 30, 40, 5),
                                         QPageLayout::Millimeter))
            << true << false << 0.0;
    }
    void printsTheBoardOnEachPage()
    {
        QFETCH(std::optional<QPageLayout>, layout);
        QFETCH(bool, route);
        QFETCH(bool, distances);
        QFETCH(double, smallestCell);
        Fixture fx;
        const Grid maze = mazeOfSeed(3);
        fx.show(maze);
        if (route)
            fx.f.Weganzeigen1->trigger();
        if (distances)
            fx.f.Entfernungenanzeigen1->trigger();
        QCOMPARE(fx.form.display().overlays().distances, distances);
        const std::vector<int> routeCells = fx.form.display().shown().route();
        QCOMPARE(routeCells.empty(), !route);
        fx.print.outputFile = fx.path(u"druck.pdf"_s);
        fx.print.layout = layout;
        if (!layout) {
            // A4 portrait with QPrinter's own margins.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            fx.print.layout = printer.pageLayout();
        }
        fx.printWithKeys();
        QCOMPARE(fx.print.calls, 1);
        QCOMPARE(fx.print.pagesAsked, route ? 2 : 1);
        QCOMPARE(fx.ui.errors(), QStringList());
        QCOMPARE(pageCount(fx.print.outputFile), route ? 2 : 1);

        const QRectF paper = fx.print.used.fullRect(QPageLayout::Point);
        const QRectF within = fx.print.used.paintRect(QPageLayout::Point);
        const qreal side = std::min(within.width(), within.height()) * kDpi / 72;
        const QPointF centre = within.center() * kDpi / 72;
        for (int page = 1; page <= (route ? 2 : 1); ++page) {
            const QImage image = rasterised(fx.print.outputFile, page, kDpi);
            const QSizeF expectedSize = paper.size() * kDpi / 72; // poppler rounds up
            QVERIFY(std::abs(image.width() - expectedSize.width()) < 1 && std::abs(image.height() - expectedSize.height()) < 1);
            const QRect ink = inkOf(image);
            QVERIFY2(std::abs(ink.width() - side) <= 1.5 && std::abs(ink.height() - side) <= 1.5,
                     qPrintable(u"%1 x %2, not %3"_s.arg(ink.width()).arg(ink.height()).arg(side)));
            QVERIFY2(std::abs(QRectF(ink).center().x() - centre.x()) <= 1.5
                         && std::abs(QRectF(ink).center().y() - centre.y()) <= 1.5,
                     qPrintable(u"centred at %1, %2"_s.arg(QRectF(ink).center().x()).arg(QRectF(ink).center().y())));
            const qreal cellMm = ink.width() * 25.4 / kDpi / 85;
            QVERIFY2(cellMm >= smallestCell, qPrintable(QString::number(cellMm)));
            const BoardLook expected = boardLook(maze, {.route = page == 2});
            for (int i = 0; i < kCellCount; ++i) {
                const int x = ink.left() + int((columnOf(i) + 0.5) * ink.width() / 85);
                const int y = ink.top() + int((rowOf(i) + 0.5) * ink.height() / 85);
                const Rgb c = lookColor(expected[std::size_t(i)]);
                if ((image.pixel(x, y) & 0xFFFFFFu) != (qRgb(c.r, c.g, c.b) & 0xFFFFFFu))
                    QFAIL(qPrintable(u"page %1, cell %2 is %3"_s.arg(page).arg(i).arg(image.pixel(x, y), 0, 16)));
            }
        }
    }

    // The print takes the palette chosen in "Ansicht"; where the dialog's colour mode is grey,
    // the black-and-white look, whatever the palette: poppler's grey page then keeps walls and
    // paths at least 200 grey levels apart (in the standard colours they would be 1 apart),
    // the start a ring, the goal a cross, the route dots. The zoom plays no part.
    void printsInThePaletteOrInBlackAndWhite_data()
    {
        QTest::addColumn<PaletteName>("palette");
        QTest::addColumn<bool>("grey");
        for (const PaletteName name : {PaletteName::Standard, PaletteName::ColourBlind, PaletteName::HighContrast}) {
            const QString key = QString::fromUtf8(paletteKey(name));
            QTest::addRow("%s, colour", qPrintable(key)) << name << false;
            QTest::addRow("%s, grey", qPrintable(key)) << name << true;
        }
    }
    void printsInThePaletteOrInBlackAndWhite()
    {
        QFETCH(PaletteName, palette);
        QFETCH(bool, grey);
        Fixture fx;
        const Grid maze = mazeOfSeed(3);
        fx.show(maze);
        colourItem(fx.f, palette)->trigger();
        fx.f.Vergrern1->trigger();
        fx.f.Weganzeigen1->trigger();
        fx.print.outputFile = fx.path(u"druck.pdf"_s);
        fx.print.colorMode = grey ? QPrinter::GrayScale : QPrinter::Color;
        fx.print.range = {2, 2}; // the page with the route
        fx.printWithKeys();
        QCOMPARE(fx.ui.errors(), QStringList());
        const QImage image = grey ? greyPage(fx.print.outputFile) : rasterised(fx.print.outputFile, 1, kDpi);
        QVERIFY(!image.isNull());
        const QRect ink = inkOf(image.convertToFormat(QImage::Format_RGB32));
        const auto at = [&](int cell, double u, double v) {
            return image.pixel(ink.left() + int((columnOf(cell) + u) * ink.width() / 85),
                               ink.top() + int((rowOf(cell) + v) * ink.height() / 85));
        };
        const BoardLook look = boardLook(maze, {.route = true});
        // The grey levels of walls and paths on the page turned grey, for README's figures.
        const QImage greyed = grey ? image : greyPage(fx.print.outputFile);
        const auto greyAt = [&](int cell) {
            return qGray(greyed.pixel(ink.left() + int((columnOf(cell) + 0.5) * ink.width() / 85),
                                      ink.top() + int((rowOf(cell) + 0.5) * ink.height() / 85)));
        };
        int wallGrey = -1, pathGrey = -1;
        for (int i = 0; i < kCellCount && (wallGrey < 0 || pathGrey < 0); ++i) {
            if (maze.kind(i) == CellKind::Wall)
                wallGrey = greyAt(i);
            else if (look[std::size_t(i)] == static_cast<LookEntry>(CellKind::Path))
                pathGrey = greyAt(i);
        }
        qInfo("pdftoppm -gray: wall %d, path %d, %d apart", wallGrey, pathGrey, std::abs(pathGrey - wallGrey));
        if (!grey) {
            for (int i = 0; i < kCellCount; ++i) {
                const Rgb c = lookColor(look[std::size_t(i)], paletteOf(palette));
                if ((at(i, 0.5, 0.5) & 0xFFFFFFu) != (qRgb(c.r, c.g, c.b) & 0xFFFFFFu))
                    QFAIL(qPrintable(u"cell %1 is %2"_s.arg(i).arg(at(i, 0.5, 0.5), 0, 16)));
            }
            return;
        }
        int darkestPath = 255, lightestWall = 0;
        for (int i = 0; i < kCellCount; ++i) {
            if (maze.kind(i) == CellKind::Wall)
                lightestWall = std::max(lightestWall, qGray(at(i, 0.5, 0.5)));
            else if (look[std::size_t(i)] == static_cast<LookEntry>(CellKind::Path))
                darkestPath = std::min(darkestPath, qGray(at(i, 0.5, 0.5)));
            else if (look[std::size_t(i)] == kRouteEntry)
                QVERIFY2(qGray(at(i, 0.5, 0.5)) < 128 && qGray(at(i, 0.25, 0.25)) > 200,
                         qPrintable(u"route cell %1: %2, %3"_s.arg(i).arg(qGray(at(i, 0.5, 0.5))).arg(qGray(at(i, 0.25, 0.25)))));
        }
        QVERIFY2(darkestPath - lightestWall >= 200, qPrintable(u"%1 to %2"_s.arg(lightestWall).arg(darkestPath)));
        QVERIFY(qGray(at(maze.StartIndex(), 0.5, 0.5)) > 200 && qGray(at(maze.StartIndex(), 0.5 + 0.29, 0.5)) < 100);
        QVERIFY(qGray(at(maze.GoalIndex(), 0.5, 0.5)) < 60 && qGray(at(maze.GoalIndex(), 0.5, 0.25)) > 200);
    }

    // Of the pages chosen in the dialog only those are printed.
    void pageRangeChoosesPages_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("the route's page alone") << 2 << 2;
        QTest::newRow("the maze alone") << 1 << 1;
        QTest::newRow("both") << 1 << 2;
    }
    void pageRangeChoosesPages()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Fixture fx;
        fx.show(mazeOfSeed(3));
        fx.f.Weganzeigen1->trigger();
        fx.print.outputFile = fx.path(u"druck.pdf"_s);
        fx.print.range = {from, to};
        fx.printWithKeys();
        QCOMPARE(pageCount(fx.print.outputFile), to - from + 1);
        const QImage first = rasterised(fx.print.outputFile, 1, 30);
        // The route's yellow shows only on its own page.
        bool yellow = false;
        for (int y = 0; y < first.height() && !yellow; ++y)
            for (int x = 0; x < first.width() && !yellow; ++x)
                yellow = (first.pixel(x, y) & 0xFFFFFFu) == 0xFFFF00u;
        QCOMPARE(yellow, from == 2);
    }

    // Printing reads the board and nothing else: the board, its undo steps and the name
    // Speichern writes to stay; a cancelled print writes nothing.
    void printChangesNothing_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("printed") << false;
        QTest::newRow("cancelled") << true;
    }
    void printChangesNothing()
    {
        QFETCH(bool, cancelled);
        Fixture fx;
        fx.show(mazeOfSeed(5));
        fx.f.Weganzeigen1->trigger();
        fx.ui.saveAnswers << fx.path(u"karte.map"_s);
        fx.f.Speichernunter1->trigger();
        const QString saved = fx.form.fileCommands().CurrentFileName();
        QCOMPARE(saved, fx.path(u"karte.map"_s));
        const Grid before = fx.form.grid();
        const int steps = fx.form.history().undoCount();
        fx.ui.takeLog();

        fx.print.outputFile = cancelled ? QString() : fx.path(u"druck.pdf"_s);
        fx.printWithKeys();
        QCOMPARE(fx.print.calls, 1);
        QCOMPARE(fx.ui.takeLog(), QStringList());
        QCOMPARE(fx.form.grid().kinds(), before.kinds());
        QCOMPARE(fx.form.grid().StartIndex(), before.StartIndex());
        QCOMPARE(fx.form.history().undoCount(), steps);
        QCOMPARE(fx.form.fileCommands().CurrentFileName(), saved);
        QVERIFY(fx.f.Weganzeigen1->isChecked());
        const QStringList written = cancelled ? QStringList{u"karte.map"_s} : QStringList{u"druck.pdf"_s, u"karte.map"_s};
        QCOMPARE(tree(fx.folder.path()), written);
    }

    // A print into a file that cannot be made gets the error box with the cause; the window
    // stays usable.
    void failedPrintShowsTheErrorBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder that does not exist") << u"fehlt/druck.pdf"_s << u"Der Ordner fehlt (ENOENT)"_s;
        QTest::newRow("a parent that is a file") << u"datei/druck.pdf"_s << u"Ein Teil des Pfads ist kein Ordner (ENOTDIR)"_s;
    }
    void failedPrintShowsTheErrorBox()
    {
        QFETCH(QString, name);
        QFETCH(QString, cause);
        Fixture fx;
        QVERIFY(writeBytes(fx.path(u"datei"_s), "x"));
        fx.print.outputFile = fx.path(name);
        fx.printWithKeys();
        QCOMPARE(fx.ui.errors(), QStringList{u"Das Drucken ist fehlgeschlagen"_s});
        QCOMPARE(fx.ui.causes(), QStringList{cause});
        QCOMPARE(tree(fx.folder.path()), QStringList{u"datei"_s});
        // Usable: the next print, to a name that can be made, is printed; its dialog offered the
        // name chosen before, not the place the print was made in.
        fx.print.outputFile = fx.path(u"druck.pdf"_s);
        fx.printWithKeys();
        QCOMPARE(fx.print.offered, fx.path(name));
        QCOMPARE(fx.ui.errors().size(), 1);
        QCOMPARE(pageCount(fx.path(u"druck.pdf"_s)), 1);
    }

    // A print into a PDF file on a full disk, or past the file size limit, leaves no file, not
    // an empty or cut one, and an older print at the name whole; the error box says why. Qt
    // reports such a print as a success: its PDF writer drops the errors of its writes.
    void printThatCannotBeCompletedLeavesNoFile_data()
    {
        QTest::addColumn<bool>("fullDisk"); // else a file size limit
        QTest::addColumn<bool>("olderPrint");
        QTest::addColumn<QString>("cause");
        const QString noSpace = u"Kein Platz mehr auf dem Datenträger (ENOSPC)"_s;
        QTest::newRow("full disk, a new file") << true << false << noSpace;
        QTest::newRow("full disk, over an older print") << true << true << noSpace;
        const QString cut = u"Das PDF-Dokument ließ sich nicht vollständig erzeugen"_s;
        QTest::newRow("file size limit, a new file") << false << false << cut;
        QTest::newRow("file size limit, over an older print") << false << true << cut;
    }
    void printThatCannotBeCompletedLeavesNoFile()
    {
        QFETCH(bool, fullDisk);
        QFETCH(bool, olderPrint);
        QFETCH(QString, cause);
        Fixture fx;
        fx.show(mazeOfSeed(3));
        const QString disk = fx.path(u"platte"_s);
        QVERIFY(QDir().mkdir(disk));
        std::optional<FullDisk> full;
        if (fullDisk && !full.emplace(disk).active())
            QSKIP("mounting a tmpfs needs root");
        const QString pdf = disk + u"/druck.pdf"_s;
        fx.print.outputFile = pdf;
        QByteArray older;
        if (olderPrint) {
            fx.printWithKeys();
            older = fileBytes(pdf);
            QVERIFY(older.startsWith("%PDF-"));
        }
        // A maze with its route is a second page: more than the older print's bytes.
        fx.f.Weganzeigen1->trigger();
        std::optional<FileSizeLimit> limit;
        if (full)
            QVERIFY(full->fill());
        else
            QVERIFY(limit.emplace(static_cast<rlim_t>(older.isEmpty() ? 4096 : older.size())).active());
        fx.printWithKeys();
        limit.reset();
        QCOMPARE(fx.ui.errors(), QStringList{u"Das Drucken ist fehlgeschlagen"_s});
        QCOMPARE(fx.ui.causes(), QStringList{cause});
        QStringList left = tree(disk);
        left.removeOne(u"voll"_s);
        QCOMPARE(left, olderPrint ? QStringList{u"druck.pdf"_s} : QStringList());
        if (olderPrint)
            QCOMPARE(fileBytes(pdf), older);
    }

    // A range that holds none of the pages (page 2 while the route is hidden) prints nothing,
    // and says so rather than sending an empty job.
    void rangeWithoutPagesShowsTheErrorBox()
    {
        Fixture fx;
        fx.print.outputFile = fx.path(u"druck.pdf"_s);
        fx.print.range = {2, 2};
        fx.printWithKeys();
        QCOMPARE(fx.ui.errors(), QStringList{u"Das Drucken ist fehlgeschlagen"_s});
        QVERIFY(tree(fx.folder.path()).isEmpty());
    }

    // "Drucken…" is the "Map" menu's last item, in a group of its own, with Strg+P.
    void menuItem()
    {
        Fixture fx;
        const QList<QAction*> items = fx.f.Map1->actions();
        const qsizetype at = items.indexOf(fx.f.Drucken1);
        QCOMPARE(at, items.size() - 1);
        QVERIFY(items[at - 1]->isSeparator());
        QCOMPARE(fx.f.Drucken1->text(), u"&Drucken…"_s);
        QVERIFY(fx.f.Drucken1->shortcuts().contains(QKeySequence(u"Ctrl+P"_s)));
        // Chosen from the menu by its letter, as a user does.
        fx.print.outputFile = fx.path(u"druck.pdf"_s);
        QTest::keyClick(&fx.form, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(fx.f.Map1->isVisible());
        QTest::keyClick(fx.f.Map1, Qt::Key_D);
        QCOMPARE(fx.print.calls, 1);
        QCOMPARE(pageCount(fx.print.outputFile), 1);
    }

    // The print dialog judges files by their names, as the editor's file dialogs do: its name
    // field's completer and the file dialog behind its "…" button list a folder without
    // opening a file in it. Qt's own icons read a file of no known ending to tell its type,
    // and reading /proc/kmsg blocks: typing /proc/ into the name field hung the editor.
    void printDialogOpensNoFile()
    {
        QTemporaryDir folder;
        QVERIFY(makeFile(folder.filePath(u"inhalt"_s), "kein bekanntes Format\n"_ba));
        OpenWatch watch(folder.path());
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        bool completed = false, browsed = false;
        QStringList openedTyping{u"?"_s}, openedBrowsing{u"?"_s};
        answerModal([&](QWidget* modal) {
            auto* file = modal->findChild<QLineEdit*>(u"filename"_s);
            auto* browse = modal->findChild<QToolButton*>(u"fileBrowser"_s);
            if (!file || !file->completer() || !browse) {
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            file->setFocus(Qt::OtherFocusReason);
            file->clear();
            QTest::keyClicks(file, folder.path() + u'/');
            // Typed, the folder is listed in the completer's model, icons and all.
            auto* files = qobject_cast<QFileSystemModel*>(file->completer()->model());
            completed = files && QTest::qWaitFor([&] {
                const QModelIndex listed = files->index(folder.path());
                return files->rowCount(listed) == 1 && files->index(0, 0, listed).data().toString() == u"inhalt"_s;
            });
            openedTyping = watch.opened();
            file->completer()->popup()->hide();
            answerModal([&](QWidget* files) {
                auto* dialog = qobject_cast<QFileDialog*>(files);
                if (dialog) {
                    dialog->setDirectory(folder.path());
                    auto* view = dialog->findChild<QAbstractItemView*>(u"listView"_s);
                    browsed = view && QTest::qWaitFor([&] {
                        const QModelIndex root = view->rootIndex();
                        return view->model()->rowCount(root) == 1
                               && view->model()->index(0, 0, root).data().toString() == u"inhalt"_s;
                    });
                    openedBrowsing = watch.opened();
                }
                QTest::keyClick(files, Qt::Key_Escape);
            });
            browse->click();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::keySequence(&form, QKeySequence(u"Ctrl+P"_s));
        QVERIFY(completed);
        QVERIFY(browsed);
        QCOMPARE(openedTyping, QStringList());
        QCOMPARE(openedBrowsing, QStringList());
        QCOMPARE(watch.opened(), QStringList());
    }

    // The real print dialog: modal over the window, for the pages there are; cancelled, nothing
    // is printed; accepted with a file named in it, the board is printed there.
    void realPrintDialog()
    {
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTemporaryDir folder;
        const QString pdf = folder.filePath(u"druck.pdf"_s);
        for (const bool accept : {false, true}) {
            QString name;
            bool isPrintDialog = false;
            answerModal([&](QWidget* modal) {
                name = modal->objectName();
                auto* dialog = qobject_cast<QPrintDialog*>(modal);
                isPrintDialog = dialog && dialog->minPage() == 1 && dialog->maxPage() == 1;
                if (!accept || !dialog) {
                    QTest::keyClick(modal, Qt::Key_Escape);
                    return;
                }
                auto* file = dialog->findChild<QLineEdit*>(u"filename"_s);
                QVERIFY(file);
                file->setText(pdf);
                dialog->accept();
            });
            QApplication::setActiveWindow(&form);
            QTest::keySequence(&form, QKeySequence(u"Ctrl+P"_s));
            QCOMPARE(name, u"PrintDialog"_s);
            QVERIFY(isPrintDialog);
            QCOMPARE(QFileInfo::exists(pdf), accept);
        }
        QCOMPARE(pageCount(pdf), 1);
    }

    // On paper through the real dialog: "Graustufen" chosen in its options prints the black-
    // and-white look, whatever the palette shown; wall and path 255 grey levels apart.
    void realPrintDialogInGrey()
    {
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.guarded([&] { form.grid() = mazeOfSeed(3); });
        form.form().FrFarbfehlsichtige1->trigger();
        QTemporaryDir folder;
        const QString pdf = folder.filePath(u"grau.pdf"_s);
        bool chosen = false;
        answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            auto* grey = modal->findChild<QRadioButton*>(u"grayscale"_s);
            auto* file = modal->findChild<QLineEdit*>(u"filename"_s);
            if (!dialog || !grey || !file) {
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            file->setText(pdf);
            grey->setChecked(true);
            chosen = true;
            dialog->accept();
        });
        QApplication::setActiveWindow(&form);
        QTest::keySequence(&form, QKeySequence(u"Ctrl+P"_s));
        QVERIFY(chosen);
        const QImage page = greyPage(pdf);
        QVERIFY(!page.isNull());
        const QRect ink = inkOf(page.convertToFormat(QImage::Format_RGB32));
        const Grid& maze = form.grid();
        const auto grey = [&](int cell) {
            return qGray(page.pixel(ink.left() + int((columnOf(cell) + 0.5) * ink.width() / 85),
                                    ink.top() + int((rowOf(cell) + 0.5) * ink.height() / 85)));
        };
        for (int i = 0; i < kCellCount; ++i)
            if (maze.kind(i) == CellKind::Wall || maze.kind(i) == CellKind::Path)
                QCOMPARE(grey(i), maze.kind(i) == CellKind::Wall ? 0 : 255);
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestPrint)
#include "test_print.moc"
