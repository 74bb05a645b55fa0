#include "CairoLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace irrgarten {

namespace {

template <typename Function>
bool look(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<CairoLibrary> load()
{
    void* library = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    CairoLibrary c{};
    if (look(library, "cairo_svg_surface_create_for_stream", c.svgSurfaceCreateForStream)
        && look(library, "cairo_svg_surface_set_document_unit", c.svgSurfaceSetDocumentUnit)
        && look(library, "cairo_pdf_surface_create_for_stream", c.pdfSurfaceCreateForStream)
        && look(library, "cairo_pdf_surface_set_metadata", c.pdfSurfaceSetMetadata)
        && look(library, "cairo_surface_finish", c.surfaceFinish) && look(library, "cairo_surface_status", c.surfaceStatus)
        && look(library, "cairo_surface_destroy", c.surfaceDestroy) && look(library, "cairo_create", c.create)
        && look(library, "cairo_destroy", c.destroy) && look(library, "cairo_status", c.status)
        && look(library, "cairo_set_source_rgb", c.setSourceRgb) && look(library, "cairo_rectangle", c.rectangle)
        && look(library, "cairo_fill", c.fill) && look(library, "cairo_new_sub_path", c.newSubPath)
        && look(library, "cairo_arc", c.arc) && look(library, "cairo_move_to", c.moveTo)
        && look(library, "cairo_line_to", c.lineTo) && look(library, "cairo_set_line_width", c.setLineWidth)
        && look(library, "cairo_stroke", c.stroke))
        return c;
    ::dlclose(library);
    return std::nullopt;
}

} // namespace

const CairoLibrary* cairoLibrary()
{
    static const std::optional<CairoLibrary> library = load();
    return library ? &*library : nullptr;
}

} // namespace irrgarten
