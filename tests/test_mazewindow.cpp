// The maze commands of the "Map" menu, through the real window, checked against what
// irrgarten-karte says, draws and writes for the same map. The dialogs answer from scripts; one
// test each drives the real maze dialog, the real picture dialog and the real route box.
#include "CellRects.h"
#include "BoardLook.h"
#include "BoardPicture.h"
#include "BoardView.h"
#include "MazeDialogs.h"
#include "PictureFile.h"
#include "Shell.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "Guards.h"
#include "MapText.h"
#include "Maze.h"
#include "ModalDialogs.h"
#include "PaintCounter.h"
#include "Processes.h"
#include "RandomTools.h"
#include "SafeFile.h"
#include "Route.h"
#include "ScriptedMapUi.h"
#include "ScriptedUi.h"
#include "TestBoards.h"
#include "TestFiles.h"
#include "PngOfBoard.h"
#include "TestMazes.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::PaintCounter;
using irrgarten::testing::ScriptedUi;
using irrgarten::testing::answerModal;
using irrgarten::testing::fileBytes;
using irrgarten::testing::mapBytes;
using irrgarten::testing::mazeOfSeed;
using irrgarten::testing::pngOfCells;
using irrgarten::testing::pngOfWidth;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(irrgarten::Grid)
Q_DECLARE_METATYPE(irrgarten::MazeOptions)

namespace {

constexpr int kToolWall = 1, kToolStart = 2, kToolGoal = 3;

/// A board drawn from its top-left corner, the rest of it path (see drawnBoard).
Grid board(const std::vector<const char*>& picture)
{
    return testing::drawnBoard(picture, CellKind::Path);
}

/// One corridor from the top-left corner to the bottom-right one, winding through every row.
Grid serpentine()
{
    Grid grid;
    for (int row = 1; row < kRows; row += 2)
        for (int column = 0; column < kColumns; ++column)
            grid.setKind(indexOf(row, column), CellKind::Wall);
    for (int row = 1; row < kRows; row += 2)
        grid.setKind(indexOf(row, row % 4 == 1 ? kColumns - 1 : 0), CellKind::Path);
    grid.markStart(0);
    grid.markGoal(kCellCount - 1);
    return grid;
}

struct Run {
    int status = -1;
    QByteArray out;
};

/// Runs irrgarten-karte; one that does not end within a minute fails the test.
Run karte(const QStringList& arguments)
{
    const testing::ProcessRun run = testing::runProcess(QStringLiteral(IRRGARTEN_KARTE), arguments);
    return {run.status, run.out};
}

/// The board's picture as the window must show it: every cell in its kind's colour, the
/// route's cells in yellow.
QImage expectedBoard(const Grid& grid, const std::vector<int>& route)
{
    QImage image(kBoardWidth, kBoardHeight, QImage::Format_RGB32);
    for (int i = 0; i < kCellCount; ++i) {
        QColor colour = BoardView::colorOf(grid.kind(i));
        if (std::find(route.begin(), route.end(), i) != route.end())
            colour = BoardView::routeColor();
        const QRect r = unzoomedCellRect(i);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, colour.rgb());
    }
    return image;
}

/// The board's picture as the window must show it with these overlays: every cell in the
/// colour of the core's look.
QImage expectedLook(const Grid& grid, Overlays overlays)
{
    const BoardLook look = boardLook(grid, overlays);
    QImage image(kBoardWidth, kBoardHeight, QImage::Format_RGB32);
    for (int i = 0; i < kCellCount; ++i) {
        const Rgb c = lookColor(look[std::size_t(i)]);
        const QRect r = unzoomedCellRect(i);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
    return image;
}

/// The cells whose colour differs between two pictures of the board.
QRegion changedCells(const QImage& before, const QImage& after)
{
    QRegion region;
    for (int i = 0; i < kCellCount; ++i) {
        const QPoint corner = unzoomedCellRect(i).topLeft();
        if (before.pixel(corner) != after.pixel(corner))
            region += unzoomedCellRect(i);
    }
    return region;
}

/// What the box must say below its sentence, from what check --json says of the same map.
QStringList figureLinesOf(const QJsonObject& analysis)
{
    const auto n = [&](const char* key) { return analysis.value(QLatin1StringView(key)).toInt(-1); };
    QStringList lines{u"Sackgassen: %1"_s.arg(n("dead_ends")), u"Abzweigungen: %1"_s.arg(n("junctions")),
                      u"Kreuzungen: %1"_s.arg(n("crossings")), u"Schleifen: %1"_s.arg(n("loops"))};
    if (n("reachable") >= 0) {
        lines << u"Vom Start erreichbar: %1 von %2 %3"_s.arg(n("reachable")).arg(n("open")).arg(
            n("open") == 1 ? u"offenen Feld"_s : u"offenen Feldern"_s);
        lines << u"Weitestes Feld: %1 %2 vom Start"_s.arg(n("farthest")).arg(n("farthest") == 1 ? u"Schritt"_s
                                                                                                : u"Schritte"_s);
    }
    if (n("route_turns") >= 0)
        lines << u"Auf dem Weg: %1 Richtungswechsel, %2 %3"_s.arg(n("route_turns")).arg(n("route_decisions")).arg(
            n("route_decisions") == 1 ? u"Entscheidung"_s : u"Entscheidungen"_s);
    const auto steps = [](int count) { return count == 1 ? u"Schritt"_s : u"Schritte"_s; };
    if (n("random_walk") >= 0)
        lines << u"Zufallsweg: %1 %2 im Mittel"_s.arg(n("random_walk")).arg(steps(n("random_walk")))
              << u"Umwege: %1 %2"_s.arg(n("detour_steps")).arg(steps(n("detour_steps")));
    return lines;
}

/// Whether two regions cover the same pixels, however each is cut into rectangles.
bool sameArea(const QRegion& a, const QRegion& b)
{
    return (a ^ b).isEmpty();
}

/// The route the window must show for its board: the command line's, between the start and
/// goal of the map read back.
std::vector<int> savedRoute(const Grid& grid)
{
    const RouteEnds ends = endsAsSaved(grid);
    return routeBetween(grid, ends.start, ends.goal).value_or(std::vector<int>{});
}

/// The shown window, active so that menu keys reach it, with scripted file dialogs and, unless
/// the real ones are asked for, scripted maze, picture and route dialogs.
struct Fixture : testing::WindowFixture {
    enum class MapDialogs { Scripted, Real };
    QTemporaryDir folder;
    testing::ScriptedMapUi mapUi;
    const bool realMapDialogs;

    explicit Fixture(MapDialogs dialogs = MapDialogs::Scripted) : realMapDialogs(dialogs == MapDialogs::Real)
    {
        if (!realMapDialogs) {
            mapUi.parent = &form;
            form.setMapUi(&mapUi);
        }
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("window not shown");
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    /// Active again, as after a dialog has closed, so that keys reach the window.
    void activate()
    {
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("window not active");
    }

    /// Opens "Map" with Alt+M and chooses the item by its letter, as a user does.
    void chooseFromMap(Qt::Key letter)
    {
        activate();
        QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(f.Map1->isVisible());
        QTest::keyClick(f.Map1, letter);
        QTRY_VERIFY(!f.Map1->isVisible());
    }
    void toggleRoute() { chooseFromMap(Qt::Key_A); }
    void toggleDistances() { chooseFromMap(Qt::Key_E); }

    /// Gives the window this board, cell by cell, and lets it repaint.
    void show(const Grid& grid)
    {
        form.guarded([&] {
            for (int i = 0; i < kCellCount; ++i)
                form.grid().setKind(i, grid.kind(i));
            form.grid().setStartIndex(grid.StartIndex());
            form.grid().setGoalIndex(grid.GoalIndex());
        });
        QCoreApplication::processEvents();
    }

    /// Saves with Strg+S into a new file of the test folder; its name.
    QString save(const QString& name)
    {
        ui.saveAnswers << path(name);
        activate();
        QTest::keySequence(&form, QKeySequence::Save);
        if (!ui.saveAnswers.isEmpty())
            qWarning("Strg+S did not save");
        return path(name);
    }

    /// "Weg prüfen" and what its box says; the real box is answered with Return.
    QString checkRoute()
    {
        if (!realMapDialogs) {
            mapUi.takeLog();
            chooseFromMap(Qt::Key_P);
            const QStringList log = mapUi.takeLog();
            if (log.size() != 1 || !log.front().startsWith(u"route: "_s)) {
                qWarning("Weg prüfen showed no route box");
                return {};
            }
            return log.front().mid(7);
        }
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
        chooseFromMap(Qt::Key_P);
        [&] {
            QCOMPARE(icon, QMessageBox::Information);
            QCOMPARE(title, QCoreApplication::applicationName());
        }();
        return text;
    }

    /// "Als Bild speichern…" with this name given to its dialog (a null name cancels it);
    /// whether the dialog asked was the picture's own, not the map's.
    bool savePicture(const QString& fileName)
    {
        mapUi.takeLog();
        const qsizetype mapDialogsBefore = ui.log().count(u"save dialog"_s);
        mapUi.pictureAnswers << fileName;
        chooseFromMap(Qt::Key_B);
        return mapUi.takeLog() == QStringList{u"picture dialog"_s}
               && ui.log().count(u"save dialog"_s) == mapDialogsBefore;
    }

    void click(int cell)
    {
        const QPoint p = f.Board->mapTo(&form, unzoomedCellRect(cell).center());
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, p);
    }
    void tool(int item)
    {
        QRadioButton* items[] = {f.RadioGroup1Item0, f.RadioGroup1Item1, f.RadioGroup1Item2, f.RadioGroup1Item3};
        QTest::mouseClick(items[item], Qt::LeftButton, {}, QPoint(8, items[item]->height() / 2));
        QTest::mouseClick(f.RadioGroup2Item0, Qt::LeftButton, {}, QPoint(8, f.RadioGroup2Item0->height() / 2));
    }
    QImage shown() const { return f.Board->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    /// Selects the box from cell a to cell b by mouse with "Auswahl": press, move, release.
    void select(int a, int b)
    {
        choose(f.RadioGroup3Item4);
        moveTo(cellCentre(a));
        press(cellCentre(a));
        moveTo(cellCentre(b));
        release(cellCentre(b));
    }
};

/// A seed typed into the seed dialog, answered with the button given; what the line held
/// when the dialog opened.
struct SeedAnswer {
    /// A null `typed` leaves the proposed seed in the line; NoButton answers with Return.
    explicit SeedAnswer(QString typed = {}, QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok)
        : typed(std::move(typed)), button(button)
    {
    }
    QString typed;
    QDialogButtonBox::StandardButton button;
    /// The kind of maze to set after the seed, field by field with Tab and keys; none leaves
    /// the fields as they open.
    std::optional<MazeOptions> kind;
    /// What to type into "Breite" and "Höhe" after the kind (Tab from the seed line to each);
    /// none leaves them as they open.
    std::optional<std::pair<QString, QString>> size;
    /// Whether "Nur in der Auswahl" is to be checked (after the kind, Tab to it, Space where it
    /// differs); none leaves it as it opens.
    std::optional<bool> inSelection;
    MazeSize sizeAtOpen;        ///< what "Breite" and "Höhe" showed when it opened
    MazeSize sizeAtOk;          ///< and what they held when OK was pressed
    bool sizeEnabledAtOk = false;
    /// "Nur in der Auswahl" as it opened: whether it is there at all, can be used, is checked,
    /// its tooltip and what assistive technology calls it.
    struct {
        bool present = false;
        bool enabled = false;
        bool checked = false;
        QString toolTip;
        QString name;
    } selectionAtOpen;
    QString proposed;
    MazeOptions shownAtOpen;    ///< the kind of maze the fields showed when it opened
    QString focusedAtOpen;      ///< the object name of the field with the focus then
    /// The seed line's own name, then what the seed line, the list, the share, the box and the
    /// two sizes are called by their labels
    QStringList accessibleNames;
    bool okEnabled = false;
    QString shownAtOk;
    QString title;
    QString cancelText;
};

/// The dialog's fields for the kind of maze, which must all be there.
struct KindFields {
    explicit KindFields(QWidget* modal)
        : algorithm(modal->findChild<QComboBox*>(u"AlgorithmBox"_s)),
          braid(modal->findChild<QSpinBox*>(u"BraidBox"_s)),
          farthestGoal(modal->findChild<QCheckBox*>(u"FarthestGoalBox"_s))
    {
        if (!algorithm || !braid || !farthestGoal)
            qFatal("a field of the maze dialog is missing");
    }
    MazeOptions shown() const
    {
        return {static_cast<MazeAlgorithm>(algorithm->currentData().toInt()), braid->value(), farthestGoal->isChecked()};
    }
    QComboBox* algorithm;
    QSpinBox* braid;
    QCheckBox* farthestGoal;
};

/// What assistive technology calls a field: the name of the label it has, else its own name.
/// (On Linux a combo box's own name is its current entry; its label comes as a relation.)
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {};
    const auto labels = accessible->relations(QAccessible::Label);
    return labels.isEmpty() ? accessible->text(QAccessible::Name) : labels.constFirst().first->text(QAccessible::Name);
}

/// Tab from one field to the next, which must be `next`: the fields come in this order. Asked
/// of the dialog rather than the application, which a slow start (the sanitizers) may not yet
/// have made active.
void tabTo(QWidget* from, QWidget* next)
{
    QTest::keyClick(from, Qt::Key_Tab);
    QCOMPARE(next->window()->focusWidget(), next);
}

/// Sets the kind of maze as a user does: Tab from the seed line to each field in turn, the
/// list's entry by the arrow keys, the share typed over, the box toggled with Space.
void chooseKind(QWidget* seedLine, const KindFields& fields, const MazeOptions& kind)
{
    tabTo(seedLine, fields.algorithm);
    QTest::keyClick(fields.algorithm, Qt::Key_Home);
    for (int i = 0; i < int(kind.algorithm); ++i)
        QTest::keyClick(fields.algorithm, Qt::Key_Down);
    tabTo(fields.algorithm, fields.braid);
    QTest::keyClick(fields.braid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fields.braid, QString::number(kind.braid));
    tabTo(fields.braid, fields.farthestGoal);
    if (fields.farthestGoal->isChecked() != kind.farthestGoal)
        QTest::keyClick(fields.farthestGoal, Qt::Key_Space);
}

/// Runs `fillIn` on the next maze dialog: the real one from inside its event loop where the
/// fixture has the real dialogs, else the scripted one's, before the window goes on.
void answerMaze(Fixture& fx, std::function<void(QWidget*)> fillIn)
{
    if (fx.realMapDialogs)
        answerModal(std::move(fillIn));
    else
        fx.mapUi.mazeFillIns.push_back([fillIn](SeedDialog& dialog) { fillIn(&dialog); });
}

void answerSeedDialog(Fixture& fx, SeedAnswer& answer)
{
    answerMaze(fx, [&answer](QWidget* modal) {
        QCOMPARE(modal->objectName(), u"SeedDialog"_s);
        auto* edit = modal->findChild<QLineEdit*>(u"SeedEdit"_s);
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        QVERIFY(edit && buttons);
        const KindFields fields(modal);
        answer.proposed = edit->text();
        answer.shownAtOpen = fields.shown();
        answer.focusedAtOpen = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        answer.accessibleNames = QStringList{QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name),
                                             accessibleName(edit), accessibleName(fields.algorithm),
                                             accessibleName(fields.braid), accessibleName(fields.farthestGoal)};
        if (!answer.typed.isNull()) {
            // Typed over the selected proposal, key by key, as a user types.
            QCOMPARE(edit->selectedText(), edit->text());
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, answer.typed);
        }
        auto* width = modal->findChild<QSpinBox*>(u"WidthBox"_s);
        auto* height = modal->findChild<QSpinBox*>(u"HeightBox"_s);
        QVERIFY(width && height);
        answer.sizeAtOpen = {width->value(), height->value()};
        answer.accessibleNames << accessibleName(width) << accessibleName(height);
        auto* inSelection = modal->findChild<QCheckBox*>(u"InSelectionBox"_s);
        if (inSelection)
            answer.selectionAtOpen = {true, inSelection->isEnabled(), inSelection->isChecked(),
                                      inSelection->toolTip(), accessibleName(inSelection)};
        if (answer.kind || answer.inSelection || answer.size)
            chooseKind(edit, fields, answer.kind.value_or(fields.shown()));
        // "Nur in der Auswahl" comes after the kind and before the size; Tab passes it by where
        // it cannot be used.
        QWidget* beforeSize = fields.farthestGoal;
        if ((answer.inSelection || answer.size) && inSelection && inSelection->isEnabled()) {
            tabTo(fields.farthestGoal, inSelection);
            beforeSize = inSelection;
            if (answer.inSelection && *answer.inSelection != inSelection->isChecked())
                QTest::keyClick(inSelection, Qt::Key_Space);
        }
        if (answer.size) {
            tabTo(beforeSize, width);
            QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(width, answer.size->first);
            tabTo(width, height);
            QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(height, answer.size->second);
            // Leaving the field settles what was typed, as Return would.
            QTest::keyClick(height, Qt::Key_Tab);
        }
        answer.sizeAtOk = {width->value(), height->value()};
        answer.sizeEnabledAtOk = width->isEnabled() && height->isEnabled();
        answer.shownAtOk = edit->text();
        answer.okEnabled = buttons->button(QDialogButtonBox::Ok)->isEnabled();
        answer.title = modal->windowTitle();
        answer.cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
        if (answer.button == QDialogButtonBox::Ok && !answer.okEnabled) {
            QTest::keyClick(edit, Qt::Key_Escape);
            return;
        }
        if (answer.button == QDialogButtonBox::NoButton)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(buttons->button(answer.button), Qt::LeftButton);
    });
}

/// The maps both the box and the yellow route are checked on, with what irrgarten-karte
/// finds in the map saved from them.
void routeTable()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("distance"); // -1: none
    QTest::addColumn<int>("start");    // as the saved map names them
    QTest::addColumn<int>("goal");

    QTest::newRow("fresh board") << Grid{} << u"Nicht lösbar: weder Start noch Ziel."_s << -1 << -1 << -1;
    QTest::newRow("no start") << board({"..Z"}) << u"Nicht lösbar: kein Start."_s << -1 << -1 << 2;
    QTest::newRow("no goal") << board({"..S"}) << u"Nicht lösbar: kein Ziel."_s << -1 << 2 << -1;
    QTest::newRow("walled in")
        << board({"S....",
                  ".###.",
                  ".#Z#.",
                  ".###."})
        << u"Nicht lösbar: Mauern trennen Start (Zeile 1, Spalte 1) und Ziel (Zeile 3, Spalte 3)."_s << -1 << 0
        << 172;
    QTest::newRow("remembered start painted over")
        << board({"X...Z"}) << u"Nicht lösbar: kein Start."_s << -1 << -1 << 4;
    QTest::newRow("remembered start painted over, an older start cell left")
        << board({"s.X.Z"})
        << u"Lösbar: 6 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 1, Spalte 5)."_s << 6 << 0 << 4;
    QTest::newRow("the last start-coloured cell is the start")
        << board({"S.s.Z"}) << u"Lösbar: 2 Schritte vom Start (Zeile 1, Spalte 3) bis zum Ziel (Zeile 1, Spalte 5)."_s
        << 2 << 2 << 4;
    QTest::newRow("the last goal-coloured cell is the goal")
        << board({"Z..S.z"}) << u"Lösbar: 2 Schritte vom Start (Zeile 1, Spalte 4) bis zum Ziel (Zeile 1, Spalte 6)."_s
        << 2 << 3 << 5;
    QTest::newRow("side by side")
        << board({"SZ"}) << u"Lösbar: 1 Schritt vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 1, Spalte 2)."_s << 1
        << 0 << 1;
    Grid open;
    open.markStart(0);
    open.markGoal(kCellCount - 1);
    QTest::newRow("open board, corner to corner")
        << open << u"Lösbar: 168 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)."_s << 168
        << 0 << 7224;
    // Over a thousand steps: written in digits only, although the locale is German.
    QTest::newRow("serpentine")
        << serpentine() << u"Lösbar: 3696 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)."_s
        << 3696 << 0 << 7224;
    QTest::newRow("maze of seed 42")
        << mazeOfSeed(42) << u"Lösbar: 216 Schritte vom Start (Zeile 1, Spalte 1) bis zum Ziel (Zeile 85, Spalte 85)."_s
        << 216 << 0 << 7224;
}

} // namespace

class TestMazeWindow : public QObject {
    Q_OBJECT

private slots:
    void menuItemsAndStartState()
    {
        Fixture fx;
        const QList<QAction*> items = fx.f.Map1->actions();
        // The group comes after a separator of its own (the whole menu: test_window_shell),
        // "Als Bild speichern…" its last item.
        const qsizetype first = items.indexOf(fx.f.Wegprfen1);
        QVERIFY(first > 0);
        QVERIFY(items[first - 1]->isSeparator());
        QVERIFY(items[items.indexOf(fx.f.AlsBildspeichern1) + 1]->isSeparator());
        QCOMPARE(items.indexOf(fx.f.Entfernungenanzeigen1), items.indexOf(fx.f.Weganzeigen1) + 1);
        QCOMPARE(fx.f.Entfernungenanzeigen1->text(), u"&Entfernungen anzeigen"_s);
        for (QAction* shown : {fx.f.Weganzeigen1, fx.f.Entfernungenanzeigen1}) {
            QVERIFY(shown->isCheckable());
            QVERIFY(!shown->isChecked());
        }
        QVERIFY(!fx.f.Wegprfen1->isCheckable());
        QVERIFY(fx.form.display().shown().route().empty());
        QVERIFY(!fx.form.display().overlays().distances);
        QCOMPARE(fx.shown(), expectedLook(Grid{}, {}));
    }

    // The real route box: the information icon, the application's name as its title, the
    // check's text, answered with Return; the board stays as it was.
    void realRouteBoxShowsTheCheck()
    {
        Fixture fx(Fixture::MapDialogs::Real);
        fx.show(serpentine());
        const Grid before = fx.form.grid();
        QCOMPARE(fx.checkRoute(), routeCheckText(before));
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(before));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void routeCheckAgreesWithTheCommandLine_data() { routeTable(); }
    void routeCheckAgreesWithTheCommandLine()
    {
        QFETCH(Grid, grid);
        QFETCH(QString, says);
        QFETCH(int, distance);
        QFETCH(int, start);
        QFETCH(int, goal);
        Fixture fx;
        fx.show(grid);
        const Grid before = fx.form.grid();

        // The sentence first, then the figures line by line, as check --json counts them.
        const QStringList box = fx.checkRoute().split(u'\n');
        // A place is never split over two lines: its blanks are no-break spaces.
        QCOMPARE(QString(box.value(0)).replace(QChar(0xA0), u' '), says);
        QVERIFY2(!box.value(0).contains(u"Zeile "_s) && !box.value(0).contains(u", Spalte"_s), qPrintable(box.value(0)));
        QCOMPARE(box.value(1), QString());
        // The check only looks: the board and its remembered cells are as they were.
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(before));
        QCOMPARE(fx.form.grid().StartIndex(), before.StartIndex());
        QCOMPARE(fx.form.grid().GoalIndex(), before.GoalIndex());

        const Run run = karte({u"check"_s, u"--json"_s, fx.save(u"karte.map"_s)});
        QCOMPARE(run.status, distance >= 0 ? 0 : 1);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json.value(u"distance"_s).toInt(-1), distance);
        QCOMPARE(json.value(u"start"_s).toInt(-1), start);
        QCOMPARE(json.value(u"goal"_s).toInt(-1), goal);
        QCOMPARE(box.mid(2), figureLinesOf(json.value(u"analysis"_s).toObject()));
    }

    // The yellow cells are those irrgarten-karte render --solution colours: the same picture,
    // pixel for pixel (the board's cells are 10 pixels, as in the command's default).
    void shownRouteIsTheRenderedOne_data() { routeTable(); }
    void shownRouteIsTheRenderedOne()
    {
        QFETCH(Grid, grid);
        QFETCH(int, distance);
        Fixture fx;
        fx.show(grid);
        const QImage plain = fx.shown();
        fx.toggleRoute();
        QVERIFY(fx.f.Weganzeigen1->isChecked());
        QCoreApplication::processEvents();

        const QString map = fx.save(u"karte.map"_s);
        const QString picture = fx.path(u"loesung.png"_s);
        const Run run = karte({u"render"_s, u"--solution"_s, map, picture});
        QCOMPARE(run.status, distance >= 0 ? 0 : 1);
        const QImage rendered = QImage(picture).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(rendered.size(), QSize(kBoardWidth, kBoardHeight));
        QCOMPARE(fx.shown(), rendered);
        QCOMPARE(int(fx.form.display().shown().route().size()), std::max(distance - 1, 0));

        // Nothing of it is saved, and turned off, the board looks as before.
        QCOMPARE(fileBytes(map), mapBytes(grid));
        fx.toggleRoute();
        QVERIFY(!fx.f.Weganzeigen1->isChecked());
        QVERIFY(fx.form.display().shown().route().empty());
        QCOMPARE(fx.shown(), plain);
    }

    // The distances are those irrgarten-karte render --distances draws, pixel for pixel, and
    // with the route on too, render --solution --distances; never saved, gone when turned off.
    void shownDistancesAreTheRenderedOnes_data() { routeTable(); }
    void shownDistancesAreTheRenderedOnes()
    {
        QFETCH(Grid, grid);
        Fixture fx;
        fx.show(grid);
        const QImage plain = fx.shown();
        fx.toggleDistances();
        QVERIFY(fx.f.Entfernungenanzeigen1->isChecked());
        QVERIFY(fx.form.display().overlays().distances);
        QCoreApplication::processEvents();

        const QString map = fx.save(u"karte.map"_s);
        for (const bool solution : {false, true}) {
            if (solution) {
                fx.toggleRoute();
                QCoreApplication::processEvents();
            }
            const QString picture = fx.path(solution ? u"beides.png"_s : u"entfernungen.png"_s);
            QStringList arguments{u"render"_s, u"--distances"_s, map, picture};
            if (solution)
                arguments.insert(1, u"--solution"_s);
            QVERIFY(karte(arguments).status >= 0);
            QCOMPARE(fx.shown(), QImage(picture).convertToFormat(QImage::Format_RGB32));
        }
        QCOMPARE(fileBytes(map), mapBytes(grid));
        fx.toggleRoute();
        fx.toggleDistances();
        QVERIFY(!fx.form.display().overlays().distances);
        QCOMPARE(fx.shown(), plain);
    }

    // The distances follow every change at once, undo and redo included, and just the cells
    // whose colour changed are painted again; only where they are thousands of pieces all over
    // the board, the box around them.
    void distancesFollowEveryChange()
    {
        Fixture fx;
        PaintCounter counter(fx.f.Board);
        fx.toggleDistances();
        QCoreApplication::processEvents();
        QVERIFY(counter.region.isEmpty()); // no start yet: nothing to shade
        const auto step = [&](const std::function<void()>& change) {
            const QImage before = fx.shown();
            counter.clear();
            change();
            QCoreApplication::processEvents();
            const QRegion painted = counter.region; // before the picture below paints it all
            const QImage after = fx.shown();
            QCOMPARE(after, expectedLook(fx.form.grid(), {.distances = true}));
            const QRegion changed = changedCells(before, after);
            QVERIFY(!changed.isEmpty());
            QVERIFY(sameArea(painted, changed.rectCount() > 256 ? QRegion(changed.boundingRect()) : changed));
        };
        fx.tool(kToolStart);
        step([&] { fx.click(0); });
        fx.tool(kToolWall);
        // A wall beside the start: the cells behind it are one step farther now.
        step([&] { fx.click(1); });
        // A wall at the far corner: the farthest cell is nearer, and every shade moves.
        step([&] { fx.click(kCellCount - 1); });
        step([&] { fx.f.Rckgngig1->trigger(); });
        step([&] { fx.f.Rckgngig1->trigger(); });
        step([&] { fx.f.Wiederholen1->trigger(); });
        fx.tool(kToolStart);
        step([&] { fx.click(3000); });
        step([&] { fx.form.guarded([&] { generateMaze(fx.form.grid(), 5); }); });
        // A wall on the maze's one route: half the maze out of reach, every shade moved.
        fx.tool(kToolWall);
        step([&] { fx.click(routeBetween(fx.form.grid(), 0, kCellCount - 1).value().at(50)); });
        step([&] { fx.f.Rckgngig1->trigger(); });
        step([&] { fx.chooseFromMap(Qt::Key_Z); });
    }

    // Every change of the board moves the route at once, and only the cells whose look
    // changed are painted again: the changed cell and those that joined or left the route.
    void routeFollowsEveryChange()
    {
        Fixture fx;
        PaintCounter counter(fx.f.Board);
        fx.toggleRoute();
        fx.tool(kToolStart);
        fx.click(0);
        fx.tool(kToolGoal);
        QCoreApplication::processEvents();
        counter.clear();
        fx.click(84);
        QCoreApplication::processEvents();
        std::vector<int> row;
        for (int i = 1; i < 84; ++i)
            row.push_back(i);
        QCOMPARE(fx.form.display().shown().route(), row);
        QRegion expected = unzoomedCellRect(84);
        for (int i = 1; i < 84; ++i)
            expected += unzoomedCellRect(i);
        QVERIFY(sameArea(counter.region, expected));
        QCOMPARE(fx.shown(), expectedBoard(fx.form.grid(), row));

        // A wall in the way: the route steps round it below.
        fx.tool(kToolWall);
        counter.clear();
        fx.click(42);
        QCoreApplication::processEvents();
        std::vector<int> detour;
        for (int i = 1; i < 42; ++i)
            detour.push_back(i);
        detour.insert(detour.end(), {126, 127, 128});
        for (int i = 43; i < 84; ++i)
            detour.push_back(i);
        QCOMPARE(fx.form.display().shown().route(), detour);
        QVERIFY(sameArea(counter.region, QRegion(unzoomedCellRect(42)) + unzoomedCellRect(126)
                                             + unzoomedCellRect(127) + unzoomedCellRect(128)));
        QCOMPARE(fx.shown(), expectedBoard(fx.form.grid(), detour));

        // A change off the route repaints just its cell.
        counter.clear();
        fx.click(3000);
        QCoreApplication::processEvents();
        QVERIFY(sameArea(counter.region, unzoomedCellRect(3000)));
        QCOMPARE(fx.form.display().shown().route(), detour);

        // The random tools, the reset and opening a map move it too.
        fx.f.TrackBar1->setValue(1000);
        QTest::mouseClick(fx.f.Button3, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(fx.form.display().shown().route(), savedRoute(fx.form.grid()));
        QCOMPARE(fx.shown(), expectedBoard(fx.form.grid(), savedRoute(fx.form.grid())));

        fx.chooseFromMap(Qt::Key_Z);
        QCoreApplication::processEvents();
        QVERIFY(fx.form.display().shown().route().empty());
        QCOMPARE(fx.shown(), expectedBoard(Grid{}, {}));

        const QString map = fx.path(u"serpentine.map"_s);
        QVERIFY(testing::writeBytes(map, mapBytes(serpentine())));
        fx.ui.openAnswers << map;
        fx.activate();
        QTest::keySequence(&fx.form, QKeySequence::Open);
        QCoreApplication::processEvents();
        QCOMPARE(int(fx.form.display().shown().route().size()), 3695);
        QCOMPARE(fx.shown(), expectedBoard(serpentine(), savedRoute(serpentine())));

        // Off: the route's cells, and nothing else, are painted back.
        counter.clear();
        fx.toggleRoute();
        QCoreApplication::processEvents();
        QRegion route;
        for (const int cell : savedRoute(serpentine()))
            route += unzoomedCellRect(cell);
        QVERIFY(sameArea(counter.region, route));
        QCOMPARE(fx.shown(), expectedBoard(serpentine(), {}));
    }

    // Of the two shortest routes round one wall between start and goal in a column, the overlay
    // and the saved picture take the left one (the tie rule: up, left, right, down).
    void routeRoundAWallInAColumnTakesTheLeft()
    {
        Fixture fx;
        const Grid grid = board({"...",
                                 ".S.",
                                 ".#.",
                                 ".Z."});
        fx.show(grid);
        fx.toggleRoute();
        QCoreApplication::processEvents();
        const std::vector<int> left{85, 170, 255};
        QCOMPARE(fx.form.display().shown().route(), left);
        QCOMPARE(fx.shown(), expectedBoard(grid, left));
        const QString picture = fx.path(u"bild.png"_s);
        QVERIFY(fx.savePicture(picture));
        QCOMPARE(fileBytes(picture), QByteArray::fromStdString(pngOfCells(grid, 10, left)));
    }

    // OK replaces the whole board, whatever it held, with the map irrgarten-karte generates
    // for that seed; Speichern then writes the very same bytes.
    void generatedMazeIsTheCommandLinesMap_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("0") << u"0"_s << u"maze_seed_0.map"_s << false;
        QTest::newRow("1, with Return") << u"1"_s << u"maze_seed_1.map"_s << true;
        QTest::newRow("20240601") << u"20240601"_s << u"maze_seed_20240601.map"_s << false;
        QTest::newRow("leading zeros") << u"00001"_s << u"maze_seed_1.map"_s << false;
        // Beyond what QInputDialog::getInt takes.
        QTest::newRow("4294967295") << u"4294967295"_s << u"maze_seed_4294967295.map"_s << true;
    }
    void generatedMazeIsTheCommandLinesMap()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fixture);
        QFETCH(bool, byReturn);
        Fixture fx;
        fx.show(testing::variedBoard());
        fx.form.grid().setStartIndex(17);
        fx.form.grid().setGoalIndex(-1);
        fx.f.Button1->click();
        const RandomState random = fx.form.random();
        const QByteArray before = mapBytes(fx.form.grid());
        const int startBefore = fx.form.grid().StartIndex();
        QCoreApplication::processEvents();
        PaintCounter counter(fx.f.Board);

        SeedAnswer answer{typed, byReturn ? QDialogButtonBox::NoButton : QDialogButtonBox::Ok};
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(answer.okEnabled);
        QCOMPARE(answer.title, u"Irrgarten erzeugen"_s);
        QCOMPARE(answer.cancelText, u"Abbrechen"_s);

        const QByteArray expected = fileBytes(QStringLiteral(IRRGARTEN_TEST_DATA "/") + fixture);
        QCOMPARE(mapBytes(fx.form.grid()), expected);
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), 7224);
        // The random tools' sequence goes on where it was.
        QCOMPARE(fx.form.random().state, random.state);
        QCoreApplication::processEvents();
        QVERIFY(sameArea(counter.region, QRect(0, 0, kBoardWidth, kBoardHeight)));
        QCOMPARE(fx.shown(), expectedBoard(fx.form.grid(), {}));

        const QString saved = fx.save(u"erzeugt.map"_s);
        QCOMPARE(fileBytes(saved), expected);
        const QString generated = fx.path(u"karte.map"_s);
        QCOMPARE(karte({u"generate"_s, u"--seed"_s, typed, generated}).status, 0);
        QCOMPARE(fileBytes(generated), expected);

        // One undo step, by its name, that brings back the board and both remembered cells.
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Irrgarten erzeugen"_s);
        fx.f.Rckgngig1->trigger();
        QCOMPARE(mapBytes(fx.form.grid()), before);
        QCOMPARE(fx.form.grid().StartIndex(), startBefore);
        QCOMPARE(fx.form.grid().GoalIndex(), -1);
    }

    // OK makes the map that generate makes with the same values, set field by field as a user
    // sets them, with the remembered cells of that map, as one undo step.
    void mazeOfEveryKindIsTheCommandLinesMap_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<MazeOptions>("kind");
        for (const MazeAlgorithm algorithm : kMazeAlgorithms)
            QTest::newRow(mazeAlgorithmName(algorithm).data()) << u"1234"_s << MazeOptions{algorithm};
        QTest::newRow("wilson, every dead end opened") << u"99"_s << MazeOptions{MazeAlgorithm::Wilson, 100};
        QTest::newRow("backtracker, braided, farthest goal")
            << u"4294967295"_s << MazeOptions{MazeAlgorithm::Backtracker, 45, true};
        QTest::newRow("division, farthest goal") << u"0"_s << MazeOptions{MazeAlgorithm::Division, 0, true};
        QTest::newRow("binarytree, 1 %") << u"7"_s << MazeOptions{MazeAlgorithm::BinaryTree, 1};
    }
    void mazeOfEveryKindIsTheCommandLinesMap()
    {
        QFETCH(QString, seed);
        QFETCH(MazeOptions, kind);
        Fixture fx;
        fx.show(testing::variedBoard());
        const QByteArray before = mapBytes(fx.form.grid());
        SeedAnswer answer{seed};
        answer.kind = kind;
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(answer.okEnabled);

        const QString generated = fx.path(u"karte.map"_s);
        const std::string_view name = mazeAlgorithmName(kind.algorithm);
        QStringList arguments{u"generate"_s, u"--seed"_s, seed, u"--algorithm"_s, QString::fromLatin1(name.data(), qsizetype(name.size())),
                              u"--braid=%1"_s.arg(kind.braid), generated};
        if (kind.farthestGoal)
            arguments << u"--farthest-goal"_s;
        QCOMPARE(karte(arguments).status, 0);
        QCOMPARE(mapBytes(fx.form.grid()), fileBytes(generated));
        const RouteEnds ends = endsAsSaved(fx.form.grid());
        QCOMPARE(fx.form.grid().StartIndex(), ends.start);
        QCOMPARE(fx.form.grid().GoalIndex(), ends.goal);
        QCoreApplication::processEvents();
        QCOMPARE(fx.shown(), expectedBoard(fx.form.grid(), {}));

        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Irrgarten erzeugen"_s);
        fx.f.Rckgngig1->trigger();
        QCOMPARE(mapBytes(fx.form.grid()), before);
    }

    // "Breite" and "Höhe" open at the whole board and make the maze generate makes with
    // --width and --height; an even number typed becomes the odd one below it, and the size
    // stays for the next maze of the run.
    void mazeDialogMakesTheSizeAskedFor_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("madeWidth");
        QTest::addColumn<int>("madeHeight");
        QTest::newRow("smallest") << u"5"_s << u"5"_s << 5 << 5;
        QTest::newRow("wide and low") << u"85"_s << u"7"_s << 85 << 7;
        QTest::newRow("even numbers") << u"20"_s << u"12"_s << 19 << 11;
    }
    void mazeDialogMakesTheSizeAskedFor()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, madeWidth);
        QFETCH(int, madeHeight);
        Fixture fx;
        fx.show(testing::variedBoard());
        SeedAnswer answer{u"808"_s};
        answer.size = {width, height};
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(answer.okEnabled);
        QCOMPARE(answer.sizeAtOpen, MazeSize{});
        QCOMPARE(answer.sizeAtOk, (MazeSize{madeWidth, madeHeight}));

        const QString generated = fx.path(u"karte.map"_s);
        QCOMPARE(karte({u"generate"_s, u"--seed=808"_s, u"--width"_s, QString::number(madeWidth), u"--height"_s,
                        QString::number(madeHeight), generated})
                     .status,
                 0);
        QCOMPARE(mapBytes(fx.form.grid()), fileBytes(generated));
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), (madeHeight - 1) * 85 + madeWidth - 1);
        QCoreApplication::processEvents();
        QCOMPARE(fx.shown(), expectedBoard(fx.form.grid(), {}));

        SeedAnswer again{QString(), QDialogButtonBox::Cancel};
        answerSeedDialog(fx, again);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(again.sizeAtOpen, (MazeSize{madeWidth, madeHeight}));
    }

    // With "Nur in der Auswahl" checked the maze is made in the box of the selection dragged
    // with the mouse, shrunk to odd sides from its top left, exactly as the core makes it there:
    // every cell outside keeps its kind (a start or goal colour there turns to path, the box has
    // its own), as one undo step, and the selection stays.
    void mazeInTheSelection_data()
    {
        QTest::addColumn<int>("from"); // the cell pressed
        QTest::addColumn<int>("to");   // the cell released
        QTest::addColumn<MazeOptions>("kind");
        QTest::addColumn<MazeBox>("box");
        QTest::newRow("odd sides, dragged down and right")
            << indexOf(10, 20) << indexOf(30, 40) << MazeOptions{} << MazeBox{20, 10, 21, 21};
        QTest::newRow("even sides shrink from the top left, dragged up and left")
            << indexOf(41, 60) << indexOf(30, 41) << MazeOptions{MazeAlgorithm::Backtracker, 30, true}
            << MazeBox{41, 30, 19, 11};
        QTest::newRow("6 x 6 in the bottom right corner")
            << indexOf(79, 79) << indexOf(84, 84) << MazeOptions{MazeAlgorithm::Division} << MazeBox{79, 79, 5, 5};
        QTest::newRow("the whole board") << 0 << kCellCount - 1 << MazeOptions{MazeAlgorithm::Kruskal} << MazeBox{};
    }
    void mazeInTheSelection()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(MazeOptions, kind);
        QFETCH(MazeBox, box);
        Fixture fx;
        fx.show(testing::variedBoard());
        fx.form.guarded([&] {
            fx.form.grid().markStart(indexOf(84, 0));
            fx.form.grid().markGoal(indexOf(0, 84));
        });
        const Grid before = fx.form.grid();
        fx.select(from, to);
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(from, to));
        const int steps = fx.form.history().undoCount();

        SeedAnswer answer{u"2027"_s};
        answer.kind = kind;
        answer.inSelection = true;
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(answer.selectionAtOpen.present);
        QVERIFY(answer.selectionAtOpen.enabled);
        QVERIFY(!answer.selectionAtOpen.checked);
        QCOMPARE(answer.selectionAtOpen.name, u"Nur in der Auswahl"_s);
        QVERIFY2(answer.selectionAtOpen.toolTip.contains(u"%1 × %2 Felder"_s.arg(box.width).arg(box.height)),
                 qPrintable(answer.selectionAtOpen.toolTip));
        QCOMPARE(answer.sizeAtOpen, MazeSize{});
        // Checked, the size shows the box's and cannot be typed.
        QCOMPARE(answer.sizeAtOk, (MazeSize{box.width, box.height}));
        QVERIFY(!answer.sizeEnabledAtOk);

        Grid expected = before;
        generateMaze(expected, 2027, kind, box, OutsideBox::Kept);
        const Grid& made = fx.form.grid();
        QCOMPARE(mapBytes(made), mapBytes(expected));
        QCOMPARE(made.StartIndex(), box.firstCell());
        QCOMPARE(made.GoalIndex(), expected.GoalIndex());
        RandomState random{2027};
        const Grid inBox = makeMaze(random, kind, box);
        for (int i = 0; i < kCellCount; ++i) {
            const CellKind old = before.kind(i);
            const CellKind kept = old == CellKind::Start || old == CellKind::Goal ? CellKind::Path : old;
            QCOMPARE(made.kind(i), box.contains(i) ? inBox.kind(i) : kept);
        }
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(from, to));
        QCoreApplication::processEvents();
        const QImage shown = fx.shown();
        for (int i = 0; i < kCellCount; ++i)
            QCOMPARE(shown.pixel(fx.f.Board->cellRect(i).center()), BoardView::colorOf(made.kind(i)).rgb());

        QCOMPARE(fx.form.history().undoCount(), steps + 1);
        QCOMPARE(fx.f.Rckgngig1->text(), u"&Rückgängig: Irrgarten erzeugen"_s);
        fx.f.Rckgngig1->trigger();
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(before));
        QCOMPARE(fx.form.grid().StartIndex(), before.StartIndex());
        QCOMPARE(fx.form.grid().GoalIndex(), before.GoalIndex());
    }

    // A selection smaller than 5 x 5 cells cannot hold a maze: "Nur in der Auswahl" is there but
    // greyed out, its tooltip says why, Tab passes it by, and OK makes the maze of the size.
    void tooSmallASelectionCannotBeUsed_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("why");
        QTest::newRow("4 wide") << indexOf(10, 10) << indexOf(19, 13)
                                << u"Die Auswahl ist zu klein: 4 × 10 Felder, ein Irrgarten braucht mindestens 5 × 5."_s;
        QTest::newRow("4 high") << indexOf(80, 84) << indexOf(77, 65)
                                << u"Die Auswahl ist zu klein: 20 × 4 Felder, ein Irrgarten braucht mindestens 5 × 5."_s;
        QTest::newRow("one cell, by a click")
            << indexOf(3, 3) << indexOf(3, 3)
            << u"Die Auswahl ist zu klein: 1 × 1 Felder, ein Irrgarten braucht mindestens 5 × 5."_s;
    }
    void tooSmallASelectionCannotBeUsed()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, why);
        Fixture fx;
        fx.show(testing::variedBoard());
        fx.select(from, to);
        SeedAnswer answer{u"31"_s};
        answer.inSelection = true;
        answer.size.emplace(u"9"_s, u"7"_s);
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(answer.selectionAtOpen.present);
        QVERIFY(!answer.selectionAtOpen.enabled);
        QVERIFY(!answer.selectionAtOpen.checked);
        QCOMPARE(answer.selectionAtOpen.toolTip, why);
        QCOMPARE(answer.sizeAtOk, (MazeSize{9, 7}));
        QVERIFY(answer.sizeEnabledAtOk);
        RandomState random{31};
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(makeMaze(random, {}, MazeBox{0, 0, 9, 7})));
        QCOMPARE(fx.f.Board->selection(), CellBox::spanning(from, to));
    }

    // "Nur in der Auswahl" is offered only while there is a selection. Made once, it opens
    // checked for the rest of the run wherever the selection can hold a maze, showing that
    // selection's box; cleared, the size typed before comes back. Without a selection the maze
    // is the size's again, every cell outside a wall, and after that the box opens cleared.
    void selectionChoiceStaysWithinARun()
    {
        Fixture fx;
        SeedAnswer none{QString(), QDialogButtonBox::Cancel};
        answerSeedDialog(fx, none);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(!none.selectionAtOpen.present);

        // A size typed, then the selection used: the maze in the selection, the size kept.
        fx.select(indexOf(2, 2), indexOf(9, 13));
        SeedAnswer first{u"4"_s};
        first.size.emplace(u"21"_s, u"9"_s);
        answerSeedDialog(fx, first);
        fx.chooseFromMap(Qt::Key_I);
        SeedAnswer inSelection{u"5"_s};
        inSelection.inSelection = true;
        answerSeedDialog(fx, inSelection);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(inSelection.sizeAtOpen, (MazeSize{21, 9}));
        QCOMPARE(inSelection.sizeAtOk, (MazeSize{11, 7}));
        Grid expected;
        generateMaze(expected, 4, {}, MazeBox{0, 0, 21, 9});
        generateMaze(expected, 5, {}, MazeBox{2, 2, 11, 7}, OutsideBox::Kept);
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(expected));

        // Another selection: checked at once, with its own box; cleared with Space, the size
        // typed before is back, and can be typed again.
        fx.select(indexOf(40, 40), indexOf(60, 50));
        MazeSize checkedAtOpen, clearedThen;
        bool enabledAtOpen = true, enabledThen = false, labelEnabledAtOpen = true;
        answerMaze(fx, [&](QWidget* modal) {
            auto* box = modal->findChild<QCheckBox*>(u"InSelectionBox"_s);
            auto* width = modal->findChild<QSpinBox*>(u"WidthBox"_s);
            auto* height = modal->findChild<QSpinBox*>(u"HeightBox"_s);
            QVERIFY(box && width && height);
            QVERIFY(box->isChecked());
            checkedAtOpen = {width->value(), height->value()};
            enabledAtOpen = width->isEnabled() || height->isEnabled();
            for (auto* label : modal->findChildren<QLabel*>())
                if (label->buddy() == width)
                    labelEnabledAtOpen = label->isEnabled();
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
            clearedThen = {width->value(), height->value()};
            enabledThen = width->isEnabled() && height->isEnabled();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(checkedAtOpen, (MazeSize{11, 21}));
        QVERIFY(!enabledAtOpen);
        QVERIFY(!labelEnabledAtOpen);
        QCOMPARE(clearedThen, (MazeSize{21, 9}));
        QVERIFY(enabledThen);

        // Too small to hold one: greyed out and cleared, the size in use.
        fx.select(indexOf(70, 70), indexOf(72, 72));
        SeedAnswer small{QString(), QDialogButtonBox::Cancel};
        answerSeedDialog(fx, small);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(small.selectionAtOpen.present && !small.selectionAtOpen.enabled && !small.selectionAtOpen.checked);
        QCOMPARE(small.sizeAtOk, (MazeSize{21, 9}));
        QVERIFY(small.sizeEnabledAtOk);

        // No selection (Escape on the board clears it): no box, the maze of the size.
        fx.activate();
        QTest::keyClick(fx.window(), Qt::Key_F6);
        QTest::keyClick(fx.window(), Qt::Key_Escape);
        QVERIFY(!fx.f.Board->selection());
        SeedAnswer whole{u"6"_s};
        answerSeedDialog(fx, whole);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(!whole.selectionAtOpen.present);
        Grid sized;
        generateMaze(sized, 6, {}, MazeBox{0, 0, 21, 9});
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(sized));

        fx.select(indexOf(40, 40), indexOf(60, 50));
        SeedAnswer after{QString(), QDialogButtonBox::Cancel};
        answerSeedDialog(fx, after);
        fx.chooseFromMap(Qt::Key_I);
        QVERIFY(after.selectionAtOpen.present && after.selectionAtOpen.enabled);
        QVERIFY(!after.selectionAtOpen.checked);
    }

    // A new window's dialog opens on today's maze, after that on the kind last made, for the
    // rest of the run; a cancelled choice is forgotten. Each time the seed line is first, has
    // the focus and is named by its label.
    void mazeDialogKeepsTheKindWithinARun()
    {
        // The real maze dialog, modal over the window.
        Fixture fx(Fixture::MapDialogs::Real);
        const QStringList names{u"Startwert"_s, u"Startwert"_s, u"Verfahren"_s, u"Sackgassen öffnen (%)"_s,
                                u"Ziel auf das entfernteste Feld"_s, u"Breite"_s, u"Höhe"_s};
        const MazeOptions chosen{MazeAlgorithm::Kruskal, 40, true};
        SeedAnswer first{u"5"_s};
        first.kind = chosen;
        answerSeedDialog(fx, first);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(first.shownAtOpen, MazeOptions{});
        QCOMPARE(first.focusedAtOpen, u"SeedEdit"_s);
        QCOMPARE(first.accessibleNames, names);
        RandomState random{5};
        QCOMPARE(mapBytes(fx.form.grid()), QByteArray::fromStdString(WriteMap(makeMaze(random, chosen))));

        SeedAnswer cancelled{QString(), QDialogButtonBox::Cancel};
        cancelled.kind = MazeOptions{MazeAlgorithm::Prim, 7, false};
        answerSeedDialog(fx, cancelled);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(cancelled.shownAtOpen, chosen);

        SeedAnswer again{QString(), QDialogButtonBox::Cancel};
        answerSeedDialog(fx, again);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(again.shownAtOpen, chosen);
        QCOMPARE(again.focusedAtOpen, u"SeedEdit"_s);
        QCOMPARE(again.accessibleNames, names);
        QVERIFY(again.proposed != cancelled.proposed);
        QCOMPARE(fx.form.random().state, RandomState{}.state);
    }

    // The share takes whole numbers from 0 to 100, typed key by key, and Return makes the maze
    // with the share shown then: left empty, the one it had.
    void braidFieldTakesZeroToHundred_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << u"0"_s << 0;
        QTest::newRow("100") << u"100"_s << 100;
        QTest::newRow("one more refused") << u"101"_s << 10;
        QTest::newRow("no sign") << u"-5"_s << 5;
        QTest::newRow("no letters") << u"4x2"_s << 42;
        QTest::newRow("nothing") << QString() << 0;
    }
    void braidFieldTakesZeroToHundred()
    {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        Fixture fx;
        int value = -1;
        answerMaze(fx, [&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(u"SeedEdit"_s);
            QVERIFY(edit);
            edit->setText(u"3"_s);
            const KindFields fields(modal);
            tabTo(edit, fields.algorithm);
            tabTo(fields.algorithm, fields.braid);
            QTest::keyClick(fields.braid, Qt::Key_Backspace);
            QTest::keyClicks(fields.braid, typed);
            QTest::keyClick(fields.braid, Qt::Key_Return);
            value = fields.braid->value();
        });
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(value, shown);
        RandomState random{3};
        QCOMPARE(mapBytes(fx.form.grid()),
                 QByteArray::fromStdString(WriteMap(makeMaze(random, {MazeAlgorithm::Wilson, shown}))));
    }

    // Each time a new seed is proposed, from a source other than the random tools'.
    void seedDialogProposesANewSeedEachTime()
    {
        Fixture fx;
        QStringList proposed;
        for (int i = 0; i < 3; ++i) {
            SeedAnswer answer{QString(), QDialogButtonBox::Cancel};
            answerSeedDialog(fx, answer);
            fx.chooseFromMap(Qt::Key_I);
            QVERIFY(SeedDialog::parseSeed(answer.proposed));
            QVERIFY(answer.okEnabled);
            proposed << answer.proposed;
        }
        proposed.removeDuplicates();
        QCOMPARE(proposed.size(), 3);
        QCOMPARE(fx.form.random().state, RandomState{}.state);

        // The proposal taken as it is makes its maze.
        SeedAnswer answer;
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(mazeOfSeed(*SeedDialog::parseSeed(answer.proposed))));
    }

    // What the seed line lets through, typed key by key: digits up to 4294967295.
    void seedLineTakesWholeNumbersInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ok");
        QTest::newRow("zero") << u"0"_s << u"0"_s << true;
        QTest::newRow("largest") << u"4294967295"_s << u"4294967295"_s << true;
        QTest::newRow("one more refused") << u"4294967296"_s << u"429496729"_s << true;
        QTest::newRow("beyond int") << u"2147483648"_s << u"2147483648"_s << true;
        QTest::newRow("no sign") << u"-1"_s << u"1"_s << true;
        QTest::newRow("no letters or blanks") << u"1 2a3"_s << u"123"_s << true;
        QTest::newRow("nothing") << u""_s << u""_s << false;
    }
    void seedLineTakesWholeNumbersInRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, ok);
        Fixture fx;
        const QByteArray before = mapBytes(fx.form.grid());
        SeedAnswer answer{typed, QDialogButtonBox::Cancel};
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QCOMPARE(answer.shownAtOk, shown);
        QCOMPARE(answer.okEnabled, ok);
        QCOMPARE(mapBytes(fx.form.grid()), before);
    }

    // Abbrechen, Escape and closing the dialog change nothing and repaint nothing.
    void cancelledSeedDialogChangesNothing_data()
    {
        QTest::addColumn<int>("how"); // 0 Abbrechen, 1 Escape, 2 closed
        QTest::newRow("Abbrechen") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("closed") << 2;
    }
    void cancelledSeedDialogChangesNothing()
    {
        QFETCH(int, how);
        Fixture fx;
        fx.show(board({"S.#", "..Z"}));
        fx.toggleRoute();
        QCoreApplication::processEvents();
        const std::vector<int> route = fx.form.display().shown().route();
        PaintCounter counter(fx.f.Board);
        answerMaze(fx, [how](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(u"SeedEdit"_s);
            QVERIFY(edit);
            QTest::keyClicks(edit, u"7"_s);
            if (how == 0)
                QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                modal->close();
        });
        fx.chooseFromMap(Qt::Key_I);
        QCoreApplication::processEvents();
        QCOMPARE(mapBytes(fx.form.grid()), mapBytes(board({"S.#", "..Z"})));
        QCOMPARE(fx.form.grid().StartIndex(), 0);
        QCOMPARE(fx.form.grid().GoalIndex(), 87);
        QCOMPARE(fx.form.display().shown().route(), route);
        QCOMPARE(fx.form.random().state, RandomState{}.state);
        QVERIFY(counter.region.isEmpty());
    }

    // The picture is the one irrgarten-karte render draws for the saved map, byte for byte and
    // of the kind the name ends in: with the route (render --solution) and the distances (render
    // --distances) while they are on, without them while they are off.
    void pictureIsTheRenderedOne_data() { routeTable(); }
    void pictureIsTheRenderedOne()
    {
        QFETCH(Grid, grid);
        Fixture fx;
        fx.show(grid);
        const QString map = fx.save(u"karte.map"_s);
        // Route off and on, then the distances on with the route on and off.
        for (const auto& [solution, distances] : {std::pair(false, false), {true, false}, {true, true}, {false, true}}) {
            if (solution != fx.f.Weganzeigen1->isChecked())
                fx.toggleRoute();
            if (distances != fx.f.Entfernungenanzeigen1->isChecked())
                fx.toggleDistances();
            const QString base = u"%1%2"_s.arg(solution ? u"mit"_s : u"ohne"_s, distances ? u"-entfernungen"_s : u""_s);
            for (const QString& ending : {u".png"_s, u".svg"_s, u".PDF"_s}) {
                const QString ours = fx.path(base + ending);
                QVERIFY(fx.savePicture(ours));
                const QString theirs = fx.path(u"karte-"_s + base + ending);
                QStringList arguments{u"render"_s, map, theirs};
                if (solution)
                    arguments.insert(1, u"--solution"_s);
                if (distances)
                    arguments.insert(1, u"--distances"_s);
                QVERIFY(karte(arguments).status >= 0);
                QCOMPARE(fileBytes(ours), fileBytes(theirs));
                QVERIFY(startsAsPicture(fileBytes(ours).toStdString(), pictureKindOf(ours.toStdString())));
            }
            QCOMPARE(QImage(fx.path(base + u".png"_s)).size(), QSize(850, 850));
        }
        // Nothing but the pictures and the map was asked for or written.
        QCOMPARE(fx.ui.errors(), QStringList());
        QCOMPARE(fx.form.fileCommands().CurrentFileName(), map);
    }

    // The picture is drawn in the palette the board is shown in, as render --palette draws it,
    // and at the board's own size whatever the zoom.
    void pictureInThePaletteShown_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<int>("zoom");
        QTest::newRow("farbfehlsichtig at 20 pixels") << u"farbfehlsichtig"_s << 20;
        QTest::newRow("kontrast at 5 pixels") << u"kontrast"_s << 5;
        QTest::newRow("standard at 40 pixels") << u"standard"_s << 40;
    }
    void pictureInThePaletteShown()
    {
        QFETCH(QString, palette);
        QFETCH(int, zoom);
        Fixture fx;
        fx.show(mazeOfSeed(4));
        const QString map = fx.save(u"karte.map"_s);
        fx.toggleRoute();
        QAction* item = palette == u"farbfehlsichtig" ? fx.f.FrFarbfehlsichtige1
                        : palette == u"kontrast"      ? fx.f.HoherKontrast1
                                                      : fx.f.Wievorgegeben1;
        item->trigger();
        fx.form.zoomTo(zoom);
        for (const QString& ending : {u".png"_s, u".pdf"_s}) {
            const QString ours = fx.path(u"bild"_s + ending);
            QVERIFY(fx.savePicture(ours));
            const QString theirs = fx.path(u"karte-bild"_s + ending);
            QCOMPARE(karte({u"render"_s, u"--solution"_s, u"--palette"_s, palette, map, theirs}).status, 0);
            QCOMPARE(fileBytes(ours), fileBytes(theirs));
        }
        QCOMPARE(QImage(fx.path(u"bild.png"_s)).size(), QSize(850, 850));
        QCOMPARE(fx.ui.errors(), QStringList());
    }

    // An existing file of that name is replaced only after "&Ja", and only when it is empty or
    // of the picture's kind; any other (a map above all) gets the creation error and is kept.
    // Empty is what reading gives, as for render: a file of /proc has size 0 and yet holds text,
    // and one that cannot be read may be anything.
    void pictureReplacesOnlyItsOwnKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old"); // "-> TARGET": a link to TARGET
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("cause"); // the creation error's; empty: asked
        const auto notOf = [](const QString& kind) {
            return u"Die Datei ist kein "_s + kind + u"; ein Bild ersetzt nur eine leere Datei oder eine seiner Art"_s;
        };
        const QByteArray map = mapBytes(testing::variedBoard());
        const QByteArray png("\x89PNG\r\n\x1a\nold");
        const QByteArray svg("<?xml version=\"1.0\"?>\n<svg/>\n");
        const QByteArray pdf("%PDF-1.4\nold\n");
        QTest::newRow("a map") << u"bild.png"_s << map << true << notOf(u"PNG-Bild"_s);
        QTest::newRow("a picture, Nein") << u"bild.png"_s << png << false << QString();
        QTest::newRow("a picture, Ja") << u"bild.png"_s << png << true << QString();
        QTest::newRow("an empty file, Ja") << u"bild.png"_s << QByteArray() << true << QString();
        QTest::newRow("an SVG, Nein") << u"bild.svg"_s << svg << false << QString();
        QTest::newRow("an SVG, Ja") << u"bild.svg"_s << svg << true << QString();
        QTest::newRow("a map as an SVG") << u"bild.svg"_s << map << true << notOf(u"SVG-Bild"_s);
        QTest::newRow("a PDF, Ja") << u"bild.Pdf"_s << pdf << true << QString();
        QTest::newRow("an empty file as a PDF, Nein") << u"bild.pdf"_s << QByteArray() << false << QString();
        QTest::newRow("a PNG as a PDF") << u"bild.pdf"_s << png << true << notOf(u"PDF-Dokument"_s);
        QTest::newRow("a PDF as a PNG") << u"bild.png"_s << pdf << true << notOf(u"PNG-Bild"_s);
        QTest::newRow("a file of /proc") << u"bild.png"_s << QByteArray("-> /proc/version") << true
                                         << notOf(u"PNG-Bild"_s);
        QTest::newRow("a file that cannot be read")
            << u"bild.pdf"_s << QByteArray("-> /proc/self/mem") << true
            << u"Ob sie leer oder ein PDF-Dokument ist, lässt sich nicht lesen: Ein- oder Ausgabefehler des "
               u"Datenträgers (EIO)"_s;
    }
    void pictureReplacesOnlyItsOwnKind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(bool, yes);
        QFETCH(QString, cause);
        Fixture fx;
        fx.show(mazeOfSeed(7));
        const QString path = fx.path(name);
        const QString target = old.startsWith("-> ") ? QString::fromUtf8(old.mid(3)) : QString();
        QVERIFY(target.isEmpty() ? testing::writeBytes(path, old) : QFile::link(target, path));
        fx.ui.overwriteAnswers.push_back(yes);
        fx.ui.takeLog();
        QVERIFY(fx.savePicture(path));
        if (!cause.isEmpty()) {
            QCOMPARE(fx.ui.takeLog(), QStringList{u"error: Datei "_s + path + u" kann nicht erstellt werden"_s});
            QCOMPARE(fx.ui.causes().back(), cause);
            yes = false;
        } else {
            QCOMPARE(fx.ui.takeLog(), QStringList{ScriptedUi::questionEntry(path)});
        }
        QCOMPARE(QDir(fx.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        if (!target.isEmpty()) {
            QCOMPARE(QFileInfo(path).symLinkTarget(), target);
            return;
        }
        const PictureKind kind = pictureKindOf(name.toStdString());
        const QByteArray picture =
            QByteArray::fromStdString(encodePicture(kind, boardLook(fx.form.grid(), {}), 850));
        QCOMPARE(fileBytes(path), yes ? picture : old);
    }

    // Root reads any file, so only another user meets a file at the name that he may write but
    // not read (mode 0200): with no telling what it holds, the picture keeps it.
    void pictureKeepsAFileItsUserMayNotRead()
    {
        if (::geteuid() != 0)
            QSKIP("acting as another user (uid 65534) needs root; run as root for this check");
        Fixture fx;
        fx.show(mazeOfSeed(7));
        const QString path = fx.path(u"bild.png"_s);
        const QByteArray map = mapBytes(testing::variedBoard());
        QVERIFY(testing::writeBytes(path, map));
        for (const QString& name : {fx.folder.path(), path})
            QVERIFY(::chown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0200) == 0);
        fx.ui.overwriteAnswers.push_back(true);
        fx.ui.takeLog();
        {
            const testing::EffectiveUser nobody(65534);
            QVERIFY(nobody.active());
            QVERIFY(fx.savePicture(path));
        }
        QCOMPARE(fx.ui.takeLog(), QStringList{u"error: Datei "_s + path + u" kann nicht erstellt werden"_s});
        QCOMPARE(fx.ui.causes().back(),
                 u"Ob sie leer oder ein PNG-Bild ist, lässt sich nicht lesen: Keine Berechtigung (EACCES)"_s);
        QCOMPARE(fileBytes(path), map);
        QCOMPARE(QDir(fx.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bild.png"_s});
    }

    void cancelledPictureDialogWritesNothing()
    {
        Fixture fx;
        fx.show(mazeOfSeed(7));
        fx.ui.takeLog();
        QVERIFY(fx.savePicture(QString()));
        QCOMPARE(fx.ui.takeLog(), QStringList());
        QVERIFY(QDir(fx.folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A picture that cannot be written shows the very message Speichern unter shows for that
    // name, leaves nothing behind and never touches the name Speichern writes to.
    void pictureFailureShowsTheSaveError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such folder") << u"fehlt/bild.png"_s;
        QTest::newRow("parent is a file") << u"datei/bild.png"_s;
    }
    void pictureFailureShowsTheSaveError()
    {
        QFETCH(QString, name);
        Fixture fx;
        QVERIFY(testing::writeBytes(fx.path(u"datei"_s), "x"));
        const QString map = fx.save(u"karte.map"_s);
        const QStringList before = QDir(fx.folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

        fx.ui.takeLog();
        QVERIFY(fx.savePicture(fx.path(name)));
        const QStringList pictureErrors = fx.ui.errors();
        QCOMPARE(pictureErrors.size(), 1);
        QCOMPARE(fx.form.fileCommands().CurrentFileName(), map);
        QCOMPARE(QDir(fx.folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);

        fx.ui.takeLog();
        fx.ui.saveAnswers << fx.path(name);
        fx.activate();
        QTest::keySequence(&fx.form, QKeySequence(u"Ctrl+Shift+S"_s));
        QCOMPARE(fx.ui.errors(), pictureErrors);
    }

    // An SVG or PDF without cairo says which library is missing, in the box's details, and
    // writes nothing. ctest runs this as mazewindow_without_cairo, with libcairo.so.2 hidden.
    void pictureWithoutCairoNamesTheLibrary_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("SVG") << u"bild.svg"_s << u"Das Bild kann nicht als SVG-Bild kodiert werden"_s;
        QTest::newRow("PDF") << u"bild.pdf"_s << u"Das Bild kann nicht als PDF-Dokument kodiert werden"_s;
    }
    void pictureWithoutCairoNamesTheLibrary()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const bool hidden = qEnvironmentVariableIsSet("IRRGARTEN_TEST_CAIRO_HIDDEN");
        if (!hidden)
            QSKIP("needs libcairo.so.2 hidden: ctest runs this as mazewindow_without_cairo");
        QVERIFY2(!encodingFailureText(PictureKind::Svg).empty(), "libcairo.so.2 was loaded though hidden");
        Fixture fx;
        fx.ui.takeLog();
        QVERIFY(fx.savePicture(fx.path(name)));
        QCOMPARE(fx.ui.errors(), QStringList{message});
        QCOMPARE(fx.ui.causes(),
                 QStringList{u"SVG und PDF brauchen die Bibliothek cairo (libcairo.so.2), sie wurde nicht gefunden"_s});
        QVERIFY(QDir(fx.folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // Where only the folder's sync fails, the picture is in place and the box says so of the
    // picture; the name Speichern writes to stays.
    void pictureWrittenButNotSynced()
    {
        Fixture fx;
        const QString map = fx.save(u"karte.map"_s);
        const QString picture = fx.path(u"bild.png"_s);
        setFileFaultForTesting([](FileStep step) { return step == FileStep::SyncFolder ? EIO : 0; });
        fx.ui.takeLog();
        const bool answered = fx.savePicture(picture);
        setFileFaultForTesting({});
        QVERIFY(answered);
        QCOMPARE(fx.ui.errors(),
                 QStringList{u"Das Bild "_s + picture + u" ist geschrieben, aber vielleicht noch nicht sicher auf dem Datenträger"_s});
        QCOMPARE(fileBytes(picture), QByteArray::fromStdString(pngOfCells(fx.form.grid(), 10, {})));
        QCOMPARE(fx.form.fileCommands().CurrentFileName(), map);
    }

    // With the real dialogs: the picture's dialog is its own, offers the picture's last name
    // (never the map's), gives a name without extension ".png", and its overwrite question and
    // error box are the real ones.
    void realPictureDialogIsItsOwn()
    {
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Ui::TForm1& f = form.form();
        QTemporaryDir folder;
        const QString map = folder.filePath(u"karte.map"_s);
        const auto activate = [&form] {
            QApplication::setActiveWindow(&form);
            QVERIFY(QTest::qWaitForWindowActive(&form));
        };
        const auto chooseFromMap = [&](Qt::Key letter) {
            activate();
            QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
            QTRY_VERIFY(f.Map1->isVisible());
            QTest::keyClick(f.Map1, letter);
        };
        const auto offered = [](QWidget* modal) {
            return modal->findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
        };

        answerModal([&](QWidget* modal) { testing::typeFileName(modal, map); });
        QTest::keySequence(&form, QKeySequence(u"Ctrl+Shift+S"_s));
        QCOMPARE(form.fileCommands().CurrentFileName(), map);

        QString first;
        answerModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), u"SaveDialog2"_s);
            first = offered(modal);
            testing::typeFileName(modal, folder.filePath(u"bild"_s));
        });
        chooseFromMap(Qt::Key_B);
        QVERIFY(first.isEmpty());
        const QByteArray picture = QByteArray::fromStdString(pngOfCells(form.grid(), 10, {}));
        QCOMPARE(fileBytes(folder.filePath(u"bild.png"_s)), picture);
        QCOMPARE(form.fileCommands().CurrentFileName(), map);

        // Offered again, and onto the map: the real error box, the map kept.
        QString again;
        QString refused;
        answerModal([&](QWidget* modal) {
            again = offered(modal);
            answerModal([&](QWidget* box) {
                QCOMPARE(box->objectName(), u"ErrorBox"_s);
                refused = qobject_cast<QMessageBox*>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            testing::typeFileName(modal, u"karte.map"_s);
        });
        chooseFromMap(Qt::Key_B);
        QCOMPARE(again, u"bild.png"_s);
        QCOMPARE(refused, u"Datei "_s + map + u" kann nicht erstellt werden."_s);
        QCOMPARE(fileBytes(map), mapBytes(form.grid()));

        // Onto an older picture: "&Nein" (Escape) keeps it, "&Ja" (Return) replaces it.
        const QByteArray older("\x89PNG\r\n\x1a\nälter");
        for (const bool yes : {false, true}) {
            QVERIFY(testing::writeBytes(folder.filePath(u"bild.png"_s), older));
            QString question;
            answerModal([&](QWidget* modal) {
                again = offered(modal);
                answerModal([&](QWidget* box) {
                    question = qobject_cast<QMessageBox*>(box)->text();
                    QTest::keyClick(box, yes ? Qt::Key_Return : Qt::Key_Escape);
                });
                testing::typeFileName(modal, u"bild.png"_s);
            });
            chooseFromMap(Qt::Key_B);
            QCOMPARE(again, yes ? u"bild.png"_s : u"karte.map"_s);
            QCOMPARE(question, FileCommands::overwriteQuestion(folder.filePath(u"bild.png"_s)));
            QCOMPARE(fileBytes(folder.filePath(u"bild.png"_s)), yes ? picture : older);
        }

        // The map's dialog still offers the map's name.
        QString mapOffered;
        answerModal([&](QWidget* modal) {
            mapOffered = offered(modal);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        activate();
        QTest::keySequence(&form, QKeySequence(u"Ctrl+Shift+S"_s));
        QCOMPARE(mapOffered, u"karte.map"_s);

        // A folder that does not exist: the real error box.
        QString error;
        answerModal([&](QWidget* modal) {
            answerModal([&](QWidget* box) {
                QCOMPARE(box->objectName(), u"ErrorBox"_s);
                error = qobject_cast<QMessageBox*>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            testing::typeFileName(modal, folder.filePath(u"fehlt/bild.png"_s));
        });
        chooseFromMap(Qt::Key_B);
        QCOMPARE(error, u"Datei "_s + folder.filePath(u"fehlt/bild.png"_s) + u" kann nicht erstellt werden."_s);
    }

    // The picture's dialog is titled for it and offers the three kinds, PNG first; a name typed
    // without an ending gets the chosen kind's, one with an ending keeps it.
    void realPictureDialogOffersTheKinds_data()
    {
        QTest::addColumn<int>("filter"); // the item chosen in the dialog's list of kinds
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("PNG") << 0 << u"bild"_s << u"bild.png"_s;
        QTest::newRow("SVG") << 1 << u"bild"_s << u"bild.svg"_s;
        QTest::newRow("PDF") << 2 << u"bild"_s << u"bild.pdf"_s;
        QTest::newRow("PDF chosen, PNG typed") << 2 << u"bild.png"_s << u"bild.png"_s;
        QTest::newRow("PNG chosen, PDF typed") << 0 << u"bild.PDF"_s << u"bild.PDF"_s;
    }
    void realPictureDialogOffersTheKinds()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTemporaryDir folder;
        QString title;
        QStringList filters;
        answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            dialog->setDirectory(folder.path());
            auto* kinds = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s);
            QVERIFY(kinds);
            // Chosen with the keys, as a user does, so the dialog hears of it.
            kinds->setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < filter; ++i)
                QTest::keyClick(kinds, Qt::Key_Down);
            QCOMPARE(kinds->currentIndex(), filter);
            testing::typeFileName(modal, typed);
        });
        QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(form.form().Map1->isVisible());
        QTest::keyClick(form.form().Map1, Qt::Key_B);
        QCOMPARE(title, u"Als Bild speichern"_s);
        QCOMPARE(filters, (QStringList{u"PNG-Bild (*.png)"_s, u"SVG-Bild (*.svg)"_s, u"PDF-Dokument (*.pdf)"_s}));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
        const PictureKind kind = pictureKindOf(written.toStdString());
        QCOMPARE(fileBytes(folder.filePath(written)),
                 QByteArray::fromStdString(encodePicture(kind, boardLook(form.grid(), {}), 850)));
    }

    // The generated maze shows its route at once when the route is on.
    void generatedMazeShowsItsRoute()
    {
        Fixture fx;
        fx.toggleRoute();
        SeedAnswer answer{u"42"_s};
        answerSeedDialog(fx, answer);
        fx.chooseFromMap(Qt::Key_I);
        QCoreApplication::processEvents();
        QCOMPARE(int(fx.form.display().shown().route().size()), 215);
        QCOMPARE(fx.shown(), expectedBoard(mazeOfSeed(42), savedRoute(mazeOfSeed(42))));
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestMazeWindow)
#include "test_mazewindow.moc"
