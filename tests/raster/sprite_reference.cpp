/*
 * Draws a sprite by visiting each frame pixel on its own and working backwards to the texel that
 * colours it. The pixel's centre is turned into the rectangle's own axes, dropped if it falls
 * outside, and scaled to a texel position. An opaque draw copies that texel, a blended one mixes
 * it with the frame's pixel. Nothing is carried from one pixel to the next, so no error can build
 * up along a row.
 */
#include "sprite_reference.h"

#include <algorithm>
#include <cmath>

namespace raster_test {
namespace {

using media::raster::Pixel;

// Texel k covers sampling positions (k, k + 1]: at a whole t the lower texel.
int64_t lowerTexelAtTies(double t, int64_t count) {
    // A t of 3.2 gives 4 - 1 = 3 and exactly 3.0 gives 2; t = 0 would give -1, which the clamp
    // lifts to 0.
    return std::clamp(static_cast<int64_t>(std::ceil(t)) - 1, int64_t{0}, count - 1);
}

uint32_t mixed(Pixel sprite, Pixel frame, int shift, double a) {
    const double s = (sprite >> shift) & 0xFF, d = (frame >> shift) & 0xFF;
    return static_cast<uint32_t>(std::round(s * a + d * (1.0 - a))) << shift;
}

}  // namespace

void referenceDrawSprite(media::raster::Canvas frame, media::raster::ConstCanvas sprite,
                         const media::raster::Placement& where, bool blended, int64_t intensity) {
    // Also keeps the divisions by w and h below from dividing by zero.
    if (where.width <= 0 || where.height <= 0 || sprite.width <= 0 || sprite.height <= 0) return;
    const double w = static_cast<double>(where.width), h = static_cast<double>(where.height);
    const double level = static_cast<double>(std::clamp<int64_t>(intensity, 0, 255));
    for (int64_t r = 0; r < frame.height; ++r) {
        for (int64_t c = 0; c < frame.width; ++c) {
            const double cx = static_cast<double>(where.x) + w / 2.0;
            const double cy = static_cast<double>(where.y) + h / 2.0;
            const double dx = (static_cast<double>(c) + 0.5) - cx;
            const double dy = (static_cast<double>(r) + 0.5) - cy;
            const double cosine = std::cos(static_cast<double>(where.angle));
            const double sine = std::sin(static_cast<double>(where.angle));
            const double u = dx * cosine + dy * sine + w / 2.0;
            const double v = dy * cosine - dx * sine + h / 2.0;
            if (u < 0.0 || u >= w || v < 0.0 || v >= h) continue;
            const int64_t tx = lowerTexelAtTies(u * static_cast<double>(sprite.width) / w, sprite.width);
            const int64_t ty = lowerTexelAtTies(v * static_cast<double>(sprite.height) / h, sprite.height);
            const Pixel s = sprite.pixels[ty * sprite.width + tx];
            Pixel& d = frame.pixels[r * frame.width + c];
            if (!blended) {
                d = s | 0xFF000000u;
            } else {
                const double a = static_cast<double>(s >> 24) / 255.0 * (level / 255.0);
                // The texel's alpha serves as a weight only; the frame's pixel ends up opaque.
                d = mixed(s, d, 0, a) | mixed(s, d, 8, a) | mixed(s, d, 16, a) | 0xFF000000u;
            }
        }
    }
}

}  // namespace raster_test
