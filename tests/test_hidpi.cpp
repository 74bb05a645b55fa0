// The board at the scale factor given by QT_SCALE_FACTOR (CTest runs this at 1, 1.25, 1.5 and 2):
// hit-testing finds the right cell, and the cells are drawn crisp, without gaps or blends.
#include "CellRects.h"
#include "BoardView.h"
#include "Shell.h"
#include "ScriptedUi.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::ScriptedUi;
using namespace Qt::StringLiterals;

namespace {

/// A shown window with the tool "Mauer" in "Einzelfeld": a click on a cell makes it a wall.
struct WallTool {
    ScriptedUi ui;
    TForm1 form{&ui};
    WallTool()
    {
        form.form().RadioGroup1Item1->setChecked(true);
        form.form().RadioGroup2Item0->setChecked(true);
        form.show();
    }
};

QRgb rgbOf(CellKind kind) { return BoardView::colorOf(kind).rgb(); }

/// Every cell differs from its right and lower neighbours, so every cell edge shows.
CellKind patternKind(int index) { return static_cast<CellKind>((columnOf(index) + 2 * rowOf(index)) % 4); }

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void hitTestingFindsTheCell_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("offset"); // inside the cell, in logical pixels
        for (int index : {0, 84, 85, 3612, 7140, 7224})
            for (QPoint offset : {QPoint(0, 0), QPoint(9, 9), QPoint(5, 5), QPoint(9, 0)})
                QTest::addRow("cell %d at +%d,+%d", index, offset.x(), offset.y()) << index << offset;
    }
    void hitTestingFindsTheCell()
    {
        QFETCH(int, index);
        QFETCH(QPoint, offset);
        WallTool w;
        TForm1& form = w.form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint at = form.form().Board->mapTo(&form, unzoomedCellRect(index).topLeft() + offset);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(form.grid().count(CellKind::Wall), 1);
        QCOMPARE(form.grid().kind(index), CellKind::Wall);
    }

    // Under a scale factor the pointer reports fractions of a logical pixel; a point belongs to
    // the cell it lies in, not to the one its rounded position would name, at every zoom size.
    void fractionalPositionsFindTheCellTheyLieIn_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPointF>("at"); // in the board's coordinates
        QTest::addColumn<int>("expected");
        QTest::newRow("last half pixel of cell 0") << 10 << QPointF(9.5, 9.5) << 0;
        QTest::newRow("right edge of cell 84") << 10 << QPointF(849.99, 0.4) << 84;
        QTest::newRow("bottom row of cell 3612") << 10 << QPointF(unzoomedCellRect(3612).topLeft()) + QPointF(0.5, 9.75) << 3612;
        QTest::newRow("just left of the board") << 10 << QPointF(-0.4, 5) << -1;
        QTest::newRow("last half pixel of the bottom row") << 10 << QPointF(5, 849.6) << 7140;
        QTest::newRow("past the bottom edge") << 10 << QPointF(5, 850.2) << -1;
        QTest::newRow("5: last half pixel of cell 0") << 5 << QPointF(4.6, 4.6) << 0;
        QTest::newRow("7: right edge of cell 84") << 7 << QPointF(594.99, 0.4) << 84;
        QTest::newRow("15: first pixel of cell 86") << 15 << QPointF(15.0, 15.2) << 86;
        QTest::newRow("20: bottom row of cell 3612") << 20 << QPointF(840.5, 859.75) << 3612;
        QTest::newRow("30: just above cell 85") << 30 << QPointF(3, 29.9) << 0;
        QTest::newRow("40: last pixel of the board") << 40 << QPointF(3399.6, 3399.6) << 7224;
        QTest::newRow("40: past the right edge") << 40 << QPointF(3400.2, 5) << -1;
    }
    void fractionalPositionsFindTheCellTheyLieIn()
    {
        QFETCH(int, size);
        QFETCH(QPointF, at);
        QFETCH(int, expected);
        WallTool w;
        TForm1& form = w.form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        BoardView* board = form.form().Board;
        form.zoomTo(size);
        QCOMPARE(board->cellAt(at), expected);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, board->mapToGlobal(at), Qt::LeftButton, held, {});
            QCoreApplication::sendEvent(board, &event);
        }
        QCOMPARE(form.grid().count(CellKind::Wall), expected < 0 ? 0 : 1);
        if (expected >= 0)
            QCOMPARE(form.grid().kind(expected), CellKind::Wall);
    }

    void cellsAreCrisp()
    {
        ScriptedUi ui;
        TForm1 form(&ui);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int i = 0; i < kCellCount; ++i)
            form.grid().setKind(i, patternKind(i));
        form.form().Board->refresh();

        // The whole window, so the board's place inside it (fractional at 1.5) counts too.
        const QImage image = form.grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        QCOMPARE(dpr, form.devicePixelRatio());
        const QPointF origin = QPointF(form.form().Board->mapTo(&form, QPoint(0, 0))) * dpr;
        const qreal cell = kCellSize * dpr;
        const int left = int(std::ceil(origin.x())), top = int(std::ceil(origin.y()));
        const int right = int(std::floor(origin.x() + kBoardWidth * dpr)) - 1;
        const int bottom = int(std::floor(origin.y() + kBoardHeight * dpr)) - 1;
        int blended = 0, misplaced = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const QRgb px = image.pixel(x, y) | 0xff000000u;
                const qreal cx = (x + 0.5 - origin.x()) / cell, cy = (y + 0.5 - origin.y()) / cell;
                const int index = indexOf(int(cy), int(cx));
                const bool known = px == rgbOf(CellKind::Path) || px == rgbOf(CellKind::Wall)
                                   || px == rgbOf(CellKind::Start) || px == rgbOf(CellKind::Goal);
                blended += !known;
                // Within a pixel of a cell edge, rounding may give the pixel to either cell.
                const qreal fx = cx - std::floor(cx), fy = cy - std::floor(cy);
                const qreal margin = 1.0 / cell;
                const bool nearEdge = fx < margin || fx > 1 - margin || fy < margin || fy > 1 - margin;
                misplaced += known && !nearEdge && px != rgbOf(patternKind(index));
            }
        }
        QCOMPARE(blended, 0);
        QCOMPARE(misplaced, 0);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    initApplication();
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
