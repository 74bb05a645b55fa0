// The status lines below the tool area, through real events on the real window: the cell under
// the pointer or the cursor, the tool and the mode, where Save writes, whether the board
// changed; and what assistive technology sees of them.
#include "BoardView.h"
#include "StatusLines.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "TestFiles.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace irrgarten;
using namespace Qt::StringLiterals;

namespace {

/// The shown, active window, with keys sent through its window as the window system sends them.
struct Fixture : testing::WindowFixture {
    Fixture()
    {
        activate();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }
    QString cellLine() const { return f.StatusCell->text(); }
    QString toolLine() const { return f.StatusTool->text(); }
    QString saveLine() const { return f.StatusSave->text(); }
    QString changedLine() const { return f.StatusChanged->text(); }
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { key(Qt::Key_Y, Qt::ControlModifier); }
    void save() { key(Qt::Key_S, Qt::ControlModifier); }
    void open() { key(Qt::Key_O, Qt::ControlModifier); }
};

const QString kUnchanged = u"Brett: unverändert"_s;
const QString kChanged = u"Brett: geändert"_s;

/// Something the user does, as a test row's data.
using Action = std::function<void(Fixture&)>;

} // namespace

Q_DECLARE_METATYPE(Action)

class TestWindowStatus : public QObject {
    Q_OBJECT

private slots:
    void startsSayingThatNothingIsChosen()
    {
        Fixture fx;
        QCOMPARE(fx.cellLine(), u"Feld: keines"_s);
        QCOMPARE(fx.toolLine(), u"Werkzeug: keines, Modus: keiner"_s);
        QCOMPARE(fx.saveLine(), u"Speichern fragt nach einem Namen"_s);
        QCOMPARE(fx.changedLine(), kUnchanged);
        // Below the place of the area tools, inside the empty box.
        QCOMPARE(fx.f.StatusLines->parentWidget(), fx.f.GroupBox3);
        QVERIFY(fx.f.StatusLines->geometry().top() >= 210);
        QVERIFY(fx.f.GroupBox3->rect().contains(fx.f.StatusLines->geometry()));
    }

    // The pointer's line waits a moment between two moves that come quickly (a sweep's).
    void cellLineFollowsThePointer()
    {
        Fixture fx;
        fx.moveTo(fx.cellCentre(indexOf(11, 39)));
        QTRY_COMPARE(fx.cellLine(), u"Zeile 12, Spalte 40: Weg"_s);
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(indexOf(11, 39));
        QCOMPARE(fx.cellLine(), u"Zeile 12, Spalte 40: Mauer"_s);
        // While a button is held the pointer's cell is shown, not the one pressed on.
        fx.press(fx.cellCentre(indexOf(0, 0)));
        fx.moveTo(fx.cellCentre(indexOf(0, 3)));
        QTRY_COMPARE(fx.cellLine(), u"Zeile 1, Spalte 4: Weg"_s);
        fx.release(fx.cellCentre(indexOf(0, 3)));
        fx.moveTo(fx.inWindow(fx.f.Board, QPoint(-5, -5)));
        QTRY_COMPARE(fx.cellLine(), u"Feld: keines"_s);
    }

    void cellLineFollowsTheCursor()
    {
        Fixture fx;
        fx.key(Qt::Key_F6);
        QCOMPARE(fx.cellLine(), u"Zeile 1, Spalte 1: Weg"_s);
        fx.key(Qt::Key_Right, Qt::ShiftModifier);
        fx.key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(fx.cellLine(), u"Zeile 2, Spalte 2: Weg"_s);
        fx.key(Qt::Key_M);
        fx.key(Qt::Key_E);
        fx.key(Qt::Key_Space);
        QCOMPARE(fx.cellLine(), u"Zeile 2, Spalte 2: Mauer"_s);
        fx.key(Qt::Key_Escape);
        QCOMPARE(fx.cellLine(), u"Feld: keines"_s);
    }

    // The steps while "Entfernungen anzeigen" is on, as the shading counts them, and as the
    // board changes under the pointer.
    void cellLineCountsStepsWhileDistancesShow()
    {
        Fixture fx;
        fx.tool(ToolStart);
        fx.clickCell(indexOf(0, 0));
        fx.moveTo(fx.cellCentre(indexOf(0, 3)));
        QTRY_COMPARE(fx.cellLine(), u"Zeile 1, Spalte 4: Weg"_s);
        fx.f.Entfernungenanzeigen1->trigger();
        QCOMPARE(fx.cellLine(), u"Zeile 1, Spalte 4: Weg, 3 Schritte vom Start"_s);
        fx.moveTo(fx.cellCentre(indexOf(0, 1)));
        QTRY_COMPARE(fx.cellLine(), u"Zeile 1, Spalte 2: Weg, 1 Schritt vom Start"_s);
        // A wall between: the way round is longer; a wall itself has no steps.
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(indexOf(0, 1));
        QCOMPARE(fx.cellLine(), u"Zeile 1, Spalte 2: Mauer"_s);
        fx.moveTo(fx.cellCentre(indexOf(0, 2)));
        QTRY_COMPARE(fx.cellLine(), u"Zeile 1, Spalte 3: Weg, 4 Schritte vom Start"_s);
        fx.f.Entfernungenanzeigen1->trigger();
        QCOMPARE(fx.cellLine(), u"Zeile 1, Spalte 3: Weg"_s);
    }

    // However quickly the moves of a sweep come, the lines end on where it ended.
    void sweepEndsOnItsLastCell()
    {
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSweep);
        for (int column = 0; column < kColumns; ++column)
            fx.moveTo(fx.cellCentre(indexOf(5, column)));
        QTRY_COMPARE(fx.cellLine(), u"Zeile 6, Spalte 85: Mauer"_s);
        QCOMPARE(fx.changedLine(), kChanged);
        QCOMPARE(fx.form.grid().kind(indexOf(5, 40)), CellKind::Wall);
    }

    void toolLineFollowsTheChoices_data()
    {
        QTest::addColumn<Action>("choose");
        QTest::addColumn<QString>("line");
        QTest::newRow("a tool alone") << Action([](Fixture& fx) { fx.tool(ToolWall); })
                                      << u"Werkzeug: Mauer, Modus: keiner"_s;
        QTest::newRow("a mode alone") << Action([](Fixture& fx) { fx.mode(ModeSweep); })
                                      << u"Werkzeug: keines, Modus: Dauerfärben"_s;
        QTest::newRow("both") << Action([](Fixture& fx) {
            fx.tool(ToolPath);
            fx.mode(ModeSweep);
        }) << u"Werkzeug: Weg, Modus: Dauerfärben"_s;
        QTest::newRow("Ziel locks Einzelfeld") << Action([](Fixture& fx) {
            fx.mode(ModeSweep);
            fx.tool(ToolGoal);
        }) << u"Werkzeug: Ziel, Modus: Einzelfeld"_s;
        QTest::newRow("letters on the board") << Action([](Fixture& fx) {
            fx.key(Qt::Key_F6);
            fx.key(Qt::Key_S);
        }) << u"Werkzeug: Start, Modus: Einzelfeld"_s;
        QTest::newRow("an area tool is the mode") << Action([](Fixture& fx) {
            fx.tool(ToolWall);
            fx.key(Qt::Key_F6);
            fx.key(Qt::Key_R);
        }) << u"Werkzeug: Mauer, Modus: Rechteck"_s;
        QTest::newRow("a mode after an area tool") << Action([](Fixture& fx) {
            fx.key(Qt::Key_F6);
            fx.key(Qt::Key_A);
            fx.key(Qt::Key_D);
        }) << u"Werkzeug: keines, Modus: Dauerfärben"_s;
    }
    void toolLineFollowsTheChoices()
    {
        QFETCH(Action, choose);
        QFETCH(QString, line);
        Fixture fx;
        choose(fx);
        QCOMPARE(fx.toolLine(), line);
    }

    // Where Save writes: the name last saved to, which Open does not change.
    void saveLineSaysWhereSaveWrites()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(u"karte.map"_s);
        const QString other = dir.filePath(u"andere.map"_s);
        QVERIFY(testing::writeBytes(other, testing::mapBytes(Grid{})));
        Fixture fx;
        fx.ui.saveAnswers << testing::ScriptedUi::kCancel;
        fx.save();
        QCOMPARE(fx.saveLine(), u"Speichern fragt nach einem Namen"_s);
        fx.ui.saveAnswers << saved;
        fx.save();
        QCOMPARE(fx.saveLine(), u"Speichern schreibt nach: karte.map"_s);
        QCOMPARE(fx.f.StatusSave->toolTip(), saved);
        fx.ui.openAnswers << other;
        fx.open();
        QCOMPARE(fx.saveLine(), u"Speichern schreibt nach: karte.map"_s);
        fx.ui.saveAnswers << testing::ScriptedUi::kCancel;
        fx.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fx.saveLine(), u"Speichern fragt nach einem Namen"_s);
        // A save that fails leaves no name.
        fx.ui.saveAnswers << dir.filePath(u"fehlt/karte.map"_s);
        fx.save();
        QCOMPARE(fx.ui.errors().size(), 1);
        QCOMPARE(fx.saveLine(), u"Speichern fragt nach einem Namen"_s);
    }

    // Changed since the last save or open, as the history tells: undo back to that step reads
    // unchanged, a sweep reads changed while it goes on.
    void changedLineFollowsSavesOpensAndUndo()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"karte.map"_s);
        Fixture fx;
        fx.tool(ToolWall);
        fx.mode(ModeSingle);
        fx.clickCell(1);
        QCOMPARE(fx.changedLine(), kChanged);
        fx.undo();
        QCOMPARE(fx.changedLine(), kUnchanged);
        fx.redo();
        QCOMPARE(fx.changedLine(), kChanged);
        fx.ui.saveAnswers << name;
        fx.save();
        QCOMPARE(fx.changedLine(), kUnchanged);
        fx.undo();
        QCOMPARE(fx.changedLine(), kChanged);
        fx.redo();
        QCOMPARE(fx.changedLine(), kUnchanged);

        fx.mode(ModeSweep);
        fx.moveTo(fx.cellCentre(10));
        QTRY_COMPARE(fx.changedLine(), kChanged);
        QVERIFY(fx.form.history().isOpen()); // still one sweep
        fx.moveTo(fx.inWindow(fx.f.Board, QPoint(-5, -5)));
        QCOMPARE(fx.changedLine(), kChanged);

        // Opening counts as saved, also when it changed nothing.
        fx.ui.openAnswers << name;
        fx.open();
        QCOMPARE(fx.changedLine(), kUnchanged);
        fx.ui.openAnswers << name;
        fx.open();
        QCOMPARE(fx.changedLine(), kUnchanged);
        fx.undo();
        QCOMPARE(fx.changedLine(), kChanged);
        // An open that fails is no open.
        fx.ui.openAnswers << dir.filePath(u"fehlt.map"_s);
        fx.open();
        QCOMPARE(fx.changedLine(), kChanged);
        QCOMPARE(fx.ui.errors().size(), 1);
    }

    // A status bar of four labels to assistive technology; none of it takes the focus, so the
    // tab order of the controls is what it was.
    void linesAreAStatusBarOutOfTheTabOrder()
    {
        Fixture fx;
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(fx.f.StatusLines);
        QVERIFY(status);
        QCOMPARE(status->role(), QAccessible::StatusBar);
        QCOMPARE(status->childCount(), 4);
        fx.tool(ToolWall);
        const QStringList expected{u"Feld: keines"_s, u"Werkzeug: Mauer, Modus: Einzelfeld"_s,
                                   u"Speichern fragt nach einem Namen"_s, kUnchanged};
        fx.mode(ModeSingle);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(status->child(i)->text(QAccessible::Name), expected[i]);
        QVERIFY(!status->state().focusable);
        for (QWidget* w : {static_cast<QWidget*>(fx.f.StatusLines), static_cast<QWidget*>(fx.f.StatusCell),
                           static_cast<QWidget*>(fx.f.StatusTool), static_cast<QWidget*>(fx.f.StatusSave),
                           static_cast<QWidget*>(fx.f.StatusChanged)})
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        // Tab goes round the controls and never stops in the status lines.
        fx.f.RadioGroup1Item1->setFocus();
        for (int i = 0; i < 20; ++i) {
            fx.key(Qt::Key_Tab);
            QVERIFY(!fx.f.StatusLines->isAncestorOf(QApplication::focusWidget()));
        }
    }

    // A file name is text, never markup.
    void namesAreShownAsTheyAre()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"<b>fett<br>.map"_s);
        Fixture fx;
        fx.ui.saveAnswers << name;
        fx.save();
        QCOMPARE(fx.saveLine(), u"Speichern schreibt nach: <b>fett<br>.map"_s);
        QCOMPARE(fx.f.StatusSave->textFormat(), Qt::PlainText);
    }
};

IRRGARTEN_WINDOW_TEST_MAIN(TestWindowStatus)
#include "test_window_status.moc"
