#include "app/tools/crt_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace video {

namespace {

double fract(double v) {
    return v - std::floor(v);
}

// The texture unit's bilinear sample with clamp-to-edge: texel centres at half-integers, the four
// neighbours clamped to the picture, the 8-bit channels mixed as values in 0..1.
CrtColour sampleBilinear(const gfx::RgbaPicture& picture, double u, double v) {
    const double gx = u * picture.width - 0.5;
    const double gy = v * picture.height - 0.5;
    const double fx = std::floor(gx);
    const double fy = std::floor(gy);
    const double ax = gx - fx;
    const double ay = gy - fy;
    auto clampTo = [](double value, int size) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(size - 1)));
    };
    const int x0 = clampTo(fx, picture.width);
    const int x1 = clampTo(fx + 1.0, picture.width);
    const int y0 = clampTo(fy, picture.height);
    const int y1 = clampTo(fy + 1.0, picture.height);
    auto texel = [&](int x, int y) {
        return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
    };
    const std::uint32_t p00 = texel(x0, y0), p10 = texel(x1, y0);
    const std::uint32_t p01 = texel(x0, y1), p11 = texel(x1, y1);
    auto mix = [&](int shift) {
        auto channel = [shift](std::uint32_t p) { return ((p >> shift) & 0xFFu) / 255.0; };
        const double top = channel(p00) + (channel(p10) - channel(p00)) * ax;
        const double bottom = channel(p01) + (channel(p11) - channel(p01)) * ax;
        return top + (bottom - top) * ay;
    };
    return {mix(16), mix(8), mix(0)};
}

}  // namespace

CrtColour crtReference(const gfx::RgbaPicture& picture, int x, int y, int ow, int oh,
                       const CrtConstants& c) {
    const double w = picture.width;
    const double h = picture.height;
    const double tx = (x + 0.5) / ow;
    const double ty = (y + 0.5) / oh;

    // Curvature. The GPU forms 1.3333 x CURVE as a single-precision product.
    const double curveX = static_cast<float>(1.3333f * c.curve);
    const double curveY = c.curve;
    double qx = tx * 2.0 - 1.0;
    double qy = ty * 2.0 - 1.0;
    const double a = qx * qx;
    const double b = qy * qy;
    qx *= 1.0 + curveX * b;
    qy *= 1.0 + curveY * a;
    const double ux = std::clamp(qx * 0.5 + 0.5, 0.0, 1.0);
    const double uy = std::clamp(qy * 0.5 + 0.5, 0.0, 1.0);

    // Sharpened sample position, blurred back a little across the row.
    const double px = ux * w;
    const double py = uy * h;
    const double ix = std::floor(px) + 0.5;
    const double iy = std::floor(py) + 0.5;
    const double fx = px - ix;
    const double fy = py - iy;
    double sx = (ix + 4.0 * fx * fx * fx) / w;
    const double sy = (iy + 4.0 * fy * fy * fy) / h;
    sx += (ux - sx) * c.blurScaleX;

    const double Y = fy * fy;
    const double YY = Y * Y;
    // The mask tests the fraction of a whole number, so it dims every pixel alike; kept as the
    // program has it.
    const double m = fract(std::floor(tx * ow * -0.4999)) < 0.5 ? 1.0 - c.maskDark : 1.0;

    CrtColour colour = sampleBilinear(picture, sx, sy);
    const double wA = c.brightBoost - c.lowLumScan * (Y - 2.05 * YY);
    const double wB = 1.0 - c.hiLumScan * (YY - 2.8 * YY * Y);

    const double ex = std::min(ux, 1.0 - ux);
    const double ey = std::min(uy, 1.0 - uy);
    // On the edge column the GPU divides by zero and gets infinity: black.
    if (ex <= 0.0 || ey <= (c.corner * 0.0001) / ex) colour = {};

    const double k = (colour.r + colour.g + colour.b) * 0.3333 * c.maskFade;
    const double weight = wA * m + (wB - wA * m) * k;
    return {std::clamp(colour.r * weight, 0.0, 1.0), std::clamp(colour.g * weight, 0.0, 1.0),
            std::clamp(colour.b * weight, 0.0, 1.0)};
}

}  // namespace video
