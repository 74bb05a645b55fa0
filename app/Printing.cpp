#include "Printing.h"

#include "VectorPicture.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace irrgarten {

namespace {

/// The board in board units (one per cell), scaled onto `board`.
void paintBoard(QPainter& painter, const QRectF& board, const BoardLook& look)
{
    painter.save();
    painter.translate(board.topLeft());
    painter.scale(board.width() / kColumns, board.height() / kRows);
    for (const ColourRect& r : pictureRects(look, kColumns))
        painter.fillRect(QRect(r.left, r.top, r.width, r.height), QColor(r.colour.r, r.colour.g, r.colour.b));
    painter.restore();
}

} // namespace

QRectF boardOnPage(const QRectF& area)
{
    const qreal side = std::min(area.width(), area.height());
    QRectF board(0, 0, side, side);
    board.moveCenter(area.center());
    return board;
}

bool printBoard(QPrinter& printer, const std::vector<BoardLook>& pages)
{
    int first = 1;
    int last = static_cast<int>(pages.size());
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    // A range that holds none of the pages prints nothing, which is no success.
    if (first > last)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Without fullPage the painter's origin is the corner of the area within the margins.
    const QRectF board = boardOnPage(QRectF(0, 0, printer.width(), printer.height()));
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            return false;
        paintBoard(painter, board, pages[static_cast<std::size_t>(page - 1)]);
    }
    return painter.end();
}

} // namespace irrgarten
