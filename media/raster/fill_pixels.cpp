#include "media/raster/fill_pixels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace media::raster::detail {
namespace {

// Below this many pixels (4 MB) the run may well be drawn over next while still in the caches.
constexpr size_t kStreamedPixels = size_t{1} << 20;

}  // namespace

void fillPixels(Pixel* begin, size_t count, Pixel colour) {
    if (count < kStreamedPixels) {
        std::fill(begin, begin + count, colour);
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
