#pragma once

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <string>

namespace irrgarten {

/// The cairo functions the vector pictures are drawn with, looked up in libcairo when the
/// first SVG or PDF is made. cairo is not linked: its libraries (X11, xcb, fontconfig,
/// freetype, pixman, …) would be loaded at every start of either program, 1.8 ms on top of
/// the 3 ms `irrgarten-karte check` of one map takes, which draws nothing (measured pinned to
/// two cores against a QtCore program that only starts: 1.55 × instead of 1.04 ×).
struct CairoLibrary {
    decltype(&::cairo_svg_surface_create_for_stream) svgSurfaceCreateForStream;
    decltype(&::cairo_svg_surface_set_document_unit) svgSurfaceSetDocumentUnit;
    decltype(&::cairo_pdf_surface_create_for_stream) pdfSurfaceCreateForStream;
    decltype(&::cairo_pdf_surface_set_metadata) pdfSurfaceSetMetadata;
    decltype(&::cairo_surface_finish) surfaceFinish;
    decltype(&::cairo_surface_status) surfaceStatus;
    decltype(&::cairo_surface_destroy) surfaceDestroy;
    decltype(&::cairo_create) create;
    decltype(&::cairo_destroy) destroy;
    decltype(&::cairo_status) status;
    decltype(&::cairo_set_source_rgb) setSourceRgb;
    decltype(&::cairo_rectangle) rectangle;
    decltype(&::cairo_fill) fill;
    // For the sheets of mazes: pages, lines, shapes and text.
    decltype(&::cairo_show_page) showPage;
    decltype(&::cairo_move_to) moveTo;
    decltype(&::cairo_line_to) lineTo;
    decltype(&::cairo_arc) arc;
    decltype(&::cairo_new_sub_path) newSubPath;
    decltype(&::cairo_stroke) stroke;
    decltype(&::cairo_set_line_width) setLineWidth;
    decltype(&::cairo_set_line_cap) setLineCap;
    decltype(&::cairo_set_line_join) setLineJoin;
    decltype(&::cairo_select_font_face) selectFontFace;
    decltype(&::cairo_set_font_size) setFontSize;
    decltype(&::cairo_text_extents) textExtents;
    decltype(&::cairo_show_text) showText;
};

/// cairo, loaded on the first call and kept for the process's life; nullptr when libcairo.so.2
/// cannot be loaded or lacks a function.
const CairoLibrary* cairoLibrary();

/// Why cairoLibrary() is nullptr, in German (UTF-8), without a full stop: "SVG und PDF brauchen
/// die Bibliothek cairo (libcairo.so.2), sie wurde nicht gefunden", or, for one too old, the
/// function it lacks. Empty when cairo is there.
std::string cairoMissingText();

/// Frees what cairo and fontconfig keep for the rest of the process once text was drawn (the
/// fonts found, their caches), so that a leak checker sees no leak at exit. Only when no cairo
/// object is left, just before the program ends; nothing when cairo was never loaded.
void releaseCairoFonts();

/// A cairo write function that appends to the std::string its closure points to; for the
/// surfaces made "for stream".
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length);

} // namespace irrgarten
