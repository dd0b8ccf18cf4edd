#include "reference.h"

#include <cmath>

namespace media::test {

void drawReference(Frame& frame, const SpriteData& sprite, const SpritePlacement& where, bool blended,
                   int64_t intensity) {
    const double cx = where.x + where.width / 2.0;
    const double cy = where.y + where.height / 2.0;
    const double c = std::cos(static_cast<double>(where.angle));
    const double s = std::sin(static_cast<double>(where.angle));
    for (int64_t py = 0; py < frame.height; ++py) {
        for (int64_t px = 0; px < frame.width; ++px) {
            const double dx = px + 0.5 - cx;
            const double dy = py + 0.5 - cy;
            // Undo a clockwise turn on a y-down screen.
            const double u = dx * c + dy * s + where.width / 2.0;
            const double v = -dx * s + dy * c + where.height / 2.0;
            if (u < 0 || v < 0 || u >= where.width || v >= where.height) continue;
            const auto tx = static_cast<int64_t>(u * sprite.width / where.width);
            const auto ty = static_cast<int64_t>(v * sprite.height / where.height);
            const uint32_t source = sprite.pixels[ty * sprite.width + tx];
            uint32_t& target = frame.pixels[py * frame.width + px];
            if (!blended) {
                target = source | 0xFF000000u;
                continue;
            }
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
