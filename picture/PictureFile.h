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

/// Why a picture's place that cannot be read is kept, before its cause (UTF-8), for the
/// window and render alike: "Ob sie leer oder ein PNG-Bild ist, lässt sich nicht lesen".
std::string unreadableSlotText(PictureKind kind);

/// The look as a picture of width x width pixels in a file of that kind (boardPngOfWidth,
/// boardSvg, boardPdf) in that palette; empty when it cannot be encoded.
std::string encodePicture(PictureKind kind, const BoardLook& look, int width,
                          const Palette& palette = paletteOf(PaletteName::Standard));

/// Why encodePicture gave nothing for that kind, in German (UTF-8), without a full stop, for the
/// window and render alike: for SVG and PDF without a usable cairo, which library is missing
/// (cairoMissingText); empty when the cause is not known.
std::string encodingFailureText(PictureKind kind);

/// The cells of `box` alone as a picture of box.width x cellSize by box.height x cellSize
/// pixels in a file of that kind (boardPngOfBox, boxSvg, boxPdf); empty when it cannot be encoded.
std::string encodeBoxPicture(PictureKind kind, const BoardLook& look, CellBox box, int cellSize,
                             const Palette& palette = paletteOf(PaletteName::Standard));

/// How many of a file's first bytes tell whether it is of a kind.
inline constexpr std::size_t kPictureSniffBytes = 4096;

/// Whether a file whose first bytes are `start` (kPictureSniffBytes of them, or the whole of a
/// shorter file) is of that kind: a PNG starts with its signature, a PDF with "%PDF-", and an
/// SVG document has "<svg" within its first 4 KiB.
bool startsAsPicture(std::string_view start, PictureKind kind);

/// What stands at a picture's name, as far as replacing it with a picture goes.
struct PictureSlot {
    enum State {
        Free,      ///< nothing, an empty file or a file of the picture's kind: the picture may
                   ///< replace it (a folder counts too: the writer refuses it with its own message)
        Taken,     ///< anything else (a map, a file of another kind, a named pipe): kept
        Unreadable ///< a regular file that cannot be read, so there is no telling
    } state;
    int error = 0; ///< why it cannot be read (errno)
};

/// What stands at path (the name's bytes) for a picture of that kind. Empty is what reading
/// gives, not the size: only a regular file from which reading gives no byte is empty.
PictureSlot pictureSlot(const std::string& path, PictureKind kind);

} // namespace irrgarten
