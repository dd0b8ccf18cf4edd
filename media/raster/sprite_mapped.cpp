#include <algorithm>
#include <array>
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

// (u, v) of drawMapped's per-pixel formula for the pixel centre `centreX` (column + 0.5) of a
// row with the given dy terms.
struct Position {
    double u, v;
};
inline Position positionOf(const Mapping& m, double centreX, double dySine, double dyCosine) {
    const double dx = centreX - m.centreX;
    return {(dx * m.cosine + dySine) + m.halfWidth, (dyCosine - dx * m.sine) + m.halfHeight};
}

bool isCovered(const Mapping& m, int64_t column, double dySine, double dyCosine) {
    const Position p = positionOf(m, static_cast<double>(column) + 0.5, dySine, dyCosine);
    return p.u >= 0.0 && p.u < m.width && p.v >= 0.0 && p.v < m.height;
}

// Columns mapped per batch: the sprite index of each goes into a small buffer on the stack.
constexpr int kBatch = 64;

// 0, 1, 2 ... as doubles, so the mapping loop needs no integer-to-double conversion.
constexpr auto kBatchOffsets = [] {
    std::array<double, kBatch> offsets{};
    for (int i = 0; i < kBatch; ++i) offsets[i] = i;
    return offsets;
}();

// Sprite pixel indices of `count` covered columns from `first` on: a loop without branches,
// so the compiler turns it into vector code.
template <bool kScaled>
__attribute__((target_clones("avx2", "default"))) void mapColumns(const Mapping& m, int64_t first, int count, double dySine, double dyCosine,
                int32_t spriteWidth, int32_t spriteHeight, int32_t* indices) {
    // Column and centre are far below 2^53, so first + 0.5 + i is exact.
    const double firstCentre = static_cast<double>(first) + 0.5;
    for (int i = 0; i < count; ++i) {
        const auto [u, v] = positionOf(m, firstCentre + kBatchOffsets[i], dySine, dyCosine);
        int32_t tx = 0, ty = 0;
        if constexpr (kScaled) {
            tx = texelAt(u * m.spriteWidth / m.width, spriteWidth);
            ty = texelAt(v * m.spriteHeight / m.height, spriteHeight);
        } else {
            // At the sprite's own size u * w / w picks the same texel as u: both cross a whole
            // number at the same u, since the product and quotient round monotonically and a
            // whole quotient is exact.
            tx = texelAt(u, spriteWidth);
            ty = texelAt(v, spriteHeight);
        }
        indices[i] = ty * spriteWidth + tx;
    }
}

template <bool kBlended, bool kScaled>
void drawRows(Canvas frame, ConstCanvas sprite, const Mapping& m, uint32_t intensity) {
    // Rounding in the span bounds grows with the magnitudes involved; two pixels cover it for
    // any sensible placement, the relative term for absurd ones.
    const double margin = 2.0 + (std::abs(m.centreX) + std::abs(m.centreY) + m.width + m.height) * 1e-12;
    const Span rows = wholeRange(m.centreY - m.reachY - 0.5, m.centreY + m.reachY - 0.5, margin, frame.height);
    const auto spriteWidth = static_cast<int32_t>(sprite.width);
    const auto spriteHeight = static_cast<int32_t>(sprite.height);
    int32_t indices[kBatch];
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        const double dy = (static_cast<double>(row) + 0.5) - m.centreY;
        const double dySine = dy * m.sine;
        const double dyCosine = dy * m.cosine;
        // u and v are monotonic along a row (every step of the formula rounds monotonically), so
        // the covered columns form one run: trim the estimate to it with the exact test, and
        // the pixels inside need no test of their own.
        Span run = rowColumns(m, dy, margin, frame.width);
        while (!run.empty() && !isCovered(m, run.begin, dySine, dyCosine)) ++run.begin;
        while (!run.empty() && !isCovered(m, run.end - 1, dySine, dyCosine)) --run.end;
        Pixel* out = frame.pixels + row * frame.width;
        for (int64_t first = run.begin; first < run.end; first += kBatch) {
            const int count = static_cast<int>(std::min<int64_t>(kBatch, run.end - first));
            mapColumns<kScaled>(m, first, count, dySine, dyCosine, spriteWidth, spriteHeight, indices);
            for (int i = 0; i < count; ++i) paintSpritePixel<kBlended>(out[first + i], sprite.pixels[indices[i]], intensity);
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
