#include "CairoLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <string>

namespace irrgarten {

namespace {

/// Looks cairo's functions up in turn and keeps the name of the first one it lacks.
class Lookup {
public:
    explicit Lookup(void* library) : mLibrary(library) {}

    template <typename Function>
    void operator()(const char* name, Function& function)
    {
        if (!mLacking.empty())
            return;
        function = reinterpret_cast<Function>(::dlsym(mLibrary, name));
        if (!function)
            mLacking = name;
    }
    /// The first function not found; empty when all were.
    const std::string& lacking() const { return mLacking; }

private:
    void* mLibrary;
    std::string mLacking;
};

/// cairo as loaded, or why it is not there: the function it lacks, empty when it was not found.
struct Loaded {
    std::optional<CairoLibrary> library;
    std::string lacking;
};

Loaded load()
{
    void* library = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    CairoLibrary c{};
    Lookup look(library);
    look("cairo_svg_surface_create_for_stream", c.svgSurfaceCreateForStream);
    look("cairo_svg_surface_set_document_unit", c.svgSurfaceSetDocumentUnit);
    look("cairo_pdf_surface_create_for_stream", c.pdfSurfaceCreateForStream);
    look("cairo_pdf_surface_set_metadata", c.pdfSurfaceSetMetadata);
    look("cairo_surface_finish", c.surfaceFinish);
    look("cairo_surface_status", c.surfaceStatus);
    look("cairo_surface_destroy", c.surfaceDestroy);
    look("cairo_create", c.create);
    look("cairo_destroy", c.destroy);
    look("cairo_status", c.status);
    look("cairo_set_source_rgb", c.setSourceRgb);
    look("cairo_rectangle", c.rectangle);
    look("cairo_fill", c.fill);
    if (look.lacking().empty())
        return {c, {}};
    ::dlclose(library);
    return {std::nullopt, look.lacking()};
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
