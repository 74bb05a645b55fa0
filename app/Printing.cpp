#include "Printing.h"

#include "CellMarks.h"
#include "VectorPicture.h"

#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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

const QString kPrintFailed = u"Das Drucken ist fehlgeschlagen"_s;

/// A file in memory that QPrinter writes to by its name in /proc/self/fd: no disk can be full
/// under it, and a failed print leaves nothing behind.
class MemoryFile {
public:
    MemoryFile() : mFd(::memfd_create("irrgarten-druck", MFD_CLOEXEC)) {}
    ~MemoryFile()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool isOpen() const { return mFd >= 0; }
    QString name() const { return u"/proc/self/fd/%1"_s.arg(mFd); }
    /// Everything written to it; nullopt when it cannot be read.
    std::optional<std::string> bytes() const
    {
        struct stat status {};
        if (::fstat(mFd, &status) != 0)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(mFd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }

private:
    int mFd;
};

/// Points the printer at another output file for its lifetime, so that the print dialog
/// offers the user's name again next time.
class OutputFileSwap {
public:
    OutputFileSwap(QPrinter& printer, const QString& fileName) : mPrinter(printer), mOld(printer.outputFileName())
    {
        mPrinter.setOutputFileName(fileName);
    }
    ~OutputFileSwap() { mPrinter.setOutputFileName(mOld); }
    OutputFileSwap(const OutputFileSwap&) = delete;
    OutputFileSwap& operator=(const OutputFileSwap&) = delete;

private:
    QPrinter& mPrinter;
    QString mOld;
};

/// Whether bytes are a whole PDF document: its header first, the trailer's end-of-file marker,
/// which Qt writes last, at the end. A write that failed midway cuts the end off.
bool isWholePdf(std::string_view bytes)
{
    return bytes.starts_with("%PDF-") && bytes.ends_with("%%EOF\n");
}

/// The print into fileName: made in memory, then written by the atomic writer.
std::optional<SaveFailure> printIntoFile(QPrinter& printer, const std::vector<BoardLook>& pages,
                                         const Palette& palette, const QString& fileName)
{
    const MemoryFile memory;
    if (!memory.isOpen())
        return SaveFailure{kPrintFailed, causeText(errno)};
    std::optional<std::string> document;
    {
        const OutputFileSwap intoMemory(printer, memory.name());
        if (!printBoard(printer, pages, palette))
            return SaveFailure{kPrintFailed, {}};
        document = memory.bytes();
    }
    if (!document || !isWholePdf(*document))
        return SaveFailure{kPrintFailed, u"Das PDF-Dokument ließ sich nicht vollständig erzeugen"_s};
    std::optional<SaveFailure> failure = replaceFileAtomically(fileName, *document);
    // Written but maybe not yet safe on disk keeps the writer's own words; anything else left
    // no file and is a print that failed.
    if (failure && !failure->written)
        failure->message = kPrintFailed;
    return failure;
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

std::optional<SaveFailure> printPages(QPrinter& printer, const std::vector<BoardLook>& pages, const Palette& palette)
{
    const QString fileName = printer.outputFileName();
    if (!fileName.isEmpty())
        return printIntoFile(printer, pages, palette, fileName);
    if (!printBoard(printer, pages, palette))
        return SaveFailure{kPrintFailed, {}};
    return std::nullopt;
}

} // namespace irrgarten
