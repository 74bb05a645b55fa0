#include "BoardView.h"

#include "Announcer.h"
#include "BoardAccessible.h"
#include "BoardCursor.h"
#include "Route.h"
#include "Zoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

// Looked up once per cell painted, so kept as ready pixel values: one per entry of the look.
std::array<QRgb, 256> pixelValues(const Palette& palette)
{
    std::array<QRgb, 256> colors;
    for (int entry = 0; entry < 256; ++entry) {
        const Rgb c = lookColor(static_cast<LookEntry>(entry), palette);
        colors[static_cast<std::size_t>(entry)] = qRgb(c.r, c.g, c.b);
    }
    return colors;
}

QColor qColor(Rgb c) { return QColor(c.r, c.g, c.b); }

/// Fills a frame `width` pixels wide along the inside of `rect`, leaving its middle as it is.
void fillFrame(QPainter& painter, const QRect& rect, int width, const QColor& colour)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), colour);
    painter.fillRect(QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width), colour);
}

/// The grey (qGray) above which a shape's mark is light and gets a black ring.
constexpr int kLightest = 160;

/// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

/// The most pieces of an update region that are painted piece by piece.
constexpr std::size_t kMostPieces = 256;

/// A cursor key: where it moves the cursor, and whether as the pointer moves over a cell.
struct CursorKey {
    CursorMove move;
    bool sweep;
};

std::optional<CursorKey> cursorKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool control = modifiers == Qt::ControlModifier;
    const auto arrow = [&](CursorMove move) -> std::optional<CursorKey> {
        if (plain || modifiers == Qt::ShiftModifier)
            return CursorKey{move, plain};
        return std::nullopt;
    };
    const auto jump = [&](std::optional<CursorMove> alone, std::optional<CursorMove> withControl) {
        const std::optional<CursorMove> move = plain ? alone : control ? withControl : std::nullopt;
        return move ? std::optional<CursorKey>(CursorKey{*move, false}) : std::nullopt;
    };
    switch (event.key()) {
    case Qt::Key_Left: return arrow(CursorMove::Left);
    case Qt::Key_Right: return arrow(CursorMove::Right);
    case Qt::Key_Up: return arrow(CursorMove::Up);
    case Qt::Key_Down: return arrow(CursorMove::Down);
    case Qt::Key_Home: return jump(CursorMove::RowStart, CursorMove::First);
    case Qt::Key_End: return jump(CursorMove::RowEnd, CursorMove::Last);
    case Qt::Key_PageUp: return jump(CursorMove::PageUp, std::nullopt);
    case Qt::Key_PageDown: return jump(CursorMove::PageDown, std::nullopt);
    default: return std::nullopt;
    }
}

/// A key that moves the cursor with some modifiers: with none of its own it must not reach the
/// scroll area around the board, which would scroll the panel away from the cursor.
bool isCursorKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

/// F7 (true) and F8 (false): the jumps to the start and to the goal, beside F6 that brings the
/// keyboard to the board. Keys without Alt: an Alt held with a key on the board can reach the
/// menu bar as Alt pressed alone while a screen reader holds the keys back.
std::optional<bool> jumpKey(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    if (event.key() == Qt::Key_F7)
        return true;
    if (event.key() == Qt::Key_F8)
        return false;
    return std::nullopt;
}

bool clicksCursorCell(const QKeyEvent& event)
{
    const int key = event.key();
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

/// A control of the window that the board gives the focus back to: neither the board nor the
/// menu bar, which holds the focus only while its menus are used from the keyboard.
bool isControlOf(const QWidget* widget, const QWidget* board)
{
    return widget && widget != board && widget->window() == board->window() && !qobject_cast<const QMenuBar*>(widget);
}

} // namespace

BoardView::BoardView(QWidget* parent)
    : QWidget(parent), mStrip(kBoardWidth, kCellSize, QImage::Format_RGB32), mDisplay(new BoardDisplay(this))
{
    followDisplay();
    // Every pixel is painted by the cells, so Qt need not clear or paint the parent beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button must arrive too: sweep painting needs no button held.
    setMouseTracking(true);
    BoardAccessible::install();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (isControlOf(now, this))
            mFocusBefore = now;
    });
}

void BoardView::setGrid(Grid* grid)
{
    mGrid = grid;
    if (mGrid)
        mGrid->takeChanges();
    update();
    mDisplay->showGrid(shownGrid());
    BoardAccessible::announceNames(this, QRect(0, 0, kColumns, kRows));
}

void BoardView::setDisplay(BoardDisplay* display)
{
    if (display == mDisplay)
        return;
    if (mDisplay->parent() == this)
        delete mDisplay;
    else
        mDisplay->disconnect(this);
    mDisplay = display;
    followDisplay();
    mDisplay->showGrid(shownGrid());
    mStrip = QImage(kColumns * cellSize(), cellSize(), QImage::Format_RGB32);
    resize(sizeHint());
    update();
}

void BoardView::followDisplay()
{
    mRgb = pixelValues(paletteOf(mDisplay->colours()));
    connect(mDisplay, &BoardDisplay::overlaysChanged, this, &BoardView::showOverlaysChanged);
    connect(mDisplay, &BoardDisplay::coloursChanged, this, [this](PaletteName name) {
        mRgb = pixelValues(paletteOf(name));
        update();
    });
    connect(mDisplay, &BoardDisplay::cellSizeChanged, this, &BoardView::showCellSize);
    connect(mDisplay, &BoardDisplay::selectionChanged, this, &BoardView::showSelection);
}

QColor BoardView::routeColor() { return qColor(kRouteColor); }

QColor BoardView::colorOf(CellKind kind)
{
    const Rgb c = cellColor(kind);
    return QColor(c.r, c.g, c.b);
}

QSize BoardView::sizeHint() const { return {kColumns * cellSize(), kRows * cellSize()}; }

void BoardView::showCellSize(int size)
{
    mStrip = QImage(kColumns * size, size, QImage::Format_RGB32);
    resize(sizeHint());
    // The cells' names stay; their extents are asked of cellRect whenever a reader wants them.
    update();
}

void BoardView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // A fine-grained wheel or touchpad sends parts of a notch: a step per whole notch.
    mWheelAngle += event->angleDelta().y();
    while (std::abs(mWheelAngle) >= kNotch) {
        const bool in = mWheelAngle > 0;
        mWheelAngle -= in ? kNotch : -kNotch;
        emit zoomAsked(in ? zoomedIn(cellSize()) : zoomedOut(cellSize()), event->position());
    }
}

QString BoardView::cellName(int index) const
{
    QString name = QString::fromLatin1(kindName(kindAt(index))) + u", "_s
        + QString::fromUtf8(placeText(index));
    if (onRoute(index))
        name += u", auf dem Weg"_s;
    if (const int steps = mDisplay->shown().steps(index); steps > 0)
        name += steps == 1 ? u", 1 Schritt vom Start"_s : u", %1 Schritte vom Start"_s.arg(steps);
    return name;
}

QRect BoardView::cellRect(int index) const
{
    const PixelRect r = irrgarten::cellRect(index, cellSize());
    return {r.left, r.top, r.width, r.height};
}

int BoardView::cellAt(QPointF pos) const
{
    // The cell the point lies in. Under a scale factor a position has a fraction, and rounding
    // it would hand a cell's last pixel row or column to its neighbour.
    const double x = std::floor(pos.x());
    const double y = std::floor(pos.y());
    // Outside the int range is outside the board too; the core checks the bounds.
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6))
        return -1;
    return irrgarten::cellAt(int(x), int(y), cellSize());
}

void BoardView::refresh()
{
    if (!mGrid)
        return;
    const ChangedCells changes = mGrid->takeChanges();
    if (changes.empty())
        return;
    const QRect edited(QPoint(changes.minColumn, changes.minRow), QPoint(changes.maxColumn, changes.maxRow));
    BoardAccessible::announceNames(this, edited | repaintCells(mDisplay->follow(*mGrid, changes)));
}

void BoardView::showOverlaysChanged(const std::vector<int>& cells, Overlays before)
{
    const QRect changed = repaintCells(cells);
    if (before.distances != mDisplay->overlays().distances)
        BoardAccessible::renameAll(this); // every reachable cell's name gains or loses its steps
    else
        BoardAccessible::announceNames(this, changed);
}

const Grid& BoardView::shownGrid() const
{
    static const Grid none;
    return mGrid ? *mGrid : none;
}

QRect BoardView::repaintCells(const std::vector<int>& changed)
{
    if (changed.empty())
        return {};
    // One region for all of them, built in the order it is kept in (rows top to bottom, runs
    // left to right): a route can change hundreds of cells, the distances thousands, and adding
    // them one by one would merge each into the region again.
    std::vector<QRect> runs;
    QRect box;
    for (const int cell : changed) {
        const QRect rect = cellRect(cell);
        box |= rect;
        if (!runs.empty() && runs.back().top() == rect.top() && runs.back().right() + 1 == rect.left())
            runs.back().setRight(rect.right());
        else
            runs.push_back(rect);
    }
    // Past a few hundred pieces Qt paints a region far slower than the box around it (it
    // clips every pixel against the pieces): then the box is repainted, its unchanged cells
    // with the very pixels they have. Measured for a maze whose distances all change, 1,856
    // pieces: 1.2 ms exactly, 0.3 ms as the box.
    if (runs.size() > kMostPieces) {
        update(box);
    } else {
        QRegion region;
        region.setRects(runs.data(), static_cast<int>(runs.size()));
        update(region);
    }
    return {QPoint(cellAt(box.topLeft()) % kColumns, cellAt(box.topLeft()) / kColumns),
            QPoint(cellAt(box.bottomRight()) % kColumns, cellAt(box.bottomRight()) / kColumns)};
}

QRgb BoardView::shownRgb(int index) const
{
    return mRgb[mDisplay->shown().look()[static_cast<std::size_t>(index)]];
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!mGrid) {
        painter.fillRect(event->rect(), QColor::fromRgb(mRgb[0]));
        return;
    }
    // Each exposed rectangle (a few cells after an edit, the whole board after a reset) row by
    // row: a row of cells is composed in a strip image and drawn at once. A fill per cell or
    // per run of cells costs far more than writing the pixels once a board gets busy.
    const QRect board(QPoint(0, 0), sizeHint());
    for (const QRect& rect : event->region()) {
        const QRect area = rect & board;
        if (area.isEmpty())
            continue;
        const int first = cellAt(area.topLeft()), last = cellAt(area.bottomRight());
        const int c0 = columnOf(first), c1 = columnOf(last);
        const QRect strip = cellRect(indexOf(0, c0)) | cellRect(indexOf(0, c1));
        for (int r = rowOf(first); r <= rowOf(last); ++r) {
            composeRow(r, c0, c1);
            painter.drawImage(cellRect(indexOf(r, c0)).topLeft(), mStrip, QRect(QPoint(0, 0), strip.size()));
        }
    }
    if (selection())
        paintOutline(painter, *selection());
    if (mGesture == Gesture::Select && mMarkedBox)
        paintOutline(painter, *mMarkedBox);
    if (hasFocus() && event->region().intersects(cellRect(mCursor)))
        paintCursor(painter);
}

// A cell of the shape shown gets a small square of the kind it would take, in the palette's
// colour, ringed in its middle: its own colour stays around it, so what it is and what it would
// be both show. The ring is white, or black around a light mark (the paths of "Für
// Farbfehlsichtige", the walls of "Hoher Kontrast"), so that the square shows even on a cell
// of its own colour.
void BoardView::composeRow(int row, int c0, int c1)
{
    const int size = cellRect(0).width();
    const auto line = [this](int y) { return reinterpret_cast<QRgb*>(mStrip.scanLine(y)); };
    QRgb* plain = line(0);
    bool marked = false;
    for (int c = c0; c <= c1; ++c) {
        std::fill_n(plain + (c - c0) * size, size, shownRgb(indexOf(row, c)));
        marked = marked || (!mMarked.empty() && mMarked[static_cast<std::size_t>(indexOf(row, c))]);
    }
    const auto width = static_cast<std::size_t>((c1 - c0 + 1) * size);
    for (int y = 1; y < size; ++y)
        std::memcpy(line(y), plain, width * sizeof(QRgb));
    if (!marked || !mShapeKind)
        return;
    const int inset = size / 4, end = size - inset - 1;
    const QRgb mark = mRgb[static_cast<std::size_t>(*mShapeKind)];
    const QRgb ring = qGray(mark) > kLightest ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    for (int c = c0; c <= c1; ++c) {
        if (!mMarked[static_cast<std::size_t>(indexOf(row, c))])
            continue;
        for (int y = inset; y <= end; ++y) {
            QRgb* pixels = line(y) + (c - c0) * size;
            for (int x = inset; x <= end; ++x)
                pixels[x] = y == inset || y == end || x == inset || x == end ? ring : mark;
        }
    }
}

// White under black dashes along the box's inner edge: clear on every colour of every
// palette, and the cells' middles keep their colours. Two lines at 10 pixels, as wide as the
// cursor's rings at other sizes, so that it grows with the cells and stays thin at 5 pixels.
void BoardView::paintOutline(QPainter& painter, const CellBox& box) const
{
    const QRect outer = (cellRect(indexOf(box.top, box.left)) | cellRect(indexOf(box.bottom, box.right))).adjusted(0, 0, -1, -1);
    const int lines = 2 * ringWidth();
    // The white filled, so that no pixel of the band (drawRect's corners included) keeps the
    // cell's colour; the dashes drawn over it line by line.
    fillFrame(painter, outer.adjusted(0, 0, 1, 1), lines, Qt::white);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen dashes(Qt::black, 1, Qt::CustomDashLine);
    dashes.setDashPattern({3, 3});
    painter.setPen(dashes);
    for (int i = 0; i < lines; ++i)
        painter.drawRect(outer.adjusted(i, i, -i, -i));
    painter.restore();
}

// A dark ring and a light one inside it (black and white in every palette): on each colour one
// of them stands out clearly (black on yellow and red, white on blue, purple and green). Each
// ring is a tenth of the cell wide, at least a pixel. The centre keeps what is painted there:
// the cell's colour, or the shape shown over it.
void BoardView::paintCursor(QPainter& painter) const
{
    const Palette& palette = paletteOf(mDisplay->colours());
    const QRect cell = cellRect(mCursor);
    const int ring = ringWidth();
    fillFrame(painter, cell, ring, qColor(palette.cursorOuter));
    fillFrame(painter, cell.adjusted(ring, ring, -ring, -ring), ring, qColor(palette.cursorInner));
}

void BoardView::press(QMouseEvent* event, bool doubleClick)
{
    const int cell = cellAt(event->position());
    const bool left = event->button() == Qt::LeftButton;
    const bool held = (event->buttons() & ~event->button()) != Qt::NoButton;
    mCapture.press({.cell = cell, .left = left, .doubleClick = doubleClick, .held = held});
    if (!gestures())
        return;
    // Another button during a drag drops it; the second press of a double-click starts none.
    cancelGesture();
    if (left && !held && !doubleClick && cell >= 0) {
        mAnchor = cell;
        mByPointer = true;
        showGestureTo(cell);
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) { press(event, false); }

// Qt's default turns a double-click into a second press; here it must not count as a click.
void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, true); }

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position());
    const bool left = event->button() == Qt::LeftButton;
    const int clicked = mCapture.release({.cell = cell, .left = left, .held = event->buttons() != Qt::NoButton});
    if (gestures()) {
        if (left && dragging() && mByPointer) {
            if (cell >= 0)
                finishGesture(cell);
            else
                cancelGesture();
        }
        return;
    }
    if (clicked >= 0)
        emit cellClicked(clicked);
}

void BoardView::point(int index)
{
    if (index == mPointed)
        return;
    mPointed = index;
    emit pointedChanged(index, false);
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    const int under = cellAt(event->position());
    // Off the cells, a board with the focus still has its cursor's cell.
    const int pointed = under < 0 && hasFocus() ? mCursor : under;
    const bool newlyPointed = pointed != mPointed;
    // Known before the move's work runs, told after it: the status then shows the cell as the
    // work left it, and is set once per move.
    mPointed = pointed;
    if (dragging() && mByPointer && under != mEnd)
        showGestureTo(under);
    const int cell = mCapture.move({.cell = under, .held = event->buttons() != Qt::NoButton});
    if (cell >= 0)
        emit cellMoved(cell);
    else
        emit cellsLeft();
    if (newlyPointed)
        emit pointedChanged(mPointed, true);
}

void BoardView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (const int pointed = hasFocus() ? mCursor : -1; pointed != mPointed) {
        mPointed = pointed;
        emit pointedChanged(pointed, true);
    }
    emit cellsLeft();
}

bool BoardView::isSweepKey(const QKeyEvent& event)
{
    const std::optional<CursorKey> key = cursorKey(event);
    return key && key->sweep;
}

void BoardView::takeKeyboardFocus()
{
    setFocus(Qt::ShortcutFocusReason);
}

void BoardView::keyPressEvent(QKeyEvent* event)
{
    if (gestureKey(*event))
        return;
    // Every cursor key is taken, also at the edge and with modifiers that move nothing.
    if (const std::optional<bool> toStart = jumpKey(*event))
        jumpToEnd(*toStart);
    else if (const std::optional<CursorKey> key = cursorKey(*event))
        moveCursor(movedCursor(mCursor, key->move), key->sweep);
    else if (clicksCursorCell(*event))
        emit cellClicked(mCursor);
    else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        giveFocusBack();
    else if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && event->modifiers() == Qt::NoModifier)
        emit letterPressed(event->key());
    else if (!isCursorKey(event->key()))
        QWidget::keyPressEvent(event);
}

void BoardView::jumpToEnd(bool toStart)
{
    // The start and goal as shown and saved: the last cells of their colours.
    const RouteEnds ends = endsAsSaved(shownGrid());
    const int to = toStart ? ends.start : ends.goal;
    if (to < 0)
        announce(this, toStart ? u"Kein Start auf dem Brett"_s : u"Kein Ziel auf dem Brett"_s);
    else if (to == mCursor)
        announce(this, cellName(to)); // no move, so no focus change says it
    else
        moveCursor(to, false);
}

void BoardView::moveCursor(int to, bool sweep)
{
    if (to == mCursor)
        return;
    update(cellRect(mCursor));
    mCursor = to;
    update(cellRect(mCursor));
    emit cursorPlaced(mCursor);
    point(mCursor);
    if (dragging() && !mByPointer)
        showGestureTo(mCursor);
    if (sweep)
        emit cursorEntered(mCursor);
    BoardAccessible::announceCursor(this);
}

// Not QWidget's: it repaints the whole board.
void BoardView::focusInEvent(QFocusEvent*)
{
    update(cellRect(mCursor));
    point(mCursor);
    emit cursorPlaced(mCursor);
    // Qt tells assistive technology of the board's own focus after this handler returns; the
    // cursor's cell must come after that, or it would be announced first and then replaced.
    QMetaObject::invokeMethod(this, [this] {
        if (hasFocus())
            BoardAccessible::announceCursor(this);
    }, Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent*)
{
    update(cellRect(mCursor));
    if (!underMouse())
        point(-1);
    cancelGesture();
    emit cellsLeft();
}

bool BoardView::event(QEvent* event)
{
    // Another window taking over (a menu, a dialog, the desktop) ends a drag unfinished.
    if (event->type() == QEvent::WindowDeactivate)
        cancelGesture();
    return QWidget::event(event);
}

void BoardView::setGesture(Gesture gesture, Shape shape, std::optional<CellKind> kind)
{
    if (gesture == mGesture && shape == mShape && kind == mShapeKind)
        return;
    cancelGesture();
    mGesture = gesture;
    mShape = shape;
    mShapeKind = kind;
}

bool BoardView::gestures() const
{
    return mGesture == Gesture::Select || (mGesture == Gesture::Shape && mShapeKind);
}

void BoardView::cancelGesture()
{
    if (mAnchor < 0)
        return;
    mAnchor = -1;
    mByPointer = false;
    showGestureTo(-1);
}

void BoardView::showGestureTo(int b)
{
    mEnd = b;
    if (mMarkedBox)
        updateBox(*mMarkedBox);
    if (!mMarked.empty())
        std::fill(mMarked.begin(), mMarked.end(), 0);
    mMarkedBox.reset();
    if (mAnchor < 0 || b < 0)
        return;
    mMarkedBox = CellBox::spanning(mAnchor, b);
    updateBox(*mMarkedBox);
    if (mGesture != Gesture::Shape)
        return;
    mMarked.resize(kCellCount);
    for (const int cell : shapeCells(mShape, mAnchor, b))
        mMarked[static_cast<std::size_t>(cell)] = 1;
}

void BoardView::finishGesture(int b)
{
    const int a = mAnchor;
    cancelGesture();
    if (mGesture == Gesture::Select)
        mDisplay->setSelection(CellBox::spanning(a, b));
    else
        emit shapeDrawn(a, b);
}

void BoardView::showSelection(const std::optional<CellBox>& before)
{
    if (before)
        updateBox(*before);
    if (selection())
        updateBox(*selection());
    BoardAccessible::announceSelection(this);
}

void BoardView::updateBox(const CellBox& box)
{
    update(cellRect(indexOf(box.top, box.left)) | cellRect(indexOf(box.bottom, box.right)));
}

bool BoardView::gestureKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (dragging()) {
            cancelGesture();
        } else if (selection()) {
            mDisplay->setSelection(std::nullopt);
            announce(window(), u"Auswahl aufgehoben"_s);
        } else {
            return false;
        }
        return true;
    }
    if (!gestures())
        return false;
    if (clicksCursorCell(event)) {
        // A held key repeats its press: A and B are each one press, as a button's press and
        // release are, or a held Space would draw and set A again and again.
        if (event.isAutoRepeat())
            return true;
        if (dragging()) {
            finishGesture(mCursor);
            if (mGesture == Gesture::Select)
                announceSelection();
        } else {
            mAnchor = mCursor;
            mByPointer = false;
            showGestureTo(mCursor);
            announce(window(), u"Von "_s + QString::fromUtf8(placeText(mCursor)));
        }
        return true;
    }
    const std::optional<CursorKey> key = cursorKey(event);
    const bool arrow = event.key() == Qt::Key_Left || event.key() == Qt::Key_Right || event.key() == Qt::Key_Up
                    || event.key() == Qt::Key_Down;
    if (mGesture != Gesture::Select || !key || !arrow || modifiers != Qt::ShiftModifier)
        return false;
    // As in a spreadsheet: the selection spans from where the Shift moves began to the cursor.
    cancelGesture();
    if (!selection() || mSelectFrom < 0 || *selection() != CellBox::spanning(mSelectFrom, mCursor))
        mSelectFrom = mCursor;
    moveCursor(movedCursor(mCursor, key->move), false);
    mDisplay->setSelection(CellBox::spanning(mSelectFrom, mCursor));
    announceSelection();
    return true;
}

void BoardView::announceSelection()
{
    if (!selection())
        return;
    const CellBox& box = *selection();
    const int first = indexOf(box.top, box.left), last = indexOf(box.bottom, box.right);
    QString text = u"Auswahl: "_s + QString::fromUtf8(placeText(first));
    if (last != first)
        text += u" bis "_s + QString::fromUtf8(placeText(last));
    announce(window(), text);
}

bool BoardView::focusNextPrevChild(bool next)
{
    if (hasFocus())
        giveFocusBack();
    return QWidget::focusNextPrevChild(next);
}

void BoardView::giveFocusBack()
{
    QWidget* back = mFocusBefore;
    if (!back || !back->isVisible() || !back->isEnabled() || back->focusPolicy() == Qt::NoFocus)
        back = firstTabStop();
    if (back)
        back->setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
}

// The first widget of the window's focus chain that Tab stops at: where Tab goes from nowhere.
QWidget* BoardView::firstTabStop() const
{
    QWidget* top = window();
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
            return w;
    return nullptr;
}

} // namespace irrgarten
