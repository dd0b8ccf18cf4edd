#include <cmath>

#include "media/raster/clip.h"
#include "media/raster/raster.h"
#include "media/raster/sprite_paths.h"

namespace media::raster {
namespace {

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
