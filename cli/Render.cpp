#include "Render.h"

#include "Karte.h"

#include "FileCommands.h"
#include "Route.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cstring>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

constexpr int kRouteEntry = 4; // colour table entry after the four kinds

QRgb toQRgb(Rgb c)
{
    return qRgb(c.r, c.g, c.b);
}

// Whether both names are one file, however they are spelled (links, "./", hard links).
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

QImage renderBoard(const Grid& grid, int cellSize, const std::vector<int>& yellow)
{
    std::vector<std::uint8_t> entries(kCellCount);
    for (int i = 0; i < kCellCount; ++i)
        entries[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(grid.kind(i));
    for (const int i : yellow)
        entries[static_cast<std::size_t>(i)] = kRouteEntry;

    QImage image(kColumns * cellSize, kRows * cellSize, QImage::Format_Indexed8);
    image.setColorTable({toQRgb(cellColor(CellKind::Path)), toQRgb(cellColor(CellKind::Wall)),
                         toQRgb(cellColor(CellKind::Start)), toQRgb(cellColor(CellKind::Goal)),
                         toQRgb(kRouteColor)});
    const auto width = static_cast<std::size_t>(image.width());
    for (int row = 0; row < kRows; ++row) {
        // One scan line per row of cells, copied down the cell's height.
        uchar* first = image.scanLine(row * cellSize);
        for (int column = 0; column < kColumns; ++column)
            std::memset(first + column * cellSize, entries[static_cast<std::size_t>(indexOf(row, column))],
                        static_cast<std::size_t>(cellSize));
        for (int y = 1; y < cellSize; ++y)
            std::memcpy(image.scanLine(row * cellSize + y), first, width);
    }
    return image;
}

std::optional<QByteArray> encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

int runRender(const Invocation& invocation, Console& console)
{
    const QString& mapName = invocation.files[0];
    const QString& pictureName = invocation.files[1];
    LoadedMap map;
    if (const std::optional<QString> error = loadMap(mapName, map)) {
        console.err(*error);
        return kExitFailed;
    }
    // A picture written over its own map would lose the map.
    if (sameFile(mapName, pictureName)) {
        console.err(u"Datei "_s + pictureName + u" ist die Karte selbst; das Bild braucht einen anderen Namen."_s);
        return kExitFailed;
    }
    const Grid& grid = map.grid;

    std::vector<int> yellow;
    bool routeMissing = false;
    if (invocation.solution) {
        yellow = shortestRoute(grid, grid.StartIndex(), grid.GoalIndex());
        routeMissing = yellow.empty();
        // Only the cells strictly between start and goal turn yellow.
        if (!routeMissing)
            yellow = std::vector<int>(yellow.begin() + 1, yellow.end() - 1);
    }

    const QImage image = renderBoard(grid, invocation.cellSize, yellow);
    const std::optional<QByteArray> png = encodePng(image);
    if (!png) {
        console.err(u"Bild "_s + pictureName + u" kann nicht als PNG kodiert werden."_s);
        return kExitFailed;
    }
    if (const std::optional<SaveFailure> failure =
            replaceFileAtomically(pictureName, std::string_view(png->constData(), static_cast<std::size_t>(png->size())))) {
        console.err(failure->line());
        return kExitFailed;
    }

    QString line = u"Bild %1 × %2 Pixel nach "_s.arg(image.width()).arg(image.height()) + pictureName + u" geschrieben"_s;
    if (invocation.solution && !routeMissing)
        line += yellow.empty()       ? u", mit einer kürzesten Route (Start und Ziel liegen nebeneinander)"_s
                : yellow.size() == 1 ? u", mit einer kürzesten Route (1 gelbes Feld)"_s
                                     : u", mit einer kürzesten Route (%1 gelbe Felder)"_s.arg(yellow.size());
    console.out(line + u'.');
    if (routeMissing) {
        console.err(mapName + u" ist nicht lösbar ("_s + whyNoRoute(grid) + u"): das Bild zeigt keine Route."_s);
        return kExitUnsolvable;
    }
    return kExitOk;
}

} // namespace irrgarten::karte
