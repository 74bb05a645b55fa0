#include "Printing.h"

#include "CellMarks.h"
#include "VectorPicture.h"

#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>

namespace irrgarten {

namespace {

/// A cell's shape in board units, its cell the unit square at `cell`, as markCovers gives it.
void paintMark(QPainter& painter, CellMark mark, QPointF cell)
{
    const QPointF centre = cell + QPointF(0.5, 0.5);
    switch (mark) {
    case CellMark::Ring:
        painter.setPen(QPen(Qt::black, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, kRingRadius, kRingRadius);
        break;
    case CellMark::Cross:
        painter.setPen(QPen(Qt::black, kCrossWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(cell + QPointF(kCrossFrom, kCrossFrom), cell + QPointF(kCrossTo, kCrossTo));
        painter.drawLine(cell + QPointF(kCrossFrom, kCrossTo), cell + QPointF(kCrossTo, kCrossFrom));
        break;
    case CellMark::Dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, kDotRadius, kDotRadius);
        break;
    case CellMark::None: break;
    }
}

/// The board in board units (one per cell), scaled onto `board`.
void paintBoard(QPainter& painter, const QRectF& board, const BoardLook& look, const Palette& palette)
{
    painter.save();
    painter.translate(board.topLeft());
    painter.scale(board.width() / kColumns, board.height() / kRows);
    for (const ColourRect& r : pictureRects(look, kColumns, palette))
        painter.fillRect(QRect(r.left, r.top, r.width, r.height), QColor(r.colour.r, r.colour.g, r.colour.b));
    const std::vector<PlacedMark> marks = pictureMarks(look, kColumns, palette);
    if (!marks.empty())
        painter.setRenderHint(QPainter::Antialiasing);
    for (const PlacedMark& m : marks)
        paintMark(painter, m.mark, QPointF(m.left, m.top));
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

const Palette& printPalette(const QPrinter& printer, PaletteName shown)
{
    return paletteOf(printer.colorMode() == QPrinter::GrayScale ? PaletteName::BlackWhite : shown);
}

bool printBoard(QPrinter& printer, const std::vector<BoardLook>& pages, const Palette& palette)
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
        paintBoard(painter, board, pages[static_cast<std::size_t>(page - 1)], palette);
    }
    return painter.end();
}

} // namespace irrgarten
