/*
 * Finds the bounds of a sprite's visible texels in one pass over its rows. Each row is tested four
 * pixels at a time, with a scalar loop for the last one to three, and its first and last visible
 * columns then widen the box.
 */
#include <emmintrin.h>

#include "media/raster/pixel.h"
#include "media/raster/raster.h"

namespace media::raster {
namespace {

// Bit i set when pixel i of the four at `p` has alpha above 0.
inline uint32_t visibleOfFour(const Pixel* p) {
    const __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 24);
    const __m128i transparent = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    // The comparison marks transparent pixels, so the mask is inverted and cut to its four valid
    // bits.
    return ~static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(transparent))) & 0xFu;
}

}  // namespace

TexelBox visibleBox(ConstCanvas sprite) {
    if (sprite.pixels == nullptr || sprite.width <= 0 || sprite.height <= 0 || sprite.width > INT32_MAX / sprite.height)
        return {};
    const auto width = static_cast<int32_t>(sprite.width);
    const auto height = static_cast<int32_t>(sprite.height);
    // Starts inside out, so a sprite with no visible texel returns an empty box.
    TexelBox box{width, height, 0, 0};
    for (int32_t y = 0; y < height; ++y) {
        const Pixel* row = sprite.pixels + static_cast<int64_t>(y) * width;
        int32_t first = -1, last = -1;
        int32_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const uint32_t bits = visibleOfFour(row + x);
            if (bits == 0) continue;
            if (first < 0) first = x + __builtin_ctz(bits);
            // Bits 0110 at x = 8 give first 9 and last 10. Zero bits were skipped above because
            // ctz and clz are undefined for 0.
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
    }
    return box;
}

}  // namespace media::raster
