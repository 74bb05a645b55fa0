/*
 * Measures how far apart two display colours look, for normal and simulated colour-deficient
 * vision. Both measures start from the same linearised components: the colour difference runs them
 * through simulation, XYZ and Lab, while the contrast ratio weighs them directly and ignores the
 * vision. Nothing is kept between calls.
 */
#include "ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace irrgarten {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, for linear RGB.
constexpr Matrix kProtan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double linear(std::uint8_t value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> linearRgb(Rgb colour) { return {linear(colour.r), linear(colour.g), linear(colour.b)}; }

std::array<double, 3> simulated(const std::array<double, 3>& rgb, Vision vision)
{
    const Matrix* m = vision == Vision::Protan ? &kProtan : vision == Vision::Deutan ? &kDeutan
                    : vision == Vision::Tritan ? &kTritan : nullptr;
    // Normal vision has no matrix, so its components pass through unchanged.
    if (!m)
        return rgb;
    std::array<double, 3> out{};
    // The matrices can leave 0 to 1: pure green under Protan gives red 1.052583, clipped to 1.
    // Each row sums to about 1, so greys stay grey.
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::clamp((*m)[i][0] * rgb[0] + (*m)[i][1] * rgb[1] + (*m)[i][2] * rgb[2], 0.0, 1.0);
    return out;
}

double labF(double t)
{
    constexpr double delta = 6.0 / 29.0;
    // Both branches give 6/29 at the threshold, so there is no jump; at 0 the line gives 4/29,
    // which makes black's lightness 116 * 4/29 - 16 = 0.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

} // namespace

Lab seenAs(Rgb colour, Vision vision)
{
    const auto [r, g, b] = simulated(linearRgb(colour), vision);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    // The divisors are the XYZ row sums, so white gives 1 three times: l is 100, a and b about 0.
    const double fx = labF(x / 0.95047), fy = labF(y), fz = labF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE76(Rgb first, Rgb second, Vision vision)
{
    const Lab p = seenAs(first, vision);
    const Lab q = seenAs(second, vision);
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

double contrastRatio(Rgb first, Rgb second)
{
    const auto luminance = [](Rgb c) {
        const auto [r, g, b] = linearRgb(c);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const double a = luminance(first);
    const double b = luminance(second);
    // Larger over smaller makes the argument order irrelevant; black and white give 1.05 / 0.05 =
    // 21, and the offset keeps the divisor above zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace irrgarten
