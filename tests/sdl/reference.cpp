/*
 * Walks over the frame's pixels rather than the sprite's, so a turned or enlarged sprite leaves no
 * holes and one call writes a frame pixel at most once. Drawing is in place: a blended call mixes
 * with what earlier calls left in the frame, so the order of calls matters.
 */
#include "reference.h"

#include <algorithm>
#include <cmath>

namespace media::test {

void drawReference(Frame& frame, const SpriteData& sprite, const SpritePlacement& where, bool blended,
                   int64_t intensity) {
    // Long double keeps rectangles of int64 size exact to well below a pixel.
    using Real = long double;
    const Real width = static_cast<Real>(where.width);
    const Real height = static_cast<Real>(where.height);
    const Real cx = static_cast<Real>(where.x) + width / 2;
    const Real cy = static_cast<Real>(where.y) + height / 2;
    const Real c = std::cos(static_cast<Real>(where.angle));
    const Real s = std::sin(static_cast<Real>(where.angle));
    for (int64_t py = 0; py < frame.height; ++py) {
        for (int64_t px = 0; px < frame.width; ++px) {
            // The half takes the pixel's centre: a rectangle 2 wide at x = 0 has cx = 1, so px = 0
            // gives dx = -0.5 and, unturned, u = 0.5.
            const Real dx = px + Real{0.5} - cx;
            const Real dy = py + Real{0.5} - cy;
            // Undo a clockwise turn on a y-down screen.
            const Real u = dx * c + dy * s + width / 2;
            const Real v = -dx * s + dy * c + height / 2;
            // Left and top edges count as inside, right and bottom as outside. A rectangle of zero
            // size always stops here, before the divisions by width and height.
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            // A sprite 4 wide drawn 8 wide maps u = 5.5 to column 2. The min keeps a quotient
            // rounded up to sprite.width on the last column.
            const auto tx = std::min(sprite.width - 1, static_cast<int64_t>(u * sprite.width / width));
            const auto ty = std::min(sprite.height - 1, static_cast<int64_t>(v * sprite.height / height));
            const uint32_t source = sprite.pixels[ty * sprite.width + tx];
            uint32_t& target = frame.pixels[py * frame.width + px];
            if (!blended) {
                target = source | 0xFF000000u;
                continue;
            }
            // Alpha 255 at intensity 51 gives a = 0.2, so a channel of 200 over 100 becomes 120.
            const double a = ((source >> 24) / 255.0) * (intensity / 255.0);
            uint32_t mixed = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const double channel = ((source >> shift) & 0xFF) * a + ((target >> shift) & 0xFF) * (1.0 - a);
                mixed |= static_cast<uint32_t>(std::lround(channel)) << shift;
            }
            target = mixed;
        }
    }
}

}  // namespace media::test
