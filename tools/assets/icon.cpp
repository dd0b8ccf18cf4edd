#include "tools/assets/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools::assets {
namespace {

double toLinear(uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t toSrgb(double linear) {
    const double l = std::clamp(linear, 0.0, 1.0);
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return uint8_t(std::lround(c * 255));
}

// The picture pixels each icon pixel's footprint covers along one axis, and by how much of each.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> footprints(double start, double side, int size) {
    const double step = side / size;
    std::vector<Span> spans(size);
    for (int i = 0; i < size; ++i) {
        // Both ends from the side itself, so the last footprint ends exactly at start + side.
        const double from = start + side * i / size;
        const double to = start + side * (i + 1) / size;
        Span& span = spans[i];
        span.first = int(std::floor(from));
        for (int p = span.first; p < to; ++p) {
            span.weights.push_back((std::min<double>(p + 1, to) - std::max<double>(p, from)) / step);
        }
    }
    return spans;
}

// Share of the pixel (x, y) inside a square of `size` whose corners are rounded by `radius`.
double cornerCoverage(int x, int y, int size, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4;
            const double py = y + (sy + 0.5) / 4;
            const double dx = std::max({radius - px, px - (size - radius), 0.0});
            const double dy = std::max({radius - py, py - (size - radius), 0.0});
            inside += dx * dx + dy * dy <= radius * radius;
        }
    }
    return inside / 16.0;
}

}  // namespace

RgbaImage makeIcon(const media::image::RgbImage& picture, const IconCrop& crop, int size) {
    if (size <= 0 || crop.side <= 0 || crop.left < 0 || crop.top < 0 || crop.left + crop.side > picture.width ||
        crop.top + crop.side > picture.height || picture.rgb.size() != size_t(picture.width) * picture.height * 3) {
        return {};
    }
    std::array<double, 256> linear;
    for (int v = 0; v < 256; ++v) linear[v] = toLinear(uint8_t(v));

    const std::vector<Span> columns = footprints(crop.left, crop.side, size);
    const std::vector<Span> rows = footprints(crop.top, crop.side, size);
    const double radius = size / 8.0;
    RgbaImage icon{size, size, std::vector<uint32_t>(size_t(size) * size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double sum[3] = {0, 0, 0};
            for (size_t j = 0; j < rows[y].weights.size(); ++j) {
                const int py = rows[y].first + int(j);
                for (size_t i = 0; i < columns[x].weights.size(); ++i) {
                    const int px = columns[x].first + int(i);
                    const double w = rows[y].weights[j] * columns[x].weights[i];
                    const uint8_t* rgb = &picture.rgb[(size_t(py) * picture.width + px) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += w * linear[rgb[c]];
                }
            }
            const auto alpha = uint32_t(std::lround(cornerCoverage(x, y, size, radius) * 255));
            icon.pixels[size_t(y) * size + x] =
                toSrgb(sum[0]) | toSrgb(sum[1]) << 8 | toSrgb(sum[2]) << 16 | alpha << 24;
        }
    }
    return icon;
}

}  // namespace tools::assets
