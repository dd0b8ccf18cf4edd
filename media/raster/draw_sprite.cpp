// Drawing a sprite into a frame: the visible box of a blended draw, the choice of path, and the
// two paths (sprite_paths.h): unturned at the sprite's own size, and mapped back through any scale
// and turn.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "media/raster/clip.h"
#include "media/raster/pixel.h"
#include "media/raster/pixel_loops.h"
#include "media/raster/raster.h"
#include "media/raster/row_mapping.h"
#include "media/raster/sprite_paths.h"

namespace media::raster::detail {

PixelBox drawUnturnedUnscaled(Canvas frame, ConstCanvas sprite, TexelBox box, int64_t x, int64_t y, bool blended,
                              uint32_t intensity) {
    // x + left and y + top cannot overflow: the caller's rectangle starts before the frame's end
    // or is clipped away below.
    if (x >= frame.width || y >= frame.height) return {};
    const Span columns = clipSpan(x + box.left, box.right - box.left, frame.width);
    const Span rows = clipSpan(y + box.top, box.bottom - box.top, frame.height);
    if (columns.empty() || rows.empty()) return {};
    const int64_t count = columns.end - columns.begin;
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        Pixel* out = frame.pixels + row * frame.width + columns.begin;
        const Pixel* in = sprite.pixels + (row - y) * sprite.width + (columns.begin - x);
        blended ? paintSpan<true>(out, in, count, intensity) : paintSpan<false>(out, in, count, intensity);
    }
    return {columns.begin, rows.begin, columns.end, rows.end};
}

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

// The window's diagonals: texel positions s = u * spriteWidth / width and t = v * spriteHeight /
// height that sample texel (x, y) lie in [x, x + 1] and [y, y + 1], so s + t in [x + y, x + y + 2]
// and s - t in [x - y - 1, x - y + 1]. Along a row both are linear in dx; where the box's own
// corners bound them as tightly, they are left out (their inverses 0).
void diagonalsOf(const Mapping& m, TexelBox box, Window& w) {
    // In 64 bits: a sprite's width and height may add up to more than 2^31.
    const int64_t left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    const int64_t sumLow = std::max<int64_t>(box.sumLow, left + top);
    const int64_t sumHigh = std::min<int64_t>(box.sumHigh, right + bottom - 2);
    const int64_t differenceLow = std::max<int64_t>(box.differenceLow, left - bottom + 1);
    const int64_t differenceHigh = std::min<int64_t>(box.differenceHigh, right - 1 - top);
    const double across = m.spriteWidth / m.width, down = m.spriteHeight / m.height;
    const double negligible = kNegligibleCosine * (across + down);
    // s - spriteWidth / 2 = (dx cos + dy sin) across, t - spriteHeight / 2 = (dy cos - dx sin) down.
    const double sumAcross = m.cosine * across - m.sine * down, differenceAcross = m.cosine * across + m.sine * down;
    w.sumDown = m.sine * across + m.cosine * down;
    w.differenceDown = m.sine * across - m.cosine * down;
    const double sumCentre = (m.spriteWidth + m.spriteHeight) / 2.0;
    const double differenceCentre = (m.spriteWidth - m.spriteHeight) / 2.0;
    w.sumLow = static_cast<double>(sumLow) - sumCentre;
    w.sumHigh = static_cast<double>(sumHigh) + 2.0 - sumCentre;
    w.differenceLow = static_cast<double>(differenceLow) - 1.0 - differenceCentre;
    w.differenceHigh = static_cast<double>(differenceHigh) + 1.0 - differenceCentre;
    const bool cutsSums = sumLow > left + top || sumHigh < right + bottom - 2;
    const bool cutsDifferences = differenceLow > left - bottom + 1 || differenceHigh < right - 1 - top;
    w.inverseSumAcross = !cutsSums || std::abs(sumAcross) < negligible ? 0.0 : 1.0 / sumAcross;
    w.inverseDifferenceAcross =
        !cutsDifferences || std::abs(differenceAcross) < negligible ? 0.0 : 1.0 / differenceAcross;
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
    diagonalsOf(m, box, w);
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

namespace media::raster {
namespace {

// Bit i set when pixel i of the four at `p` has alpha above 0.
inline uint32_t visibleOfFour(const Pixel* p) {
    const __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 24);
    const __m128i transparent = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    return ~static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(transparent))) & 0xFu;
}

// Whether drawSprite draws at all with these canvases and this rectangle.
bool drawable(Canvas frame, ConstCanvas sprite, const Placement& where) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return false;
    if (sprite.pixels == nullptr || sprite.width <= 0 || sprite.height <= 0) return false;
    if (sprite.width > INT32_MAX / sprite.height) return false;  // sampling indexes sprites in 32 bits
    return where.width > 0 && where.height > 0 && std::isfinite(where.angle);
}

// The draws that take drawUnturnedUnscaled's path.
bool unturnedUnscaled(ConstCanvas sprite, const Placement& where) {
    return where.angle == 0.0f && where.width == sprite.width && where.height == sprite.height;
}

}  // namespace

TexelBox visibleBox(ConstCanvas sprite) {
    if (sprite.pixels == nullptr || sprite.width <= 0 || sprite.height <= 0 || sprite.width > INT32_MAX / sprite.height)
        return {};
    const auto width = static_cast<int32_t>(sprite.width);
    const auto height = static_cast<int32_t>(sprite.height);
    TexelBox box{width, height, 0, 0, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (int32_t y = 0; y < height; ++y) {
        const Pixel* row = sprite.pixels + static_cast<int64_t>(y) * width;
        int32_t first = -1, last = -1;
        int32_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const uint32_t bits = visibleOfFour(row + x);
            if (bits == 0) continue;
            if (first < 0) first = x + __builtin_ctz(bits);
            last = x + 31 - __builtin_clz(bits);
        }
        for (; x < width; ++x) {
            if (detail::alphaOf(row[x]) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        if (first < box.left) box.left = first;
        if (last >= box.right) box.right = last + 1;
        if (box.top > y) box.top = y;
        box.bottom = y + 1;
        box.sumLow = std::min(box.sumLow, first + y);
        box.sumHigh = std::max(box.sumHigh, last + y);
        box.differenceLow = std::min(box.differenceLow, first - y);
        box.differenceHigh = std::max(box.differenceHigh, last - y);
    }
    return box;
}

PixelBox coveredBox(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended) {
    if (blended || !drawable(frame, sprite, where) || !unturnedUnscaled(sprite, where)) return {};
    const detail::Span columns = detail::clipSpan(where.x, where.width, frame.width);
    const detail::Span rows = detail::clipSpan(where.y, where.height, frame.height);
    if (columns.empty() || rows.empty()) return {};
    return {columns.begin, rows.begin, columns.end, rows.end};
}

PixelBox drawSprite(Canvas frame, ConstCanvas sprite, TexelBox visible, const Placement& where, bool blended,
                    uint32_t intensity) {
    if (!drawable(frame, sprite, where)) return {};
    if (blended && intensity == 0) return {};
    // A blended draw leaves the frame as it is wherever the texel's alpha is 0.
    const TexelBox box =
        blended ? visible : TexelBox{0, 0, static_cast<int32_t>(sprite.width), static_cast<int32_t>(sprite.height)};
    if (box.empty()) return {};
    // Only the unturned unscaled case is worth a path of its own; it samples exactly what
    // drawMapped would (u = c + 0.5 - x is exact there, so texel c - x).
    if (unturnedUnscaled(sprite, where)) {
        return detail::drawUnturnedUnscaled(frame, sprite, box, where.x, where.y, blended, intensity);
    }
    return detail::drawMapped(frame, sprite, box, where, blended, intensity);
}

PixelBox drawSprite(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended, uint32_t intensity) {
    return drawSprite(frame, sprite, blended ? visibleBox(sprite) : TexelBox{}, where, blended, intensity);
}

}  // namespace media::raster
