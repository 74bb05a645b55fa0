// A libcairo.so.2 as cairo 1.15 was to the picture code: it can make an SVG surface but not set
// its unit (cairo_svg_surface_set_document_unit came with 1.16). Only its names matter: the
// loader finds it first and then finds a function missing.
extern "C" void cairo_svg_surface_create_for_stream() {}
