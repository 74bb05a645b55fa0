#pragma once

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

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
    decltype(&::cairo_new_sub_path) newSubPath;
    decltype(&::cairo_arc) arc;
    decltype(&::cairo_move_to) moveTo;
    decltype(&::cairo_line_to) lineTo;
    decltype(&::cairo_set_line_width) setLineWidth;
    decltype(&::cairo_stroke) stroke;
};

/// cairo, loaded on the first call and kept for the process's life; nullptr when libcairo.so.2
/// cannot be loaded or lacks a function.
const CairoLibrary* cairoLibrary();

} // namespace irrgarten
