/*
 * Clips a box to the canvas once, then either replaces its pixels through fillPixels or mixes each
 * one through blendOver.
 */
#include <algorithm>

#include "media/raster/clip.h"
#include "media/raster/fill_pixels.h"
#include "media/raster/pixel.h"
#include "media/raster/raster.h"

namespace media::raster {

void fillBox(Canvas canvas, int64_t x, int64_t y, int64_t width, int64_t height, Pixel colour, DrawMode mode) {
    if (canvas.pixels == nullptr) return;
    const detail::Span columns = detail::clipSpan(x, width, canvas.width);
    const detail::Span rows = detail::clipSpan(y, height, canvas.height);
    if (columns.empty() || rows.empty()) return;
    const uint32_t r = detail::channel(colour, 0), g = detail::channel(colour, 8), b = detail::channel(colour, 16);
    const uint32_t a = detail::alphaOf(colour);
    // Only blending may stop here: an overwrite with alpha 0 still replaces the pixels, alpha
    // included.
    if (mode == DrawMode::Blend && a == 0) return;
    // Rows lie canvas.width pixels apart, so full-width rows touch. One call also shows fillPixels
    // the whole count: 1920 by 1080 is 2073600 pixels, past its 1048576 threshold for streamed
    // stores, which a single such row would not reach.
    if (mode == DrawMode::Overwrite && columns.begin == 0 && columns.end == canvas.width) {
        // Whole rows are one run.
        detail::fillPixels(canvas.pixels + rows.begin * canvas.width,
                           static_cast<size_t>((rows.end - rows.begin) * canvas.width), colour);
        return;
    }
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        Pixel* begin = canvas.pixels + row * canvas.width + columns.begin;
        Pixel* end = begin + (columns.end - columns.begin);
        if (mode == DrawMode::Overwrite) {
            detail::fillPixels(begin, static_cast<size_t>(end - begin), colour);
        } else {
            for (Pixel* p = begin; p != end; ++p) *p = blendOver(*p, r, g, b, a);
        }
    }
}

}  // namespace media::raster
