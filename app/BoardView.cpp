#include "BoardView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace irrgarten {

namespace {

// Looked up once per cell painted, so kept as ready pixel values: one per entry of the look.
const std::array<QRgb, 256> kRgb = [] {
    std::array<QRgb, 256> colors;
    for (int entry = 0; entry < 256; ++entry) {
        const Rgb c = lookColor(static_cast<LookEntry>(entry));
        colors[static_cast<std::size_t>(entry)] = qRgb(c.r, c.g, c.b);
    }
    return colors;
}();

/// The most pieces of an update region that are painted piece by piece.
constexpr std::size_t kMostPieces = 256;

} // namespace

BoardView::BoardView(QWidget* parent)
    : QWidget(parent), mStrip(kBoardWidth, kCellSize, QImage::Format_RGB32)
{
    // Every pixel is painted by the cells, so Qt need not clear or paint the parent beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button must arrive too: sweep painting needs no button held.
    setMouseTracking(true);
}

void BoardView::setGrid(Grid* grid)
{
    mGrid = grid;
    if (mGrid)
        mGrid->takeChanges();
    update();
    updateLook();
}

QColor BoardView::routeColor() { return QColor(kRouteColor.r, kRouteColor.g, kRouteColor.b); }

QColor BoardView::colorOf(CellKind kind)
{
    const Rgb c = cellColor(kind);
    return QColor(c.r, c.g, c.b);
}

QSize BoardView::sizeHint() const { return {kBoardWidth, kBoardHeight}; }

QRect BoardView::cellRect(int index)
{
    const PixelRect r = irrgarten::cellRect(index);
    return {r.left, r.top, r.width, r.height};
}

int BoardView::cellAt(QPointF pos)
{
    // The cell the point lies in. Under a scale factor a position has a fraction, and rounding
    // it would hand a cell's last pixel row or column to its neighbour.
    const double x = std::floor(pos.x());
    const double y = std::floor(pos.y());
    // Outside the int range is outside the board too; the core checks the bounds.
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6))
        return -1;
    return irrgarten::cellAt(int(x), int(y));
}

void BoardView::refresh()
{
    if (!mGrid)
        return;
    const ChangedCells changes = mGrid->takeChanges();
    if (changes.empty())
        return;
    // An overlay may change the colour of cells far from those edited: the look says which.
    if (mOverlays.route || mOverlays.distances) {
        updateLook();
        return;
    }
    if (changes.listed()) {
        for (int i = 0; i < changes.count; ++i) {
            const int cell = changes.indices[static_cast<std::size_t>(i)];
            mLook[static_cast<std::size_t>(cell)] = static_cast<LookEntry>(mGrid->kind(cell));
            update(cellRect(cell));
        }
    } else {
        mLook = boardLook(*mGrid, {});
        update(QRect(changes.minColumn * kCellSize, changes.minRow * kCellSize,
                     (changes.maxColumn - changes.minColumn + 1) * kCellSize,
                     (changes.maxRow - changes.minRow + 1) * kCellSize));
    }
}

void BoardView::setRouteShown(bool shown)
{
    if (shown == mOverlays.route)
        return;
    mOverlays.route = shown;
    updateLook();
}

void BoardView::setDistancesShown(bool shown)
{
    if (shown == mOverlays.distances)
        return;
    mOverlays.distances = shown;
    updateLook();
}

void BoardView::updateLook()
{
    const BoardLook next = mGrid ? boardLook(*mGrid, mOverlays, &mRoute) : BoardLook{};
    std::vector<int> changed;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (next[static_cast<std::size_t>(cell)] != mLook[static_cast<std::size_t>(cell)])
            changed.push_back(cell);
    mLook = next;
    if (changed.empty())
        return;

    // One region for all of them, built in the order it is kept in (rows top to bottom, runs
    // left to right): a route can change hundreds of cells, the distances thousands, and adding
    // them one by one would merge each into the region again.
    std::vector<QRect> runs;
    for (const int cell : changed) {
        const QRect rect = cellRect(cell);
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
        QRect box;
        for (const QRect& run : runs)
            box |= run;
        update(box);
        return;
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    update(region);
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Each exposed rectangle (a few cells after an edit, the whole board after a reset) row by
    // row: a row of cells is composed in a strip image and drawn at once. A fill per cell or
    // per run of cells costs far more than writing the pixels once a board gets busy.
    const QRect board(0, 0, kBoardWidth, kBoardHeight);
    for (const QRect& rect : event->region()) {
        const QRect area = rect & board;
        if (area.isEmpty())
            continue;
        const int c0 = area.left() / kCellSize, c1 = area.right() / kCellSize;
        const int r0 = area.top() / kCellSize, r1 = area.bottom() / kCellSize;
        const int width = (c1 - c0 + 1) * kCellSize;
        auto* first = reinterpret_cast<QRgb*>(mStrip.scanLine(0));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const int cell = indexOf(r, c);
                std::fill_n(first + (c - c0) * kCellSize, kCellSize, kRgb[mLook[static_cast<std::size_t>(cell)]]);
            }
            for (int y = 1; y < kCellSize; ++y)
                std::memcpy(mStrip.scanLine(y), first, static_cast<std::size_t>(width) * sizeof(QRgb));
            painter.drawImage(QPoint(c0 * kCellSize, r * kCellSize), mStrip, QRect(0, 0, width, kCellSize));
        }
    }
}

void BoardView::press(QMouseEvent* event, bool doubleClick)
{
    mCapture.press({.cell = cellAt(event->position()),
                    .left = event->button() == Qt::LeftButton,
                    .doubleClick = doubleClick,
                    .held = (event->buttons() & ~event->button()) != Qt::NoButton});
}

void BoardView::mousePressEvent(QMouseEvent* event) { press(event, false); }

// Qt's default turns a double-click into a second press; here it must not count as a click.
void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, true); }

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    const int clicked = mCapture.release({.cell = cellAt(event->position()),
                                          .left = event->button() == Qt::LeftButton,
                                          .held = event->buttons() != Qt::NoButton});
    if (clicked >= 0)
        emit cellClicked(clicked);
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = mCapture.move({.cell = cellAt(event->position()), .held = event->buttons() != Qt::NoButton});
    if (cell >= 0)
        emit cellMoved(cell);
    else
        emit cellsLeft();
}

void BoardView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit cellsLeft();
}

} // namespace irrgarten
