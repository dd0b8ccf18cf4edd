#include <algorithm>
#include <cmath>

#include "media/raster/clip.h"
#include "media/raster/pixel.h"
#include "media/raster/sprite_paths.h"
#include "media/raster/texel.h"

namespace media::raster::detail {
namespace {

// Below this a direction cosine is treated as zero when bounding a row's span: the bounding box
// is tight enough then, and dividing by it would only lose precision.
constexpr double kNegligibleCosine = 1e-3;

// The placement in the continuous coordinates of the per-pixel formula (see drawMapped).
struct Mapping {
    double centreX, centreY, halfWidth, halfHeight, width, height, cosine, sine;
    double spriteWidth, spriteHeight;
    // Half extents of the turned rectangle's bounding box.
    double reachX, reachY;
};

Mapping mappingFor(ConstCanvas sprite, const Placement& where) {
    Mapping m{};
    m.width = static_cast<double>(where.width);
    m.height = static_cast<double>(where.height);
    m.halfWidth = m.width / 2.0;
    m.halfHeight = m.height / 2.0;
    m.centreX = static_cast<double>(where.x) + m.halfWidth;
    m.centreY = static_cast<double>(where.y) + m.halfHeight;
    m.cosine = std::cos(static_cast<double>(where.angle));
    m.sine = std::sin(static_cast<double>(where.angle));
    m.spriteWidth = static_cast<double>(sprite.width);
    m.spriteHeight = static_cast<double>(sprite.height);
    m.reachX = m.halfWidth * std::abs(m.cosine) + m.halfHeight * std::abs(m.sine);
    m.reachY = m.halfWidth * std::abs(m.sine) + m.halfHeight * std::abs(m.cosine);
    return m;
}

// [lo, hi) of whole numbers, widened by `margin` beyond [from, to] and clamped into [0, limit];
// empty when either bound is NaN. Clamping in double first keeps the conversion defined.
Span wholeRange(double from, double to, double margin, int64_t limit) {
    const double lo = std::floor(from - margin);
    const double hi = std::ceil(to + margin) + 1.0;
    if (!(lo < hi)) return {};
    const double top = static_cast<double>(limit);
    return {static_cast<int64_t>(std::clamp(lo, 0.0, top)), static_cast<int64_t>(std::clamp(hi, 0.0, top))};
}

// Narrows [lo, hi] to the offsets d with coefficient * d + offset in [-half, half].
void narrow(double& lo, double& hi, double coefficient, double offset, double half) {
    if (std::abs(coefficient) < kNegligibleCosine) return;
    double a = (-half - offset) / coefficient;
    double b = (half - offset) / coefficient;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Columns of row `row` that may hold covered pixels: a slightly widened superset, found from the
// two pairs of edges; the exact per-pixel test decides.
Span rowColumns(const Mapping& m, double dy, double margin, int64_t frameWidth) {
    double lo = -m.reachX;
    double hi = m.reachX;
    narrow(lo, hi, m.cosine, dy * m.sine, m.halfWidth);
    narrow(lo, hi, -m.sine, dy * m.cosine, m.halfHeight);
    if (!(lo <= hi)) return {};
    return wholeRange(m.centreX + lo - 0.5, m.centreX + hi - 0.5, margin, frameWidth);
}

template <bool kBlended, bool kScaled>
void drawRows(Canvas frame, ConstCanvas sprite, const Mapping& m, uint32_t intensity) {
    // Rounding in the span bounds grows with the magnitudes involved; two pixels cover it for
    // any sensible placement, the relative term for absurd ones.
    const double margin = 2.0 + (std::abs(m.centreX) + std::abs(m.centreY) + m.width + m.height) * 1e-12;
    const Span rows = wholeRange(m.centreY - m.reachY - 0.5, m.centreY + m.reachY - 0.5, margin, frame.height);
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        const double dy = (static_cast<double>(row) + 0.5) - m.centreY;
        const Span columns = rowColumns(m, dy, margin, frame.width);
        const double dySine = dy * m.sine;
        const double dyCosine = dy * m.cosine;
        Pixel* out = frame.pixels + row * frame.width;
        for (int64_t column = columns.begin; column < columns.end; ++column) {
            const double dx = (static_cast<double>(column) + 0.5) - m.centreX;
            const double u = (dx * m.cosine + dySine) + m.halfWidth;
            const double v = (dyCosine - dx * m.sine) + m.halfHeight;
            if (!(u >= 0.0 && u < m.width && v >= 0.0 && v < m.height)) continue;
            int64_t tx = 0, ty = 0;
            if constexpr (kScaled) {
                tx = texelAt(u * m.spriteWidth / m.width, sprite.width);
                ty = texelAt(v * m.spriteHeight / m.height, sprite.height);
            } else {
                // At the sprite's own size u * w / w picks the same texel as u: both cross a
                // whole number at the same u, since the product and quotient round monotonically
                // and a whole quotient is exact.
                tx = texelAt(u, sprite.width);
                ty = texelAt(v, sprite.height);
            }
            paintSpritePixel<kBlended>(out[column], sprite.pixels[ty * sprite.width + tx], intensity);
        }
    }
}

}  // namespace

void drawMapped(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended, uint32_t intensity) {
    const Mapping m = mappingFor(sprite, where);
    const bool scaled = where.width != sprite.width || where.height != sprite.height;
    if (blended) {
        scaled ? drawRows<true, true>(frame, sprite, m, intensity) : drawRows<true, false>(frame, sprite, m, intensity);
    } else {
        scaled ? drawRows<false, true>(frame, sprite, m, intensity)
               : drawRows<false, false>(frame, sprite, m, intensity);
    }
}

}  // namespace media::raster::detail
