#include "tools/assets/painting.h"

#include <algorithm>
#include <cmath>

namespace tools::assets {
namespace {

constexpr int kGrid = 4;  // supersampling points per pixel side

// The pixel range [first, last) covering [lo, hi], clipped to 0..size.
void pixelRange(double lo, double hi, int size, int& first, int& last) {
    first = std::clamp(int(std::floor(lo)), 0, size);
    last = std::clamp(int(std::ceil(hi)), 0, size);
}

}  // namespace

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scale(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Painting::Painting(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

void Painting::apply(const std::function<Colour(double, double, Colour)>& change) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) at(x, y) = change(x + 0.5, y + 0.5, at(x, y));
    }
}

void Painting::fillRegion(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
                          const std::function<Colour(double, double)>& colour, double alpha) {
    int xa, xb, ya, yb;
    pixelRange(x0, x1, width_, xa, xb);
    pixelRange(y0, y1, height_, ya, yb);
    for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) {
            int hits = 0;
            for (int j = 0; j < kGrid; ++j) {
                for (int i = 0; i < kGrid; ++i) hits += inside(x + (i + 0.5) / kGrid, y + (j + 0.5) / kGrid);
            }
            if (!hits) continue;
            const double a = alpha * hits / (kGrid * kGrid);
            at(x, y) = mix(at(x, y), colour(x + 0.5, y + 0.5), a);
        }
    }
}

void Painting::fillRegion(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
                          Colour colour, double alpha) {
    fillRegion(
        x0, y0, x1, y1, inside, [colour](double, double) { return colour; }, alpha);
}

void Painting::fillCircle(double cx, double cy, double radius, Colour colour, double alpha) {
    int xa, xb, ya, yb;
    pixelRange(cx - radius - 1, cx + radius + 1, width_, xa, xb);
    pixelRange(cy - radius - 1, cy + radius + 1, height_, ya, yb);
    for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double coverage = std::clamp(radius - d + 0.5, 0.0, 1.0);
            if (coverage > 0) at(x, y) = mix(at(x, y), colour, coverage * alpha);
        }
    }
}

void Painting::fillPolygon(const std::vector<Point>& points, Colour colour, double alpha) {
    if (points.size() < 3) return;
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    auto inside = [&points](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    fillRegion(x0, y0, x1, y1, inside, colour, alpha);
}

void Painting::glow(double cx, double cy, double radius, Colour colour, double strength, double stretchX) {
    int xa, xb, ya, yb;
    pixelRange(cx - 3 * radius * stretchX, cx + 3 * radius * stretchX, width_, xa, xb);
    pixelRange(cy - 3 * radius, cy + 3 * radius, height_, ya, yb);
    for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) {
            const double dx = (x + 0.5 - cx) / stretchX;
            const double dy = y + 0.5 - cy;
            const double k = strength * std::exp(-(dx * dx + dy * dy) / (radius * radius));
            Colour& p = at(x, y);
            p = {p.r + colour.r * k, p.g + colour.g * k, p.b + colour.b * k};
        }
    }
}

media::image::RgbImage Painting::toImage(int floor) const {
    media::image::RgbImage image;
    image.width = width_;
    image.height = height_;
    image.rgb.reserve(pixels_.size() * 3);
    for (const Colour& c : pixels_) {
        for (double v : {c.r, c.g, c.b}) {
            image.rgb.push_back(uint8_t(std::clamp<long>(std::lround(v), floor, 255)));
        }
    }
    return image;
}

}  // namespace tools::assets
