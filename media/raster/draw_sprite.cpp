#include <algorithm>
#include <cmath>

#include "media/raster/raster.h"
#include "media/raster/sprite_paths.h"

namespace media::raster {

void drawSprite(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended, int64_t intensity) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return;
    if (sprite.pixels == nullptr || sprite.width <= 0 || sprite.height <= 0) return;
    if (sprite.width > INT32_MAX / sprite.height) return;  // sampling indexes sprites in 32 bits
    if (where.width <= 0 || where.height <= 0 || !std::isfinite(where.angle)) return;
    const auto level = static_cast<uint32_t>(std::clamp<int64_t>(intensity, 0, 255));
    if (blended && level == 0) return;
    // Only the unturned unscaled case is worth a path of its own; it samples exactly what
    // drawMapped would (u = c + 0.5 - x is exact there, so texel c - x).
    if (where.angle == 0.0f && where.width == sprite.width && where.height == sprite.height) {
        detail::drawUnturnedUnscaled(frame, sprite, where.x, where.y, blended, level);
    } else {
        detail::drawMapped(frame, sprite, where, blended, level);
    }
}

}  // namespace media::raster
