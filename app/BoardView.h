#pragma once

#include "BoardLook.h"
#include "Grid.h"
#include "MouseEditing.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

namespace irrgarten {

/// The maze board: one widget that paints all 7,225 cells itself (no widget per cell) and turns
/// pointer events into cell clicks and cell moves. Its own coordinates are the core's board
/// coordinates; the form places it in the board's group box.
class BoardView : public QWidget {
    Q_OBJECT

public:
    explicit BoardView(QWidget* parent = nullptr);

    /// The grid shown; not owned. Its record of changed cells is consumed here. Repaints all.
    void setGrid(Grid* grid);

    /// Schedules a repaint of the cells changed since the last call; Qt merges them into one paint.
    /// While an overlay is shown, the board's look is found again, and only the cells whose
    /// colour changed are repainted: one by one, or, when they are so scattered that Qt would
    /// paint them slower than the box around them (more than a few hundred pieces), that box.
    void refresh();

    /// Shows or hides the route: the cells of one shortest route between the start and the goal
    /// of the board as it would be saved (routeBetween of endsAsSaved), in routeColor. Only the
    /// cells whose look changes are repainted.
    void setRouteShown(bool shown);
    bool routeShown() const { return mOverlays.route; }
    /// Shows or hides the distances from the start: each path cell the start reaches in the
    /// grey of the ramp for its steps (boardLook), below the route. Only the cells whose look
    /// changes are repainted.
    void setDistancesShown(bool shown);
    bool distancesShown() const { return mOverlays.distances; }
    /// The cells shown in routeColor, in walking order from the start; empty while hidden.
    const std::vector<int>& routeCells() const { return mRoute; }
    /// What every cell shows, overlays included: the picture of the board as it is shown.
    const BoardLook& look() const { return mLook; }
    /// Pure yellow, the colour of the route's cells, as in a picture of the route.
    static QColor routeColor();

    /// The rectangle of a cell in this widget's coordinates.
    static QRect cellRect(int index);
    /// The cell under a point in this widget's coordinates, or -1.
    static int cellAt(QPointF pos);
    /// The colour a cell of this kind is shown in.
    static QColor colorOf(CellKind kind);

    QSize sizeHint() const override;

signals:
    /// A left press and release on the same cell.
    void cellClicked(int index);
    /// The pointer moved over a cell, or, while a button is held, anywhere after pressing on it.
    void cellMoved(int index);
    /// The pointer moved and reached no cell, or left the board: what ends a sweep.
    void cellsLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void press(QMouseEvent* event, bool doubleClick);
    /// Finds the look again for the overlays shown and repaints the cells whose colour changed.
    void updateLook();

    Grid* mGrid = nullptr;
    PointerCapture mCapture;
    QImage mStrip; ///< one row of cells, composed before it is drawn
    Overlays mOverlays;
    BoardLook mLook{}; ///< what each cell shows: its kind, or an overlay's colour
    std::vector<int> mRoute;
};

} // namespace irrgarten
