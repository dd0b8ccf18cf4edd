#include <algorithm>

#include "media/raster/clip.h"
#include "media/raster/pixel.h"
#include "media/raster/raster.h"

namespace media::raster {

uint32_t coverageAlpha(uint32_t r, uint32_t g, uint32_t b, uint32_t frontAlpha) {
    // Integer division of the exact product truncates just as the double quotient does: a
    // quotient by 765 that is not whole lies at least 1/765 away from the next whole number.
    const uint64_t sum = uint64_t{std::min(r, 255u)} + std::min(g, 255u) + std::min(b, 255u);
    return static_cast<uint32_t>(sum * std::min(frontAlpha, 255u) / 765);
}

void layCoverage(Canvas canvas, int64_t x, int64_t y, RgbCoverage rendering, Pixel front) {
    if (canvas.pixels == nullptr || rendering.rgb == nullptr) return;
    const detail::Span columns = detail::clipSpan(x, rendering.width, canvas.width);
    const detail::Span rows = detail::clipSpan(y, rendering.height, canvas.height);
    if (columns.empty() || rows.empty()) return;
    const uint32_t r = detail::channel(front, 0), g = detail::channel(front, 8), b = detail::channel(front, 16);
    const uint32_t frontAlpha = detail::alphaOf(front);
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        Pixel* out = canvas.pixels + row * canvas.width;
        // Inside both spans, row - y and column - x are valid indices into the rendering.
        const uint8_t* in = rendering.rgb + ((row - y) * rendering.width + (columns.begin - x)) * 3;
        for (int64_t column = columns.begin; column < columns.end; ++column, in += 3) {
            const uint32_t a = coverageAlpha(in[0], in[1], in[2], frontAlpha);
            if (a != 0) out[column] = blendOver(out[column], r, g, b, a);
        }
    }
}

}  // namespace media::raster
