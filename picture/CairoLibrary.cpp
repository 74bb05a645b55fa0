#include "CairoLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <string>

namespace irrgarten {

namespace {

template <typename Function>
bool look(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

/// cairo as loaded, or why it is not there: the function it lacks, empty when it was not found.
struct Loaded {
    std::optional<CairoLibrary> library;
    std::string lacking;
};

/// The first function of cairo's that `library` lacks; empty when it has them all.
std::string firstLacking(void* library)
{
    for (const char* name : {"cairo_svg_surface_create_for_stream", "cairo_svg_surface_set_document_unit",
                             "cairo_pdf_surface_create_for_stream", "cairo_pdf_surface_set_metadata",
                             "cairo_surface_finish", "cairo_surface_status", "cairo_surface_destroy", "cairo_create",
                             "cairo_destroy", "cairo_status", "cairo_set_source_rgb", "cairo_rectangle", "cairo_fill"})
        if (!::dlsym(library, name))
            return name;
    return {};
}

Loaded load()
{
    void* library = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    CairoLibrary c{};
    if (look(library, "cairo_svg_surface_create_for_stream", c.svgSurfaceCreateForStream)
        && look(library, "cairo_svg_surface_set_document_unit", c.svgSurfaceSetDocumentUnit)
        && look(library, "cairo_pdf_surface_create_for_stream", c.pdfSurfaceCreateForStream)
        && look(library, "cairo_pdf_surface_set_metadata", c.pdfSurfaceSetMetadata)
        && look(library, "cairo_surface_finish", c.surfaceFinish) && look(library, "cairo_surface_status", c.surfaceStatus)
        && look(library, "cairo_surface_destroy", c.surfaceDestroy) && look(library, "cairo_create", c.create)
        && look(library, "cairo_destroy", c.destroy) && look(library, "cairo_status", c.status)
        && look(library, "cairo_set_source_rgb", c.setSourceRgb) && look(library, "cairo_rectangle", c.rectangle)
        && look(library, "cairo_fill", c.fill))
        return {c, {}};
    Loaded tooOld{std::nullopt, firstLacking(library)};
    ::dlclose(library);
    return tooOld;
}

const Loaded& loaded()
{
    static const Loaded cairo = load();
    return cairo;
}

} // namespace

const CairoLibrary* cairoLibrary()
{
    const Loaded& cairo = loaded();
    return cairo.library ? &*cairo.library : nullptr;
}

std::string cairoMissingText()
{
    const Loaded& cairo = loaded();
    if (cairo.library)
        return {};
    const std::string needed = "SVG und PDF brauchen die Bibliothek cairo (libcairo.so.2)";
    if (cairo.lacking.empty())
        return needed + ", sie wurde nicht gefunden";
    return needed + " ab Version 1.16, der gefundenen fehlt " + cairo.lacking;
}

} // namespace irrgarten
