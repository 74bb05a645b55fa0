#pragma once

#include "BoardPicture.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace irrgarten {

/// The kinds of file a picture of the board is written as.
enum class PictureKind { Png, Svg, Pdf };

/// The kind a picture named fileName is written as, by its ending in any case: ".svg" an SVG
/// document, ".pdf" a PDF document, every other name a PNG file.
PictureKind pictureKindOf(std::string_view fileName);

/// The ending of a name of that kind, without its dot: "png", "svg", "pdf".
std::string_view pictureSuffix(PictureKind kind);

/// What a file of that kind is called, in German (UTF-8): "PNG-Bild", "SVG-Bild", "PDF-Dokument".
std::string_view pictureKindName(PictureKind kind);

/// The picture of width x width pixels as a file of that kind (boardPngOfWidth, boardSvg,
/// boardPdf); empty when it cannot be encoded.
std::string encodePicture(PictureKind kind, const CellColours& colours, int width);

/// How many of a file's first bytes tell whether it is of a kind.
inline constexpr std::size_t kPictureSniffBytes = 4096;

/// Whether a file whose first bytes are `start` (kPictureSniffBytes of them, or the whole of a
/// shorter file) is of that kind: a PNG starts with its signature, a PDF with "%PDF-", and an
/// SVG document has "<svg" within its first 4 KiB.
bool startsAsPicture(std::string_view start, PictureKind kind);

/// Whether what stands at path (the name's bytes) may be replaced by a picture of that kind:
/// nothing, an empty file or a file of that kind (startsAsPicture). A folder counts too: the
/// writer refuses it with its own message. Anything else (a map, a named pipe) is kept.
bool isReplaceableByPicture(const std::string& path, PictureKind kind);

} // namespace irrgarten
