/*
 * Lays one colour over one pixel with straight, not premultiplied, alpha, so each mixed channel is
 * divided by the combined weight.
 */
#include <algorithm>

#include "media/raster/pixel.h"
#include "media/raster/raster.h"

namespace media::raster {

using detail::alphaOf;
using detail::channel;

Pixel blendOver(Pixel pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    r = std::min(r, 255u);
    g = std::min(g, 255u);
    b = std::min(b, 255u);
    a = std::min(a, 255u);
    if (a == 0) return pixel;
    const uint32_t d = alphaOf(pixel);
    if (d == 0) return detail::pack(r, g, b, a);
    // Both weights are at most 255 * 255, so every product stays below 2^32.
    const uint32_t sourceWeight = a * 255;
    const uint32_t pixelWeight = (255 - a) * d;
    // This is the result's alpha times 255, and a above 0 keeps the divisor from being zero: a =
    // 128 over d = 128 gives 32640 + 16256 = 48896, so alpha 191.
    const uint32_t total = sourceWeight + pixelWeight;
    const auto mix = [&](uint32_t s, uint32_t p) { return (s * sourceWeight + p * pixelWeight) / total; };
    return detail::pack(mix(r, channel(pixel, 0)), mix(g, channel(pixel, 8)), mix(b, channel(pixel, 16)), total / 255);
}

}  // namespace media::raster
