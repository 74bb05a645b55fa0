/*
 * Ties each kind of picture file to its name ending, its German wording, its encoder and the bytes
 * it is recognised by. The kind comes from the file name alone and then steers every switch here,
 * with PNG as the fallback after each. pictureSlot looks at what already stands at a path and
 * reads just its first bytes, which startsAsPicture compares with the wanted kind. Encoding
 * returns the bytes and writes no file.
 */
#include "PictureFile.h"

#include "CairoLibrary.h"
#include "VectorPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace irrgarten {

namespace {

// `ending` has to be given in lower case, because only the name's characters are lowered:
// "Map.SVG" matches ".svg", but no name with letters there would match ".SVG". The size is
// compared first so that the iterator cannot start before the name. The cast keeps bytes above
// 127, as in UTF-8 names, from reaching tolower as negative values, which is undefined.
bool endsWithInAnyCase(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size()
           && std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                         [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

} // namespace

PictureKind pictureKindOf(std::string_view fileName)
{
    if (endsWithInAnyCase(fileName, ".svg"))
        return PictureKind::Svg;
    if (endsWithInAnyCase(fileName, ".pdf"))
        return PictureKind::Pdf;
    return PictureKind::Png;
}

std::string_view pictureSuffix(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Svg: return "svg";
    case PictureKind::Pdf: return "pdf";
    case PictureKind::Png: break;
    }
    return "png";
}

std::string_view pictureKindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Svg: return "SVG-Bild";
    case PictureKind::Pdf: return "PDF-Dokument";
    case PictureKind::Png: break;
    }
    return "PNG-Bild";
}

std::string unreadableSlotText(PictureKind kind)
{
    return "Ob sie leer oder ein " + std::string(pictureKindName(kind)) + " ist, lässt sich nicht lesen";
}

std::string encodePicture(PictureKind kind, const BoardLook& look, int width, const Palette& palette)
{
    switch (kind) {
    case PictureKind::Svg: return boardSvg(look, width, palette);
    case PictureKind::Pdf: return boardPdf(look, width, palette);
    case PictureKind::Png: break;
    }
    return boardPngOfWidth(look, width, palette);
}

std::string encodingFailureText(PictureKind kind)
{
    // PNG is encoded without cairo, so a missing cairo never explains its failure. With cairo
    // loaded the text is empty for SVG and PDF too.
    return kind == PictureKind::Png ? std::string() : cairoMissingText();
}

std::string encodeBoxPicture(PictureKind kind, const BoardLook& look, CellBox box, int cellSize, const Palette& palette)
{
    switch (kind) {
    case PictureKind::Svg: return boxSvg(look, box, cellSize, palette);
    case PictureKind::Pdf: return boxPdf(look, box, cellSize, palette);
    case PictureKind::Png: break;
    }
    return boardPngOfBox(look, box, cellSize, palette);
}

bool startsAsPicture(std::string_view start, PictureKind kind)
{
    switch (kind) {
    // Searched for rather than expected at the start, since an XML declaration or comments may
    // come before the root element.
    case PictureKind::Svg: return start.substr(0, kPictureSniffBytes).find("<svg") != std::string_view::npos;
    case PictureKind::Pdf: return start.starts_with("%PDF-");
    case PictureKind::Png: break;
    }
    return start.starts_with(kPngSignature);
}

PictureSlot pictureSlot(const std::string& path, PictureKind kind)
{
    struct stat info {};
    // stat follows links, so a link to nothing counts as free.
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return {PictureSlot::Free};
    // Sorted out before open, since opening a pipe or a device can itself have an effect.
    if (!S_ISREG(info.st_mode))
        return {PictureSlot::Taken};
    // Without blocking, and judged again by what was opened: it may have become a pipe since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {PictureSlot::Unreadable, errno};
    std::array<char, kPictureSniffBytes> start{};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Something no longer regular is not read and gives 0 bytes, just as an empty file does;
    // `regular` is therefore tested again below, so that it ends as Taken.
    const ssize_t got = regular ? ::read(fd, start.data(), start.size()) : 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return {PictureSlot::Unreadable, error};
    // Empty by what reading gives, not by its size: files of /proc and /sys have size 0 and
    // yet hold text.
    const bool free = regular
                      && (got == 0 || startsAsPicture(std::string_view(start.data(), static_cast<std::size_t>(got)), kind));
    return {free ? PictureSlot::Free : PictureSlot::Taken};
}

} // namespace irrgarten
