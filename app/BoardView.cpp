#include "BoardView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

using namespace irrgarten;

namespace {

const std::array<QColor, 4> kColors = [] {
    std::array<QColor, 4> colors;
    for (int k = 0; k < 4; ++k) {
        const Rgb c = cellColor(static_cast<CellKind>(k));
        colors[static_cast<std::size_t>(k)] = QColor(c.r, c.g, c.b);
    }
    return colors;
}();

} // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent)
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
}

QSize BoardView::sizeHint() const { return {kBoardWidth, kBoardHeight}; }

QRect BoardView::cellRect(int index)
{
    const PixelRect r = irrgarten::cellRect(index);
    return {r.left - kBoardLeft, r.top - kBoardTop, r.width, r.height};
}

int BoardView::cellAt(QPoint pos) { return irrgarten::cellAt(pos.x() + kBoardLeft, pos.y() + kBoardTop); }

void BoardView::refresh()
{
    if (!mGrid)
        return;
    const ChangedCells changes = mGrid->takeChanges();
    if (changes.empty())
        return;
    if (changes.listed()) {
        for (int i = 0; i < changes.count; ++i)
            update(cellRect(changes.indices[static_cast<std::size_t>(i)]));
        return;
    }
    update(QRect(changes.minColumn * kCellSize, changes.minRow * kCellSize,
                 (changes.maxColumn - changes.minColumn + 1) * kCellSize,
                 (changes.maxRow - changes.minRow + 1) * kCellSize));
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect() & QRect(0, 0, kBoardWidth, kBoardHeight);
    if (!mGrid || area.isEmpty()) {
        painter.fillRect(event->rect(), kColors[0]);
        return;
    }
    const int c0 = area.left() / kCellSize;
    const int c1 = area.right() / kCellSize;
    const int r0 = area.top() / kCellSize;
    const int r1 = area.bottom() / kCellSize;
    // One fill per run of equal cells in a row: a fresh board is 85 fills, not 7,225.
    for (int r = r0; r <= r1; ++r) {
        int c = c0;
        while (c <= c1) {
            const CellKind kind = mGrid->kind(indexOf(r, c));
            int end = c + 1;
            while (end <= c1 && mGrid->kind(indexOf(r, end)) == kind)
                ++end;
            painter.fillRect(c * kCellSize, r * kCellSize, (end - c) * kCellSize, kCellSize,
                             kColors[static_cast<std::size_t>(kind)]);
            c = end;
        }
    }
}

void BoardView::press(QMouseEvent* event, bool doubleClick)
{
    const bool heldBefore = (event->buttons() & ~event->button()) != Qt::NoButton;
    mCapture.press(cellAt(event->position().toPoint()), event->button() == Qt::LeftButton, doubleClick,
                   heldBefore);
}

void BoardView::mousePressEvent(QMouseEvent* event) { press(event, false); }

// Qt's default turns a double-click into a second press; here it must not count as a click.
void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, true); }

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    const int clicked = mCapture.release(cellAt(event->position().toPoint()),
                                         event->button() == Qt::LeftButton,
                                         event->buttons() != Qt::NoButton);
    if (clicked >= 0)
        emit cellClicked(clicked);
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = mCapture.move(cellAt(event->position().toPoint()), event->buttons() != Qt::NoButton);
    if (cell >= 0)
        emit cellMoved(cell);
}
