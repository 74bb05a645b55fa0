#pragma once

// Pictures as pixels, however they are stored: a PNG as Qt reads it, an SVG as librsvg draws it,
// a PDF page as poppler draws it, so that a vector picture is compared with the PNG pixel by pixel.

#include "Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <cmath>

namespace irrgarten::testing {

/// The pixels of a picture file: a PNG read as it is; an SVG rasterised at its own size by
/// rsvg-convert; page `page` of a PDF rasterised by pdftoppm at `dpi` (72: one pixel per point).
/// The rasterised PNG goes beside the file. A null image when the tool fails.
inline QImage rasterised(const QString& fileName, int page = 1, int dpi = 72)
{
    const QFileInfo info(fileName);
    const QString base = info.absolutePath() + QDir::separator() + info.completeBaseName() + QStringLiteral("-raster");
    const QString suffix = info.suffix().toLower();
    if (suffix == QStringLiteral("svg")) {
        if (runProcess(QStringLiteral("rsvg-convert"), {fileName, QStringLiteral("-o"), base + QStringLiteral(".png")}).status != 0)
            return {};
    } else if (suffix == QStringLiteral("pdf")) {
        const QString number = QString::number(page);
        if (runProcess(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                        QStringLiteral("-png"), QStringLiteral("-singlefile"), fileName, base})
                .status != 0)
            return {};
    } else {
        return QImage(fileName).convertToFormat(QImage::Format_RGB32);
    }
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

/// The pixels where two pictures of one size differ.
inline QList<QPoint> differingPixels(const QImage& a, const QImage& b)
{
    QList<QPoint> differing;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((lineA[x] & 0xFFFFFFu) != (lineB[x] & 0xFFFFFFu))
                differing.append(QPoint(x, y));
    }
    return differing;
}

/// Whether a pixel of a picture width x width pixels (each in the colour of the cell under its
/// centre) lies at the edge of the cell it shows: a neighbour shows another cell or is none.
inline bool atCellEdge(QPoint pixel, int width)
{
    const auto under = [width](int p) { return int(std::floor((p + 0.5) * 85 / width)); };
    const auto edge = [&](int p) { return p == 0 || p == width - 1 || under(p - 1) != under(p) || under(p + 1) != under(p); };
    return edge(pixel.x()) || edge(pixel.y());
}

} // namespace irrgarten::testing
