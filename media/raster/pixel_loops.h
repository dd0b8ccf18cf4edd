// The pixel loops of the sprite draws: the rows of a mapped draw, and the span of a row of an
// unturned one. Each has a plain version, which takes only what every x86-64 processor has (SSE2),
// and, for processors that have them, AVX2 (with FMA) and AVX-512 versions that give the same
// pixels.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"
#include "media/raster/row_mapping.h"

namespace media::raster::detail {

// Paints a mapped draw's rows: along the run that forEachRun visits in each, every pixel that
// sampleAt finds covered, from the sprite pixel it samples, by paintedPixel's rule; the others
// stay as they are. Returns forEachRun's box.
template <bool kBlended, bool kScaled>
PixelBox paintRows(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity);

// Paints the `count` frame pixels from `out` on from the sprite pixels from `in` on, by
// paintedPixel's rule.
template <bool kBlended>
void paintSpan(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity);

// The versions of the loops.
enum class PixelLoops { Plain, Avx2, Avx512 };

// Chooses the loops that paintRows and paintSpan use; where the processor lacks the one wanted,
// the widest it has below it. By default the widest the processor has. Returns the choice in
// force. For the tests, which check the versions against each other.
PixelLoops choosePixelLoops(PixelLoops wanted);

// "plain", "AVX2" or "AVX-512", for the tests' and the benchmarks' reports.
const char* pixelLoopsName(PixelLoops loops);

template <bool kBlended, bool kScaled>
PixelBox paintRowsAvx2(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity);
template <bool kBlended>
void paintSpanAvx2(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity);
template <bool kBlended, bool kScaled>
PixelBox paintRowsAvx512(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity);
template <bool kBlended>
void paintSpanAvx512(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity);

// Instantiates one version's rows and span loops for every kind of draw, in the file that
// defines them.
#define MEDIA_RASTER_INSTANTIATE_PIXEL_LOOPS(rows, span)                                                 \
    template PixelBox rows<false, false>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t); \
    template PixelBox rows<false, true>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);  \
    template PixelBox rows<true, false>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);  \
    template PixelBox rows<true, true>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);   \
    template void span<false>(Pixel*, const Pixel*, int64_t, uint32_t);                                  \
    template void span<true>(Pixel*, const Pixel*, int64_t, uint32_t);

}  // namespace media::raster::detail
