#include "media/raster/clip.h"
#include "media/raster/pixel_loops.h"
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

}  // namespace media::raster::detail
