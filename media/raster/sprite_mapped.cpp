#include <algorithm>
#include <cmath>

#include "media/raster/pixel_loops.h"
#include "media/raster/row_mapping.h"
#include "media/raster/sprite_paths.h"

namespace media::raster::detail {
namespace {

// Below this a direction cosine is treated as zero when bounding a row's span: the bounding box
// is tight enough then, and dividing by it would only lose precision.
constexpr double kNegligibleCosine = 1e-3;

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
    m.texelsAcross = static_cast<int32_t>(sprite.width);
    m.texelsDown = static_cast<int32_t>(sprite.height);
    return m;
}

Window windowOf(const Mapping& m, TexelBox box) {
    Window w{};
    // Texel k is sampled for u * spriteWidth / width in (k, k + 1] (k = 0 from 0 on).
    const double uScale = m.width / m.spriteWidth, vScale = m.height / m.spriteHeight;
    w.uLow = static_cast<double>(box.left) * uScale - m.halfWidth;
    w.uHigh = static_cast<double>(box.right) * uScale - m.halfWidth;
    w.vLow = static_cast<double>(box.top) * vScale - m.halfHeight;
    w.vHigh = static_cast<double>(box.bottom) * vScale - m.halfHeight;
    const double uMiddle = (w.uLow + w.uHigh) / 2.0, vMiddle = (w.vLow + w.vHigh) / 2.0;
    const double uHalf = (w.uHigh - w.uLow) / 2.0, vHalf = (w.vHigh - w.vLow) / 2.0;
    // The inverse of the formula's turn: dx = u' cos - v' sin, dy = u' sin + v' cos.
    w.windowX = uMiddle * m.cosine - vMiddle * m.sine;
    w.windowY = uMiddle * m.sine + vMiddle * m.cosine;
    w.reachX = uHalf * std::abs(m.cosine) + vHalf * std::abs(m.sine);
    w.reachY = uHalf * std::abs(m.sine) + vHalf * std::abs(m.cosine);
    w.inverseCosine = std::abs(m.cosine) < kNegligibleCosine ? 0.0 : 1.0 / m.cosine;
    w.inverseMinusSine = std::abs(m.sine) < kNegligibleCosine ? 0.0 : -1.0 / m.sine;
    return w;
}

// Sprites whose bounding box has at most this half-width times half-height are prefetched.
constexpr double kPrefetchArea = 64.0 * 64.0;

// A small sprite lands on frame rows that are seldom in the nearer caches: ask for all of its
// box at once, so that the misses overlap instead of stalling the pixel loops one by one.
void prefetchBox(Canvas frame, const Mapping& m, const Window& w) {
    if (w.reachX * w.reachY >= kPrefetchArea) return;
    const Span rows = rowsOf(m, w, slackOf(m), frame.height);
    const double windowX = m.centreX + w.windowX;
    const int64_t left = clampedWhole(windowX - w.reachX - 1.0, frame.width);
    const int64_t right = clampedWhole(windowX + w.reachX + 1.0, frame.width);
    for (int64_t y = rows.begin; y < rows.end; ++y) {
        const Pixel* line = frame.pixels + y * frame.width;
        for (int64_t x = left; x < right; x += 16) __builtin_prefetch(line + x, 1);
        __builtin_prefetch(line + right - 1, 1);
    }
}

}  // namespace

PixelBox drawMapped(Canvas frame, ConstCanvas sprite, TexelBox box, const Placement& where, bool blended,
                    uint32_t intensity) {
    // (w + h) / 2 bounds the turned rectangle's reach from its centre in any direction; the
    // margin is far above the rounding of these sums.
    const double reach =
        (static_cast<double>(where.width) + static_cast<double>(where.height)) / 2.0 * (1.0 + 1e-9) + 1.0;
    const double centreX = static_cast<double>(where.x) + static_cast<double>(where.width) / 2.0;
    const double centreY = static_cast<double>(where.y) + static_cast<double>(where.height) / 2.0;
    if (centreX + reach < 0.0 || centreY + reach < 0.0 || centreX - reach > static_cast<double>(frame.width) ||
        centreY - reach > static_cast<double>(frame.height)) {
        return {};
    }
    const Mapping m = mappingFor(sprite, where);
    const Window w = windowOf(m, box);
    prefetchBox(frame, m, w);
    const bool scaled = where.width != sprite.width || where.height != sprite.height;
    if (blended) {
        return scaled ? paintRows<true, true>(frame, sprite.pixels, m, w, intensity)
                      : paintRows<true, false>(frame, sprite.pixels, m, w, intensity);
    }
    return scaled ? paintRows<false, true>(frame, sprite.pixels, m, w, intensity)
                  : paintRows<false, false>(frame, sprite.pixels, m, w, intensity);
}

}  // namespace media::raster::detail
