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
    void* handle = nullptr; ///< the library's handle while it is loaded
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
    look("cairo_show_page", c.showPage);
    look("cairo_move_to", c.moveTo);
    look("cairo_line_to", c.lineTo);
    look("cairo_arc", c.arc);
    look("cairo_new_sub_path", c.newSubPath);
    look("cairo_stroke", c.stroke);
    look("cairo_set_line_width", c.setLineWidth);
    look("cairo_set_line_cap", c.setLineCap);
    look("cairo_set_line_join", c.setLineJoin);
    look("cairo_select_font_face", c.selectFontFace);
    look("cairo_set_font_size", c.setFontSize);
    look("cairo_text_extents", c.textExtents);
    look("cairo_show_text", c.showText);
    if (look.lacking().empty())
        return {c, {}, library};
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

void releaseCairoFonts()
{
    void* handle = loaded().handle;
    if (!handle)
        return;
    // fontconfig comes with cairo, so its symbols are found through cairo's handle.
    using Release = void (*)();
    if (const auto reset = reinterpret_cast<Release>(::dlsym(handle, "cairo_debug_reset_static_data")))
        reset();
    if (const auto fini = reinterpret_cast<Release>(::dlsym(handle, "FcFini")))
        fini();
}

// No exception may unwind through cairo's C frames: running out of memory is a write error.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace irrgarten
