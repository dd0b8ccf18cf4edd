// A picture being painted procedurally: floating-point RGB with anti-aliased shapes, gradients
// and soft glows (the asset tools' own, apart from the runtime's 8-bit raster canvases).
#pragma once

#include <functional>
#include <vector>

#include "media/image/picture.h"

namespace tools::assets {

// A colour with channels in 0..255 (values outside are clamped only when the painting is read out).
struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, double t);  // a at t = 0, b at t = 1
Colour scale(Colour c, double k);

struct Point {
    double x = 0, y = 0;
};

class Painting {
public:
    Painting(int width, int height, Colour fill);

    int width() const { return width_; }
    int height() const { return height_; }

    // Replaces every pixel by `change(x + 0.5, y + 0.5, its colour)`.
    void apply(const std::function<Colour(double, double, Colour)>& change);

    // Blends a region in over the painting: each pixel of the box (x0, y0)-(x1, y1) is sampled on a 4 x 4
    // grid, covered by the fraction of points where `inside` holds, and takes `colour` (evaluated at
    // the pixel centre) by that coverage times `alpha`. The box is clipped to the painting.
    void fillRegion(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
                    const std::function<Colour(double, double)>& colour, double alpha = 1.0);
    void fillRegion(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
                    Colour colour, double alpha = 1.0);

    // A disc with exact-width anti-aliased edges.
    void fillCircle(double cx, double cy, double radius, Colour colour, double alpha = 1.0);

    // A polygon filled by the even-odd rule.
    void fillPolygon(const std::vector<Point>& points, Colour colour, double alpha = 1.0);

    // Adds light: colour * strength * exp(-(d / radius)^2) out to three radii, with d measured after
    // stretching x by 1 / stretchX (an elongated glow for star rays).
    void glow(double cx, double cy, double radius, Colour colour, double strength, double stretchX = 1.0);

    // Reads the painting out as 8-bit RGB, rounding and clamping, with no channel below `floor`.
    media::image::RgbImage toImage(int floor) const;

private:
    Colour& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

}  // namespace tools::assets
