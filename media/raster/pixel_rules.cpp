// The draw-mode rules on plain pixels: the blend, laying text coverage, and filling boxes (whole
// frame-wide runs written past the caches).
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "media/raster/clip.h"
#include "media/raster/pixel.h"
#include "media/raster/raster.h"

namespace media::raster {
namespace {

// Below this many pixels (4 MB) the run may well be drawn over next while still in the caches.
constexpr size_t kStreamedPixels = size_t{1} << 20;

// Sets the `count` pixels from `begin` on, four at a time: the compiler leaves a plain loop at one
// pixel a store.
void storePixels(Pixel* begin, size_t count, Pixel colour) {
    if (count < 4) {
        std::fill(begin, begin + count, colour);
        return;
    }
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(begin + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(begin + i + 4), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(begin + i + 8), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(begin + i + 12), four);
    }
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(begin + i), four);
    // The last one to three pixels as four ending at the run's end.
    if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(begin + count - 4), four);
}

// Sets `count` pixels from `begin` on to `colour`. Runs of several megabytes (a whole frame) are
// written past the caches, which saves reading the old pixels in first.
void fillPixels(Pixel* begin, size_t count, Pixel colour) {
    if (count < kStreamedPixels) {
        storePixels(begin, count, colour);
        return;
    }
    // Pixels are 4-byte aligned, so at most 3 lead up to a 16-byte boundary.
    const size_t lead = ((16 - reinterpret_cast<uintptr_t>(begin) % 16) % 16) / sizeof(Pixel);
    std::fill(begin, begin + lead, colour);
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    Pixel* p = begin + lead;
    Pixel* const end = begin + count;
    for (; end - p >= 4; p += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p), four);
    // Streamed stores are weakly ordered: make them visible before any later store.
    _mm_sfence();
    std::fill(p, end, colour);
}

}  // namespace

using detail::alphaOf;
using detail::channel;

Pixel blendOver(Pixel pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    r = std::min(r, 255u);
    g = std::min(g, 255u);
    b = std::min(b, 255u);
    a = std::min(a, 255u);
    if (a == 0) return pixel;
    const uint32_t d = alphaOf(pixel);
    if (d == 0) return detail::pack(r, g, b, a);
    // Both weights are at most 255 * 255, so every product stays below 2^32.
    const uint32_t sourceWeight = a * 255;
    const uint32_t pixelWeight = (255 - a) * d;
    const uint32_t total = sourceWeight + pixelWeight;
    const auto mix = [&](uint32_t s, uint32_t p) { return (s * sourceWeight + p * pixelWeight) / total; };
    return detail::pack(mix(r, channel(pixel, 0)), mix(g, channel(pixel, 8)), mix(b, channel(pixel, 16)), total / 255);
}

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

void fillBox(Canvas canvas, int64_t x, int64_t y, int64_t width, int64_t height, Pixel colour, DrawMode mode) {
    if (canvas.pixels == nullptr) return;
    const detail::Span columns = detail::clipSpan(x, width, canvas.width);
    const detail::Span rows = detail::clipSpan(y, height, canvas.height);
    if (columns.empty() || rows.empty()) return;
    const uint32_t r = detail::channel(colour, 0), g = detail::channel(colour, 8), b = detail::channel(colour, 16);
    const uint32_t a = detail::alphaOf(colour);
    if (mode == DrawMode::Blend && a == 0) return;
    if (mode == DrawMode::Overwrite && columns.begin == 0 && columns.end == canvas.width) {
        // Whole rows are one run.
        fillPixels(canvas.pixels + rows.begin * canvas.width,
                   static_cast<size_t>((rows.end - rows.begin) * canvas.width), colour);
        return;
    }
    for (int64_t row = rows.begin; row < rows.end; ++row) {
        Pixel* begin = canvas.pixels + row * canvas.width + columns.begin;
        Pixel* end = begin + (columns.end - columns.begin);
        if (mode == DrawMode::Overwrite) {
            fillPixels(begin, static_cast<size_t>(end - begin), colour);
        } else {
            for (Pixel* p = begin; p != end; ++p) *p = blendOver(*p, r, g, b, a);
        }
    }
}

}  // namespace media::raster
