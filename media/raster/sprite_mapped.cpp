#include <algorithm>
#include <cmath>

#include "media/raster/clip.h"
#include "media/raster/paint_run.h"
#include "media/raster/texel.h"
#include "media/raster/sprite_paths.h"
#include "media/raster/visible_box.h"

namespace media::raster::detail {
namespace {

// Below this a direction cosine is treated as zero when bounding a row's span: the bounding box
// is tight enough then, and dividing by it would only lose precision.
constexpr double kNegligibleCosine = 1e-3;

// The placement in the continuous coordinates of the per-pixel formula (see drawMapped), and the
// window of the rectangle that can change the frame: the u, v ranges of the texels in the box.
struct Mapping {
    double centreX, centreY, halfWidth, halfHeight, width, height, cosine, sine;
    double spriteWidth, spriteHeight;
    TexelBox box;
    // The window's u and v ranges, less halfWidth and halfHeight (about: the exact test settles).
    double uLow, uHigh, vLow, vHigh;
    // The window's centre relative to the rectangle's, in frame coordinates, and the half
    // extents of its turned bounding box.
    double windowX, windowY, reachX, reachY;
    // 1 / cos and -1 / sin, for estimating row runs by multiplication; 0 when negligible.
    double inverseCosine, inverseMinusSine;
};

Mapping mappingFor(ConstCanvas sprite, const Placement& where, TexelBox box) {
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
    m.box = box;
    // Texel k is sampled for u * spriteWidth / width in (k, k + 1] (k = 0 from 0 on).
    const double uScale = m.width / m.spriteWidth, vScale = m.height / m.spriteHeight;
    m.uLow = static_cast<double>(box.left) * uScale - m.halfWidth;
    m.uHigh = static_cast<double>(box.right) * uScale - m.halfWidth;
    m.vLow = static_cast<double>(box.top) * vScale - m.halfHeight;
    m.vHigh = static_cast<double>(box.bottom) * vScale - m.halfHeight;
    const double uMiddle = (m.uLow + m.uHigh) / 2.0, vMiddle = (m.vLow + m.vHigh) / 2.0;
    const double uHalf = (m.uHigh - m.uLow) / 2.0, vHalf = (m.vHigh - m.vLow) / 2.0;
    // The inverse of the formula's turn: dx = u' cos - v' sin, dy = u' sin + v' cos.
    m.windowX = uMiddle * m.cosine - vMiddle * m.sine;
    m.windowY = uMiddle * m.sine + vMiddle * m.cosine;
    m.reachX = uHalf * std::abs(m.cosine) + vHalf * std::abs(m.sine);
    m.reachY = uHalf * std::abs(m.sine) + vHalf * std::abs(m.cosine);
    m.inverseCosine = std::abs(m.cosine) < kNegligibleCosine ? 0.0 : 1.0 / m.cosine;
    m.inverseMinusSine = std::abs(m.sine) < kNegligibleCosine ? 0.0 : -1.0 / m.sine;
    return m;
}

// A whole number in [0, limit] near t (NaN gives 0); clamping in double keeps the conversion
// defined for any t.
int64_t clampedWhole(double t, int64_t limit) {
    return static_cast<int64_t>(std::clamp(std::isnan(t) ? 0.0 : t, 0.0, static_cast<double>(limit)));
}

// Narrows [lo, hi] to about the offsets d with d / inverse + offset in [low, high]; an inverse
// of 0 leaves them.
void narrow(double& lo, double& hi, double inverse, double offset, double low, double high) {
    if (inverse == 0.0) return;
    double a = (low - offset) * inverse;
    double b = (high - offset) * inverse;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Sprites whose bounding box has at most this half-width times half-height are prefetched.
constexpr double kPrefetchArea = 64.0 * 64.0;

// One frame row: its dy terms of the per-pixel formula.
struct Row {
    double dy, dySine, dyCosine;
};

// The exact test of drawMapped's formula for one column: covered, and sampling a texel in the
// box (the sampling as paintRun does it).
template <bool kScaled>
bool isPainted(const Mapping& m, const Row& row, int64_t column) {
    const double dx = (static_cast<double>(column) + 0.5) - m.centreX;
    const double u = (dx * m.cosine + row.dySine) + m.halfWidth;
    const double v = (row.dyCosine - dx * m.sine) + m.halfHeight;
    if (!(u >= 0.0 && u < m.width && v >= 0.0 && v < m.height)) return false;
    const auto across = static_cast<int32_t>(m.spriteWidth), down = static_cast<int32_t>(m.spriteHeight);
    const int32_t tx = kScaled ? texelAt(u * m.spriteWidth / m.width, across) : texelAt(u, across);
    const int32_t ty = kScaled ? texelAt(v * m.spriteHeight / m.height, down) : texelAt(v, down);
    return tx >= m.box.left && tx < m.box.right && ty >= m.box.top && ty < m.box.bottom;
}

// The painted columns of a row. u and v are monotonic along a row (every step of the formula
// rounds monotonically), and so are the texels sampled, so they form one run. The run's ends are
// estimated from the window's two pairs of edges, which is off by rounding only, and then
// settled with the exact test: a step or two at each end instead of a walk from a widened superset.
template <bool kScaled>
Span paintedRun(const Mapping& m, const Row& row, double slack, int64_t frameWidth) {
    double lo = m.windowX - m.reachX;
    double hi = m.windowX + m.reachX;
    narrow(lo, hi, m.inverseCosine, row.dySine, m.uLow, m.uHigh);
    narrow(lo, hi, m.inverseMinusSine, row.dyCosine, m.vLow, m.vHigh);
    if (!(lo <= hi + 2.0 * slack)) return {};
    const auto painted = [&](int64_t column) { return isPainted<kScaled>(m, row, column); };
    // Estimated first and one-past-last column: centres c + 0.5 with dx in [lo, hi].
    int64_t begin = clampedWhole(std::ceil(m.centreX + lo - 0.5), frameWidth);
    const int64_t endEstimate = clampedWhole(std::floor(m.centreX + hi - 0.5) + 1.0, frameWidth);
    const int64_t searchEnd = clampedWhole(std::floor(m.centreX + hi - 0.5 + slack) + 2.0, frameWidth);
    if (begin < frameWidth && painted(begin)) {
        while (begin > 0 && painted(begin - 1)) --begin;
    } else if (begin > 0 && painted(begin - 1)) {
        // Rounding put the estimate just past a run's first column.
        --begin;
        while (begin > 0 && painted(begin - 1)) --begin;
    } else {
        do ++begin;
        while (begin < searchEnd && !painted(begin));
        if (begin >= searchEnd) return {};
    }
    int64_t end = std::max(endEstimate, begin + 1);
    if (painted(end - 1)) {
        while (end < frameWidth && painted(end)) ++end;
    } else {
        while (!painted(end - 1)) --end;  // stops at begin, which is painted
    }
    return {begin, end};
}

template <bool kBlended, bool kScaled>
void drawRows(Canvas frame, ConstCanvas sprite, const Mapping& m, uint32_t intensity) {
    // Rounding in the run estimates grows with the magnitudes involved; the slack covers it.
    const double slack = 1.0 + (std::abs(m.centreX) + std::abs(m.centreY) + m.width + m.height) * 1e-12;
    const double windowY = m.centreY + m.windowY;
    const int64_t firstRow = clampedWhole(std::floor(windowY - m.reachY - 0.5 - slack), frame.height);
    const int64_t endRow = clampedWhole(std::ceil(windowY + m.reachY - 0.5 + slack) + 1.0, frame.height);
    RowMapping r{};
    r.centreX = m.centreX;
    r.halfWidth = m.halfWidth;
    r.halfHeight = m.halfHeight;
    r.cosine = m.cosine;
    r.sine = m.sine;
    r.spriteWidth = m.spriteWidth;
    r.width = m.width;
    r.spriteHeight = m.spriteHeight;
    r.height = m.height;
    r.texelsAcross = static_cast<int32_t>(sprite.width);
    r.texelsDown = static_cast<int32_t>(sprite.height);
    // A small sprite lands on frame rows that are seldom in the nearer caches: ask for all of
    // its box at once, so the misses overlap instead of stalling the pixel loop one by one.
    if (m.reachX * m.reachY < kPrefetchArea) {
        const double windowX = m.centreX + m.windowX;
        const int64_t left = clampedWhole(windowX - m.reachX - 1.0, frame.width);
        const int64_t right = clampedWhole(windowX + m.reachX + 1.0, frame.width);
        for (int64_t y = firstRow; y < endRow; ++y) {
            const Pixel* line = frame.pixels + y * frame.width;
            for (int64_t x = left; x < right; x += 16) __builtin_prefetch(line + x, 1);
            __builtin_prefetch(line + right - 1, 1);
        }
    }
    for (int64_t y = firstRow; y < endRow; ++y) {
        Row row{};
        row.dy = (static_cast<double>(y) + 0.5) - m.centreY;
        row.dySine = row.dy * m.sine;
        row.dyCosine = row.dy * m.cosine;
        const Span run = paintedRun<kScaled>(m, row, slack, frame.width);
        if (run.empty()) continue;
        r.firstCentre = static_cast<double>(run.begin) + 0.5;
        r.dySine = row.dySine;
        r.dyCosine = row.dyCosine;
        paintRun<kBlended, kScaled>(frame.pixels + y * frame.width + run.begin, sprite.pixels, r,
                                    static_cast<int32_t>(run.end - run.begin), intensity);
    }
}

}  // namespace

void drawMapped(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended, uint32_t intensity) {
    // (w + h) / 2 bounds the turned rectangle's reach from its centre in any direction; the
    // margin is far above the rounding of these sums.
    const double reach = (static_cast<double>(where.width) + static_cast<double>(where.height)) / 2.0 * (1.0 + 1e-9) + 1.0;
    const double centreX = static_cast<double>(where.x) + static_cast<double>(where.width) / 2.0;
    const double centreY = static_cast<double>(where.y) + static_cast<double>(where.height) / 2.0;
    if (centreX + reach < 0.0 || centreY + reach < 0.0 || centreX - reach > static_cast<double>(frame.width) ||
        centreY - reach > static_cast<double>(frame.height)) {
        return;
    }
    // A blended draw leaves the frame as it is wherever the texel's alpha is 0.
    const TexelBox box = blended ? visibleBox(sprite) : wholeBox(sprite);
    if (box.empty()) return;
    const Mapping m = mappingFor(sprite, where, box);
    const bool scaled = where.width != sprite.width || where.height != sprite.height;
    if (blended) {
        scaled ? drawRows<true, true>(frame, sprite, m, intensity) : drawRows<true, false>(frame, sprite, m, intensity);
    } else {
        scaled ? drawRows<false, true>(frame, sprite, m, intensity)
               : drawRows<false, false>(frame, sprite, m, intensity);
    }
}

}  // namespace media::raster::detail
