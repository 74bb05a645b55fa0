#pragma once

#include "BoardLook.h"
#include "Grid.h"
#include "MouseEditing.h"
#include "StartSearch.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <cstdint>
#include <vector>

class QKeyEvent;
class QPainter;

namespace irrgarten {

/// The maze board: one widget that paints all 7,225 cells itself (no widget per cell) and turns
/// pointer events into cell clicks and cell moves. Its own coordinates are the core's board
/// coordinates; the form places it in the board's group box.
///
/// The keyboard reaches it only through takeKeyboardFocus(): Tab never does, and a click moves no
/// focus. With the focus it shows a cell cursor, and its keys turn into the pointer's signals:
/// Space and Return click the cursor's cell, an arrow key without Shift moves the cursor as the
/// pointer moves over a cell (cursorEntered), Shift with an arrow key and the jumps (Pos1, Ende,
/// Bild auf/ab, Strg+Pos1/Ende) only move it; F7 and F8 move it to the start and to
/// the goal (or say that there is none). Escape, Tab and Shift+Tab give the focus back; a plain
/// letter is handed on (letterPressed).
/// To assistive technology it is a table of named cells (BoardAccessible).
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
    bool routeShown() const { return mShown.overlays().route; }
    /// Shows or hides the distances from the start: each path cell the start reaches in the
    /// grey of the ramp for its steps (boardLook), below the route. Only the cells whose look
    /// changes are repainted.
    void setDistancesShown(bool shown);
    bool distancesShown() const { return mShown.overlays().distances; }
    /// The cells shown in routeColor, in walking order from the start; empty while hidden.
    const std::vector<int>& routeCells() const { return mShown.route(); }
    /// What every cell shows, overlays included: the picture of the board as it is shown.
    const BoardLook& look() const { return mShown.look(); }
    /// Pure yellow, the colour of the route's cells, as in a picture of the route.
    static QColor routeColor();

    /// The rectangle of a cell in this widget's coordinates.
    static QRect cellRect(int index);
    /// The cell under a point in this widget's coordinates, or -1.
    static int cellAt(QPointF pos);
    /// The colour a cell of this kind is shown in.
    static QColor colorOf(CellKind kind);

    /// The kind of a cell as shown; a path while there is no grid.
    CellKind kindAt(int index) const { return mGrid ? mGrid->kind(index) : CellKind::Path; }
    /// Whether a cell is shown in routeColor.
    bool onRoute(int index) const { return look()[static_cast<std::size_t>(index)] == kRouteEntry; }
    /// The cell as assistive technology names it: its kind, row and column from 1, and whether
    /// the route shown passes it, and while the distances are shown, how many steps from the
    /// start it is (where the start reaches it): "Mauer, Zeile 3, Spalte 5", "Weg, Zeile 1,
    /// Spalte 2, auf dem Weg", "Ziel, Zeile 9, Spalte 9, 16 Schritte vom Start".
    QString cellName(int index) const;
    /// The steps from the start to a cell while the distances are shown; -1 where they are not
    /// shown or the start does not reach it, 0 for the start itself.
    int stepsFromStart(int index) const;

    /// Gives the board the keyboard focus, which shows the cursor: at the first cell the first
    /// time, later where it was left. The control that had the focus before gets it back when
    /// the board gives it up.
    void takeKeyboardFocus();
    /// The cursor's cell.
    int cursor() const { return mCursor; }
    /// Whether this key, pressed on the board, moves the cursor as the pointer moves: an arrow
    /// key without Shift. A run of such keys is one sweep, as the pointer's moves are.
    static bool isSweepKey(const QKeyEvent& event);

    QSize sizeHint() const override;

signals:
    /// A left press and release on the same cell, or Space or Return on the cursor's cell.
    void cellClicked(int index);
    /// The pointer moved over a cell, or, while a button is held, anywhere after pressing on it.
    void cellMoved(int index);
    /// The cursor entered a cell by an arrow key without Shift: a pointer movement over it.
    void cursorEntered(int index);
    /// A letter key without modifiers (Qt::Key_A to Qt::Key_Z) on the board, for the window to
    /// choose a tool or a mode by.
    void letterPressed(int key);
    /// The pointer moved and reached no cell or left the board, or the board lost the keyboard
    /// focus: what ends a sweep.
    void cellsLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    /// Tab and Shift+Tab on the board first give the focus back, then move on from there.
    bool focusNextPrevChild(bool next) override;

private:
    void press(QMouseEvent* event, bool doubleClick);
    /// Repaints these cells; returns their bounding box in columns and rows.
    QRect repaintCells(const std::vector<int>& changed);
    /// The grid shown, or an open board while there is none.
    const Grid& shownGrid() const;
    /// The colour a cell is shown in, the route's included.
    QRgb shownRgb(int index) const;
    void paintCursor(QPainter& painter) const;
    /// Moves the cursor to the start (`toStart`) or the goal as saved, or says there is none.
    void jumpToEnd(bool toStart);
    /// Moves the cursor, repainting the two cells; `sweep`: as the pointer moves (cursorEntered).
    void moveCursor(int to, bool sweep);
    /// Scrolls the window's panel, where it is smaller than the board, so the cursor shows.
    void scrollToCursor();
    /// The focus goes back to the control that had it before the board, or, where there is
    /// none that could take it, to the first control of the tab order.
    void giveFocusBack();
    QWidget* firstTabStop() const;

    Grid* mGrid = nullptr;
    PointerCapture mCapture;
    QImage mStrip; ///< one row of cells, composed before it is drawn
    ShownBoard mShown; ///< what each cell shows: its kind, or an overlay's colour
    mutable std::optional<StartSearch> mDistances; ///< the search stepsFromStart asks, made when first asked
    int mCursor = 0;
    QPointer<QWidget> mFocusBefore; ///< the window's control that had the focus last, not the board
};

} // namespace irrgarten
