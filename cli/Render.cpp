#include "Render.h"

#include "BoardPicture.h"
#include "FileCommands.h"
#include "Route.h"

#include <QFile>

#include <array>
#include <cerrno>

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

/// What stands at the picture's name, as far as replacing it goes.
struct PictureSlot {
    enum Kind {
        Free,      ///< nothing, an empty file or a PNG file: the picture may replace it (a folder
                   ///< counts too: the writer refuses it with its own message)
        Taken,     ///< anything else: replaced only with --force
        Unreadable ///< a file that cannot be read, so there is no telling
    } kind;
    int error = 0; ///< why it cannot be read
};

/// What stands at the name. Empty by what reading gives, not by its size: files of /proc and
/// /sys have size 0 and yet hold text.
PictureSlot pictureSlot(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return {PictureSlot::Free};
    if (!S_ISREG(info.st_mode))
        return {PictureSlot::Taken};
    // Without blocking, and judged again by what was opened: it may have become a pipe since.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {PictureSlot::Unreadable, errno};
    std::array<char, kPngSignature.size()> start{};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const ssize_t got = regular ? ::read(fd, start.data(), start.size()) : 0;
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return {PictureSlot::Unreadable, error};
    const bool png = got == ssize_t(start.size()) && std::string_view(start.data(), start.size()) == kPngSignature;
    return {regular && (got == 0 || png) ? PictureSlot::Free : PictureSlot::Taken};
}

/// Why render does not replace what stands at the picture's name without --force.
QString refusal(PictureSlot slot, const QString& pictureName, const QString& mapName, const LoadedMap& map)
{
    if (slot.kind == PictureSlot::Unreadable)
        return SaveFailure{u"Datei "_s + pictureName + u" kann nicht erstellt werden"_s,
                           u"Ob sie leer oder ein PNG-Bild ist, lässt sich nicht lesen: "_s + causeText(slot.error)
                               + u"; render ersetzt sie nur mit --force"_s}
            .line();
    return map.picture ? u"Datei "_s + pictureName + u" ist kein PNG-Bild, aber "_s + mapName
                             + u" ist eines: KARTE und BILD vertauscht? render ersetzt "_s + pictureName
                             + u" nur mit --force."_s
                       : u"Datei "_s + pictureName + u" ist kein PNG-Bild; render ersetzt sie nur mit --force."_s;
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
    if (!invocation.force)
        if (const PictureSlot slot = pictureSlot(pictureName); slot.kind != PictureSlot::Free)
            return refusal(slot, pictureName, mapName, map);
    // Not even with --force: a thumbnailer would show a board drawn from a source map.
    if (!map.notMap.isEmpty())
        return mapName + u": "_s + map.notMap;
    return std::nullopt;
}

/// The picture's PNG bytes; none if encoding fails.
std::optional<QByteArray> pictureBytes(const BoardLook& look, int width)
{
    const std::string png = boardPngOfWidth(look, width);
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
    if (const std::optional<QString> refused = refusalToDraw(invocation, map)) {
        console.err(*refused);
        return kExitFailed;
    }
    const Grid& grid = map.grid;

    // The look the editor shows with the same overlays; a map just read names its last start
    // and goal line, as endsAsSaved does.
    std::vector<int> yellow;
    const BoardLook look =
        boardLook(grid, {.route = invocation.solution, .distances = invocation.distances}, &yellow);
    const bool routeMissing = invocation.solution && !routeDistance(grid, grid.StartIndex(), grid.GoalIndex());

    const std::optional<QByteArray> png = pictureBytes(look, invocation.width);
    if (!png) {
        console.err(u"Bild "_s + pictureName + u" kann nicht als PNG kodiert werden."_s);
        return kExitFailed;
    }
    if (const std::optional<SaveFailure> failure =
            replaceFileAtomically(pictureName, std::string_view(png->constData(), static_cast<std::size_t>(png->size())))) {
        console.err(failure->line());
        return kExitFailed;
    }

    const int side = invocation.width;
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
