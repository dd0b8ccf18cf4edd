#include "media/raster/clip.h"
#include "media/raster/pixel.h"
#include "media/raster/sprite_paths.h"
#include "media/raster/visible_box.h"

namespace media::raster::detail {
namespace {

template <bool kBlended>
void copyRows(Canvas frame, ConstCanvas sprite, int64_t x, int64_t y, Span columns, Span rows, uint32_t intensity) {
    const int64_t count = columns.end - columns.begin;
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        Pixel* out = frame.pixels + row * frame.width + columns.begin;
        const Pixel* in = sprite.pixels + (row - y) * sprite.width + (columns.begin - x);
        for (int64_t i = 0; i < count; ++i) out[i] = paintedPixel<kBlended>(out[i], in[i], intensity);
    }
}

}  // namespace

void drawUnturnedUnscaled(Canvas frame, ConstCanvas sprite, int64_t x, int64_t y, bool blended, uint32_t intensity) {
    Span columns = clipSpan(x, sprite.width, frame.width);
    Span rows = clipSpan(y, sprite.height, frame.height);
    if (columns.empty() || rows.empty()) return;
    if (blended) {
        // A blended draw leaves the frame as it is wherever the texel's alpha is 0. x + left and
        // y + top cannot overflow: the sprite starts before the frame's end.
        const TexelBox box = visibleBox(sprite);
        columns = clipSpan(x + box.left, box.right - box.left, frame.width);
        rows = clipSpan(y + box.top, box.bottom - box.top, frame.height);
        if (columns.empty() || rows.empty()) return;
    }
    if (blended) {
        copyRows<true>(frame, sprite, x, y, columns, rows, intensity);
    } else {
        copyRows<false>(frame, sprite, x, y, columns, rows, intensity);
    }
}

}  // namespace media::raster::detail
