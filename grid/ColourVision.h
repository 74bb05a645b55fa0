#pragma once

#include "CellKind.h"

namespace irrgarten {

/// The kinds of colour vision the palettes are measured in: normal, and the Machado et al.
/// (2009) simulation at severity 1.0 of protanopia, deuteranopia and tritanopia.
enum class Vision { Normal, Protan, Deutan, Tritan };

/// A colour in CIELAB (D65 white).
struct Lab {
    double l;
    double a;
    double b;
};

/// The sRGB colour as a person with that vision sees it, in CIELAB: the sRGB values made
/// linear, the simulation's matrix applied to them (the result clipped to the gamut), then
/// XYZ and Lab.
Lab seenAs(Rgb colour, Vision vision);

/// The CIE 1976 colour difference of the two colours as seen with that vision.
double deltaE76(Rgb first, Rgb second, Vision vision = Vision::Normal);

/// The WCAG 2 contrast ratio of the two colours' relative luminances, 1 to 21.
double contrastRatio(Rgb first, Rgb second);

} // namespace irrgarten
