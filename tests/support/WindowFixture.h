#pragma once

// The real window shown for one test, and input sent to it through the window system.

#include "BoardView.h"
#include "ScriptedUi.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

namespace irrgarten::testing {

/// One shown window per test with scripted file dialogs, and helpers that send input through
/// the window system, so the pointer grab after a press and the double-click sequence are
/// Qt's own. Tests that need more (an active window, keys) build on it.
struct WindowFixture {
    ScriptedUi ui;
    TForm1 form{&ui};
    Ui::TForm1& f = form.form();

    WindowFixture()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("window not exposed");
    }
    /// Makes the window the active one, so that keys reach it.
    void activate()
    {
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("window not active");
    }
    /// Another window is active for a moment, then this one again.
    void visitAnotherWindow()
    {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    QWindow* window() const { return form.windowHandle(); }
    QPoint inWindow(QWidget* widget, QPoint pos) const { return widget->mapTo(&form, pos); }
    QPoint cellCentre(int index) const { return inWindow(f.Board, f.Board->cellRect(index).center()); }

    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window(), b, {}, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(window(), b, {}, p); }
    void moveTo(QPoint p) { QTest::mouseMove(window(), p); }
    void clickCell(int index)
    {
        press(cellCentre(index));
        release(cellCentre(index));
    }
    void choose(QRadioButton* item) { QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2)); }
    void tool(int index)
    {
        QRadioButton* items[] = {f.RadioGroup1Item0, f.RadioGroup1Item1, f.RadioGroup1Item2, f.RadioGroup1Item3};
        choose(items[index]);
    }
    void mode(int index) { choose(index == 0 ? f.RadioGroup2Item0 : f.RadioGroup2Item1); }
    QColor shown(int index) const
    {
        const QRect cell = f.Board->cellRect(index);
        return f.Board->grab(cell).toImage().pixelColor(cell.width() / 2, cell.height() / 2);
    }
};

} // namespace irrgarten::testing
