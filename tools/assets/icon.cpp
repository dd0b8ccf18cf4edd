#include "tools/assets/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools::assets {
namespace {

// Decodes sRGB, because averaging encoded values would come out too dark: half black and half
// white gives 0.5 in linear light, which toSrgb turns into 188, not 128.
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
            // How far the point lies outside the inner band along this axis, 0 within it; only
            // where both distances are positive can the circle test fail. At size 16 and radius 2,
            // pixel (0, 0) has 6 of 16 points inside, an alpha of 96.
            const double dx = std::max({radius - px, px - (size - radius), 0.0});
            const double dy = std::max({radius - py, py - (size - radius), 0.0});
            inside += dx * dx + dy * dy <= radius * radius;
        }
    }
    return inside / 16.0;
}

// Where a point (in icon pixels) lies on the card's sheet of `side` pixels.
enum class OnSheet { Outside, Edge, Fold, Paper };

OnSheet onSheet(double x, double y, double side) {
    const double left = kCardSheet.left * side, top = kCardSheet.top * side;
    const double right = kCardSheet.right * side, bottom = kCardSheet.bottom * side;
    const double fold = kCardSheet.fold * side, edge = std::max(1.0, side / 64);
    // Past the fold's diagonal, from (right - fold, top) to (right, top + fold), the corner is gone.
    const auto beyondFold = [&](double px, double py) { return (px - (right - fold)) - (py - top) > 0; };
    const auto inside = [&](double px, double py) {
        return px >= left && px < right && py >= top && py < bottom && !beyondFold(px, py);
    };
    if (!inside(x, y)) return OnSheet::Outside;
    // The edge: points within `edge` of the outline, the fold's diagonal included.
    const double d = edge / std::sqrt(2.0);
    if (!inside(x - edge, y) || !inside(x + edge, y) || !inside(x, y - edge) || !inside(x, y + edge) ||
        !inside(x + d, y - d))
        return OnSheet::Edge;
    // The flap: the corner's square below the diagonal, edged where it meets the paper.
    const bool inFlap = x >= right - fold && y < top + fold;
    if (!inFlap) {
        const bool nearFlap =
            (x >= right - fold - edge && y < top + fold) || (x >= right - fold && y < top + fold + edge);
        return nearFlap ? OnSheet::Edge : OnSheet::Paper;
    }
    return OnSheet::Fold;
}

constexpr uint32_t kPaper = 0xF6F3EC, kFold = 0xD9D2C4, kEdge = 0x6E665A;  // 0xBBGGRR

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

RgbaImage makeCardIcon(const media::image::RgbImage& picture, const IconCrop& crop, int size) {
    const int pictureSide = std::max(1, size / 2);
    const RgbaImage inset = makeIcon(picture, crop, pictureSide);
    if (inset.pixels.empty() || size <= 0) return {};
    const int insetLeft = (size - pictureSide) / 2;
    const double foldBottom = (kCardSheet.top + kCardSheet.fold) * size;
    const int insetTop = int(std::lround(foldBottom + (kCardSheet.bottom * size - foldBottom - pictureSide) / 2));

    RgbaImage icon{size, size, std::vector<uint32_t>(size_t(size) * size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The sheet's colours over the pixel's grid of points, and how many of them it covers.
            int covered = 0;
            double sum[3] = {0, 0, 0};
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const OnSheet where = onSheet(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, size);
                    if (where == OnSheet::Outside) continue;
                    const uint32_t colour = where == OnSheet::Edge ? kEdge : where == OnSheet::Fold ? kFold : kPaper;
                    for (int c = 0; c < 3; ++c) sum[c] += (colour >> (8 * c)) & 0xFF;
                    ++covered;
                }
            }
            if (covered == 0) continue;
            double rgb[3];
            for (int c = 0; c < 3; ++c) rgb[c] = sum[c] / covered;
            // The picture, on the paper, laid over it by its own alpha.
            const int ix = x - insetLeft, iy = y - insetTop;
            if (ix >= 0 && ix < pictureSide && iy >= 0 && iy < pictureSide) {
                const uint32_t p = inset.pixels[size_t(iy) * pictureSide + ix];
                const double a = (p >> 24) / 255.0;
                for (int c = 0; c < 3; ++c) rgb[c] = rgb[c] * (1 - a) + ((p >> (8 * c)) & 0xFF) * a;
            }
            const auto alpha = uint32_t(std::lround(covered * 255 / 16.0));
            uint32_t pixel = alpha << 24;
            for (int c = 0; c < 3; ++c) pixel |= uint32_t(std::lround(rgb[c])) << (8 * c);
            icon.pixels[size_t(y) * size + x] = pixel;
        }
    }
    return icon;
}

}  // namespace tools::assets
