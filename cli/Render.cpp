#include "Render.h"

#include "FileCommands.h"
#include "PictureFile.h"
#include "Route.h"

#include <QFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

// Whether both names are one file, however they are spelled (links, "./", hard links).
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QString kindName(PictureKind kind)
{
    return QString::fromUtf8(pictureKindName(kind));
}

} // namespace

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
    const PictureKind kind = pictureKindOf(QFile::encodeName(pictureName).toStdString());
    // Names in the wrong order would put a picture where a map was.
    if (!invocation.force && !isReplaceableByPicture(QFile::encodeName(pictureName).toStdString(), kind)) {
        const QString notOfKind = u"Datei "_s + pictureName + u" ist kein "_s + kindName(kind);
        console.err(map.picture && kind == PictureKind::Png
                        ? notOfKind + u", aber "_s + mapName + u" ist eines: KARTE und BILD vertauscht? render ersetzt "_s
                              + pictureName + u" nur mit --force."_s
                        : notOfKind + u"; render ersetzt sie nur mit --force."_s);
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

    const std::string picture = encodePicture(kind, shownColours(grid, yellow), invocation.width);
    if (picture.empty()) {
        console.err(u"Bild "_s + pictureName + u" kann nicht als "_s + QString::fromUtf8(pictureSuffix(kind)).toUpper()
                    + u" kodiert werden."_s);
        return kExitFailed;
    }
    if (const std::optional<SaveFailure> failure = replaceFileAtomically(pictureName, picture)) {
        console.err(failure->line());
        return kExitFailed;
    }

    const int side = invocation.width;
    QString line = u"Bild %1 × %2 Pixel nach "_s.arg(side).arg(side) + pictureName + u" geschrieben"_s;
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
