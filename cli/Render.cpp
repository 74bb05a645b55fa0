#include "Render.h"

#include "BoardPicture.h"
#include "FileCommands.h"
#include "Route.h"

#include <QFile>

#include <array>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// Whether what stands at the name may be replaced by a picture: nothing, an empty file or a
/// PNG file. A folder counts too: the writer refuses it with its own message.
bool isReplaceableByPicture(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return true;
    if (!S_ISREG(info.st_mode))
        return false;
    if (info.st_size == 0)
        return true;
    // Without blocking: the file may have become a pipe since.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    std::array<char, kPngSignature.size()> start{};
    const ssize_t got = ::read(fd, start.data(), start.size());
    ::close(fd);
    return got == ssize_t(start.size()) && std::string_view(start.data(), start.size()) == kPngSignature;
}

/// The picture's PNG bytes; none if encoding fails.
std::optional<QByteArray> pictureBytes(const BoardLook& look, int cellSize)
{
    const std::string png = boardPng(look, cellSize);
    if (png.empty())
        return std::nullopt;
    return QByteArray::fromStdString(png);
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
    // Names in the wrong order would put a picture where a map was.
    if (!invocation.force && !isReplaceableByPicture(pictureName)) {
        console.err(map.picture ? u"Datei "_s + pictureName + u" ist kein PNG-Bild, aber "_s + mapName
                                      + u" ist eines: KARTE und BILD vertauscht? render ersetzt "_s + pictureName
                                      + u" nur mit --force."_s
                                : u"Datei "_s + pictureName + u" ist kein PNG-Bild; render ersetzt sie nur mit --force."_s);
        return kExitFailed;
    }
    const Grid& grid = map.grid;

    // The look the editor shows with the same overlays; a map just read names its last start
    // and goal line, as endsAsSaved does.
    std::vector<int> yellow;
    const BoardLook look =
        boardLook(grid, {.route = invocation.solution, .distances = invocation.distances}, &yellow);
    const bool routeMissing = invocation.solution && !routeDistance(grid, grid.StartIndex(), grid.GoalIndex());

    const std::optional<QByteArray> png = pictureBytes(look, invocation.cellSize);
    if (!png) {
        console.err(u"Bild "_s + pictureName + u" kann nicht als PNG kodiert werden."_s);
        return kExitFailed;
    }
    if (const std::optional<SaveFailure> failure =
            replaceFileAtomically(pictureName, std::string_view(png->constData(), static_cast<std::size_t>(png->size())))) {
        console.err(failure->line());
        return kExitFailed;
    }

    const int side = kColumns * invocation.cellSize;
    QString line = u"Bild %1 × %2 Pixel nach "_s.arg(side).arg(side) + pictureName + u" geschrieben"_s;
    if (invocation.solution && !routeMissing)
        line += yellow.empty()       ? u", mit einer kürzesten Route (Start und Ziel liegen nebeneinander)"_s
                : yellow.size() == 1 ? u", mit einer kürzesten Route (1 gelbes Feld)"_s
                                     : u", mit einer kürzesten Route (%1 gelbe Felder)"_s.arg(yellow.size());
    if (invocation.distances)
        line += grid.StartIndex() >= 0 ? u", mit den Entfernungen vom Start in Grau"_s
                                       : u", ohne Entfernungen (kein Start)"_s;
    console.out(line + u'.');
    if (routeMissing) {
        console.err(mapName + u" ist nicht lösbar ("_s + whyNoRoute(grid) + u"): das Bild zeigt keine Route."_s);
        return kExitUnsolvable;
    }
    return kExitOk;
}

} // namespace irrgarten::karte
