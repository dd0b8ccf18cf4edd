#include "media/raster/fill_pixels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace media::raster::detail {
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

}  // namespace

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

}  // namespace media::raster::detail
