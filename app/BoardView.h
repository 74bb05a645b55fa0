#pragma once

#include "Areas.h"
#include "BoardDisplay.h"
#include "BoardLook.h"
#include "Grid.h"
#include "MouseEditing.h"
#include "Palette.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;

namespace irrgarten {

/// The maze board: one widget that paints all 7,225 cells itself (no widget per cell) and turns
/// pointer events into cell clicks and cell moves. What it shows (the overlays and the look,
/// the palette, the cells' size, the selection) is the window's BoardDisplay, which it paints
/// and follows; it changes only the selection there, by its gestures. Its own coordinates are
/// the core's board coordinates at the size cells are shown (cellSize, 10 pixels unless
/// zoomed), through cellRect and cellAt alone; the form places it in a scroll area of its own
/// in the board's group box, which it fills at 10 pixels. It knows none of the scroll areas
/// around it: it asks for a zoom (zoomAsked) and tells where its cursor is (cursorPlaced), and
/// the window scrolls.
///
/// The keyboard reaches it only through takeKeyboardFocus(): Tab never does, and a click moves no
/// focus. With the focus it shows a cell cursor, and its keys turn into the pointer's signals:
/// Space and Return click the cursor's cell, an arrow key without Shift moves the cursor as the
/// pointer moves over a cell (cursorEntered), Shift with an arrow key and the jumps (Pos1, Ende,
/// Bild auf/ab, Strg+Pos1/Ende) only move it; F7 and F8 move it to the start and to
/// the goal (or say that there is none). Escape, Tab and Shift+Tab give the focus back; a plain
/// letter is handed on (letterPressed).
///
/// With a shape or the selection as its gesture (setGesture), a left press on cell A and a
/// release on cell B draw the shape (shapeDrawn) or select the box; while the button is down the
/// shape is shown over the cells, which keep their colours. From the keyboard, Space or Return
/// sets A at the cursor and, pressed again, B; the arrows show the shape growing; Escape drops
/// A. In the selection gesture Shift with an arrow grows the selection from the cursor. A
/// release outside the cells, cancelGesture() and the board losing the focus or its window
/// draw nothing. Escape on the board otherwise clears the selection, and then gives the focus
/// back.
/// To assistive technology it is a table of named cells (BoardAccessible).
class BoardView : public QWidget {
    Q_OBJECT

public:
    explicit BoardView(QWidget* parent = nullptr);

    /// The grid shown; not owned. Its record of changed cells is consumed here. Repaints all.
    void setGrid(Grid* grid);
    /// What is shown of the grid; not owned, and kept for the view's life. Until it is given,
    /// the view shows a display of its own, at the defaults. Repaints all.
    void setDisplay(BoardDisplay* display);

    /// Schedules a repaint of the cells changed since the last call; Qt merges them into one paint.
    /// While an overlay is shown, the board's look is found again, and only the cells whose
    /// colour changed are repainted: one by one, or, when they are so scattered that Qt would
    /// paint them slower than the box around them (more than a few hundred pieces), that box.
    void refresh();

    /// Pure yellow, the colour of the route's cells in the standard palette.
    static QColor routeColor();

    /// The rectangle of a cell in this widget's coordinates, at the size cells are shown.
    /// Every piece of the board's geometry goes through this and cellAt.
    QRect cellRect(int index) const;
    /// The cell under a point in this widget's coordinates, or -1.
    int cellAt(QPointF pos) const;
    /// The colour a cell of this kind is shown in, in the standard palette.
    static QColor colorOf(CellKind kind);

    /// The side of a cell on screen, in pixels: the display's.
    int cellSize() const { return mDisplay->cellSize(); }

    /// The kind of a cell as shown; a path while there is no grid.
    CellKind kindAt(int index) const { return mGrid ? mGrid->kind(index) : CellKind::Path; }
    /// The cell the user points at: under the pointer, or the cursor's while the keyboard moves
    /// it; -1 for none.
    int pointed() const { return mPointed; }
    /// Whether a cell is shown in routeColor.
    bool onRoute(int index) const { return mDisplay->shown().look()[static_cast<std::size_t>(index)] == kRouteEntry; }
    /// The cell as assistive technology names it: its kind, row and column from 1, and whether
    /// the route shown passes it, and while the distances are shown, how many steps from the
    /// start it is (where the start reaches it): "Mauer, Zeile 3, Spalte 5", "Weg, Zeile 1,
    /// Spalte 2, auf dem Weg", "Ziel, Zeile 9, Spalte 9, 16 Schritte vom Start".
    QString cellName(int index) const;

    /// Gives the board the keyboard focus, which shows the cursor: at the first cell the first
    /// time, later where it was left. The control that had the focus before gets it back when
    /// the board gives it up.
    void takeKeyboardFocus();
    /// The cursor's cell.
    int cursor() const { return mCursor; }
    /// Whether this key, pressed on the board, moves the cursor as the pointer moves: an arrow
    /// key without Shift. A run of such keys is one sweep, as the pointer's moves are.
    static bool isSweepKey(const QKeyEvent& event);

    /// What a press and a release make on the board: a click on one cell, the shape drawn from
    /// A to B with the kind `kind` (no gesture at all without a kind), or the selection.
    enum class Gesture { Click, Shape, Select };
    void setGesture(Gesture gesture, Shape shape = Shape::Line, std::optional<CellKind> kind = {});
    /// Whether A is set and B is awaited, by the pointer or the keyboard.
    bool dragging() const { return mAnchor >= 0; }
    /// Drops A and the shape shown, drawing nothing.
    void cancelGesture();

    /// The box of the selected cells, the display's; none while nothing is selected.
    const std::optional<CellBox>& selection() const { return mDisplay->selection(); }
    bool isSelected(int index) const { return selection() && selection()->contains(index); }

    QSize sizeHint() const override;

signals:
    /// Strg with the wheel asks for cells of this size, with the point `anchor` (the board's
    /// coordinates now) kept where it is in the scroll area around the board.
    void zoomAsked(int size, QPointF anchor);
    /// The cursor moved to this cell, or the board took the focus and shows it there: for the
    /// window to scroll it into view.
    void cursorPlaced(int index);
    /// A shape was drawn from cell a to cell b by the pointer or the keyboard.
    void shapeDrawn(int a, int b);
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
    /// pointed() changed: the pointer moved onto another cell or off the cells (also while a
    /// button is held, unlike cellMoved; `byPointer`), the cursor moved or the board took the
    /// focus, or the board lost it with the pointer elsewhere.
    void pointedChanged(int index, bool byPointer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    /// Strg with the wheel asks for a step of zoom in or out per notch (zoomAsked), keeping the
    /// cell under the pointer.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    /// Tab and Shift+Tab on the board first give the focus back, then move on from there.
    bool focusNextPrevChild(bool next) override;

private:
    void press(QMouseEvent* event, bool doubleClick);
    void point(int index);
    /// Whether presses make the gesture: the selection, or a shape with a kind to draw.
    bool gestures() const;
    /// Repaints these cells; returns their bounding box in columns and rows.
    QRect repaintCells(const std::vector<int>& changed);
    /// The grid shown, or an open board while there is none.
    const Grid& shownGrid() const;
    /// The colour a cell is shown in, the route's included.
    QRgb shownRgb(int index) const;
    void paintCursor(QPainter& painter) const;
    /// The width of each of the cursor's rings: a tenth of the cell, at least a pixel.
    int ringWidth() const { return std::max(1, cellSize() / 10); }
    /// Composes one row of cells into the strip, the shape shown marked on its cells.
    void composeRow(int row, int c0, int c1);
    /// The selection's outline, or the box being selected, over the cells.
    void paintOutline(QPainter& painter, const CellBox& box) const;
    /// Sets B of the gesture under way and shows its shape; -1 shows none.
    void showGestureTo(int b);
    /// A set and B reached: draws the shape or selects the box.
    void finishGesture(int b);
    /// Space or Return, Escape and Shift with an arrow in a gesture; whether the key was taken.
    bool gestureKey(const QKeyEvent& event);
    /// Says the selection's corners to a screen reader, after a key made it.
    void announceSelection();
    /// Repaints a box of cells.
    void updateBox(const CellBox& box);
    /// Moves the cursor to the start (`toStart`) or the goal as saved, or says there is none.
    void jumpToEnd(bool toStart);
    /// Moves the cursor, repainting the two cells; `sweep`: as the pointer moves (cursorEntered).
    void moveCursor(int to, bool sweep);
    /// Follows the display's changes: repaints what they change and tells assistive technology.
    void followDisplay();
    void showOverlaysChanged(const std::vector<int>& cells, Overlays before);
    void showCellSize(int size);
    void showSelection(const std::optional<CellBox>& before);
    /// The focus goes back to the control that had it before the board, or, where there is
    /// none that could take it, to the first control of the tab order.
    void giveFocusBack();
    QWidget* firstTabStop() const;

    Grid* mGrid = nullptr;
    PointerCapture mCapture;
    QImage mStrip; ///< one row of cells, composed before it is drawn
    BoardDisplay* mDisplay;       ///< what is shown: the window's, or the view's own until then
    std::array<QRgb, 256> mRgb{}; ///< each look entry's pixel value in the palette
    int mWheelAngle = 0;          ///< what the wheel turned short of a notch
    int mCursor = 0;
    int mPointed = -1;
    Gesture mGesture = Gesture::Click;
    Shape mShape = Shape::Line;
    std::optional<CellKind> mShapeKind; ///< what the shape would make its cells
    int mAnchor = -1;                   ///< A, while a gesture is under way
    bool mByPointer = false;            ///< A was set by a press, not by the keyboard
    int mEnd = -1;                      ///< B as shown, -1 while the pointer is off the cells
    std::vector<std::uint8_t> mMarked;  ///< per cell: in the shape shown
    std::optional<CellBox> mMarkedBox;  ///< the box around the shape shown
    int mSelectFrom = -1;               ///< where Shift with the arrows began the selection
    QPointer<QWidget> mFocusBefore; ///< the window's control that had the focus last, not the board
};

} // namespace irrgarten
