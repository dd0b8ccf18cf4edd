#include "tests/support/sprite_reference.h"

#include <algorithm>
#include <cmath>

namespace tests::support {
namespace {

using media::raster::Pixel;
using Real = long double;

// The texel (0 to count - 1) at position t: texel k for t in (k, k + 1], the first and last
// texels for positions before and after the sprite.
int64_t texelAt(Real t, int64_t count) {
    return std::clamp(static_cast<int64_t>(std::ceil(t)) - 1, int64_t{0}, count - 1);
}

// Channel `shift` of the sprite's pixel laid over the frame's with opacity a, in its place.
uint32_t mixed(Pixel sprite, Pixel frame, int shift, double a) {
    const double s = (sprite >> shift) & 0xFF, d = (frame >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(s * a + d * (1.0 - a))) << shift;
}

}  // namespace

void referenceDrawSprite(media::raster::Canvas frame, media::raster::ConstCanvas sprite,
                         const media::raster::Placement& where, bool blended, int64_t intensity) {
    if (where.width <= 0 || where.height <= 0 || sprite.width <= 0 || sprite.height <= 0) return;
    if (!std::isfinite(where.angle)) return;
    const Real width = static_cast<Real>(where.width), height = static_cast<Real>(where.height);
    const Real centreX = static_cast<Real>(where.x) + width / 2, centreY = static_cast<Real>(where.y) + height / 2;
    const Real cosine = std::cos(static_cast<Real>(where.angle)), sine = std::sin(static_cast<Real>(where.angle));
    const double level = static_cast<double>(std::clamp<int64_t>(intensity, 0, 255)) / 255.0;
    for (int64_t row = 0; row < frame.height; ++row) {
        for (int64_t column = 0; column < frame.width; ++column) {
            const Real dx = static_cast<Real>(column) + Real{0.5} - centreX;
            const Real dy = static_cast<Real>(row) + Real{0.5} - centreY;
            // Undoes a clockwise turn on a screen whose y grows downwards.
            const Real u = dx * cosine + dy * sine + width / 2;
            const Real v = dy * cosine - dx * sine + height / 2;
            if (u < 0 || u >= width || v < 0 || v >= height) continue;
            const int64_t tx = texelAt(u * static_cast<Real>(sprite.width) / width, sprite.width);
            const int64_t ty = texelAt(v * static_cast<Real>(sprite.height) / height, sprite.height);
            const Pixel s = sprite.pixels[ty * sprite.width + tx];
            Pixel& d = frame.pixels[row * frame.width + column];
            if (!blended) {
                d = s | 0xFF000000u;
            } else {
                const double a = static_cast<double>(s >> 24) / 255.0 * level;
                d = mixed(s, d, 0, a) | mixed(s, d, 8, a) | mixed(s, d, 16, a) | 0xFF000000u;
            }
        }
    }
}

}  // namespace tests::support
