/*
 * Draws one map to one picture file and says in a closing line what was drawn. runRender loads the
 * map, lets refusalToDraw object before anything is written, then chooses the look, encodes the
 * picture in memory and hands it over for an atomic replacement. A route that was asked for but
 * does not exist does not stop the picture; it adds an error line and changes the exit status.
 */
#include "Render.h"

#include "Counted.h"
#include "FileCommands.h"
#include "Figures.h"
#include "PictureFile.h"
#include "Route.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

QString kindName(PictureKind kind)
{
    return QString::fromUtf8(pictureKindName(kind));
}

/// Why render does not replace what stands at the picture's name without --force.
QString refusal(PictureSlot slot, PictureKind kind, const QString& pictureName, const QString& mapName,
                const LoadedMap& map)
{
    if (slot.state == PictureSlot::Unreadable)
        return SaveFailure{cannotCreate(pictureName),
                           QString::fromUtf8(unreadableSlotText(kind)) + u": "_s + causeText(slot.error)
                               + u"; render ersetzt sie nur mit --force"_s}
            .line();
    // Reached for any state but Unreadable; the caller has already let Free pass. The hint about
    // swapped names needs both signs: the map file starts like a PNG and the picture is to be one.
    const QString notOfKind = u"Datei "_s + pictureName + u" ist kein "_s + kindName(kind);
    return map.picture && kind == PictureKind::Png
               ? notOfKind + u", aber "_s + mapName + u" ist eines: KARTE und BILD vertauscht? render ersetzt "_s
                     + pictureName + u" nur mit --force."_s
               : notOfKind + u"; render ersetzt sie nur mit --force."_s;
}

/// Why render must not draw the map to the picture's name, if it must not.
std::optional<QString> refusalToDraw(const Invocation& invocation, const LoadedMap& map)
{
    const QString& mapName = invocation.files[0];
    const QString& pictureName = invocation.files[1];
    // A picture written over its own map would lose the map.
    if (sameFile(mapName, pictureName))
        return u"Datei "_s + pictureName + u" ist die Karte selbst; das Bild braucht einen anderen Namen."_s;
    // Names in the wrong order would put a picture where a map was.
    const std::string path = QFile::encodeName(pictureName).toStdString();
    const PictureKind kind = pictureKindOf(path);
    // --force lifts this check alone. It comes before the one on notMap so that a PNG given as
    // KARTE, with a map as BILD, is answered with the hint about swapped names.
    if (!invocation.force)
        if (const PictureSlot slot = pictureSlot(path, kind); slot.state != PictureSlot::Free)
            return refusal(slot, kind, pictureName, mapName, map);
    // Not even with --force: a thumbnailer would show a board drawn from a source map.
    if (!map.notMap.isEmpty())
        return mapName + u": "_s + map.notMap;
    return std::nullopt;
}

} // namespace

int runRender(const Invocation& invocation, Console& console)
{
    const QString& mapName = invocation.files[0];
    const QString& pictureName = invocation.files[1];
    LoadedMap map;
    if (const std::optional<ReadFailure> failure = loadMap(mapName, map)) {
        console.err(failure->line());
        return kExitFailed;
    }
    if (const std::optional<QString> refused = refusalToDraw(invocation, map)) {
        console.err(*refused);
        return kExitFailed;
    }
    const Grid& grid = map.grid;

    // The look the editor shows with the same overlays; a map just read names its last start
    // and goal line, as endsAsSaved does.
    std::optional<std::vector<int>> yellow;
    const BoardLook look =
        boardLook(grid, {.route = invocation.solution, .distances = invocation.distances}, &yellow);
    // Unset and empty differ here: unset means no route was found, empty means start and goal are
    // neighbours and no cell between them is coloured.
    const bool routeMissing = invocation.solution && !yellow;

    const PictureKind kind = pictureKindOf(QFile::encodeName(pictureName).toStdString());
    const std::optional<CellBox> box = invocation.crop ? openCellsBox(grid) : std::nullopt;
    // Without this return, the missing box would be taken below for a run without --crop, and the
    // whole board would be drawn.
    if (invocation.crop && !box) {
        console.err(mapName + u" hat nur Mauern: mit --crop bleibt nichts zu zeichnen."_s);
        return kExitFailed;
    }
    // Whole pixels per cell: with 85 columns, the default width of 850 gives 10, so a box of 21 by
    // 11 cells becomes 210 × 110 pixels. Cropping keeps the scale of the full picture.
    const int cellSize = invocation.width / kColumns;
    const Palette& palette = paletteOf(invocation.palette);
    const std::string picture = box ? encodeBoxPicture(kind, look, *box, cellSize, palette)
                                    : encodePicture(kind, look, invocation.width, palette);
    // An empty result stands for a failed encoding and must be caught before the write, or an
    // empty file would take the picture's name.
    if (picture.empty()) {
        console.err(SaveFailure{u"Bild "_s + pictureName + u" kann nicht als "_s
                                    + QString::fromUtf8(pictureSuffix(kind)).toUpper() + u" kodiert werden"_s,
                                QString::fromStdString(encodingFailureText(kind))}
                        .line());
        return kExitFailed;
    }
    if (const std::optional<SaveFailure> failure = replaceFileAtomically(pictureName, picture)) {
        console.err(failure->line());
        return kExitFailed;
    }

    const int width = box ? box->columns() * cellSize : invocation.width;
    const int height = box ? box->rows() * cellSize : invocation.width;
    QString line = u"Bild %1 × %2 Pixel nach "_s.arg(width).arg(height) + pictureName + u" geschrieben"_s;
    // The box counts from 0 and the message from 1: top 0 and bottom 10 read as Zeile 1 bis 11.
    if (box)
        line += u", auf Zeile %1 bis %2, Spalte %3 bis %4 zugeschnitten"_s.arg(box->top + 1)
                    .arg(box->bottom + 1)
                    .arg(box->left + 1)
                    .arg(box->right + 1);
    // The colours are named only where they are the editor's own.
    const bool standard = invocation.palette == PaletteName::Standard;
    if (invocation.solution && !routeMissing)
        line += u", mit einer kürzesten Route ("_s
                + (yellow->empty() ? u"Start und Ziel liegen nebeneinander"_s
                                   : QString::fromUtf8(standard ? yellowCellsText(static_cast<int>(yellow->size()))
                                                                : counted(static_cast<int>(yellow->size()), kCellWord)))
                + u')';
    // The first case that fits wins, so a board without a start says so even in schwarzweiss.
    if (invocation.distances)
        line += grid.StartIndex() < 0 ? u", ohne Entfernungen (kein Start)"_s
                : invocation.palette == PaletteName::BlackWhite ? u", ohne Entfernungen (schwarzweiss)"_s
                : standard ? u", mit den Entfernungen vom Start in Grau"_s
                           : u", mit den Entfernungen vom Start"_s;
    if (!standard)
        line += u", Farbgebung "_s + QString::fromUtf8(paletteKey(invocation.palette));
    console.out(line + u'.');
    // The picture has been written by now, so this status tells of the map, not of a failed write.
    if (routeMissing) {
        console.err(mapName + u" ist nicht lösbar ("_s + QString::fromUtf8(whyNoRoute(grid.StartIndex(), grid.GoalIndex()))
                    + u"): das Bild zeigt keine Route."_s);
        return kExitUnsolvable;
    }
    return kExitOk;
}

} // namespace irrgarten::karte
