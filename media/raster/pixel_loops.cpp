/*
 * Chooses between plain, AVX2 and AVX-512 versions of the sprite loops and holds the plain ones.
 * The choice sits in one variable, set at start-up to the widest the processor supports and
 * replaced by choosePixelLoops. Both paintRows and paintSpan read it on each call, then hand the
 * whole job over or run their own scalar loop.
 */
#include "media/raster/pixel_loops.h"

#include "media/raster/pixel.h"

namespace media::raster::detail {
namespace {

PixelLoops widestBelow(PixelLoops wanted) {
    // Static initialisers may run before the runtime has read the processor's features.
    __builtin_cpu_init();
    // All four AVX-512 subsets must be present; with one absent, the request drops to the AVX2
    // test below.
    if (wanted == PixelLoops::Avx512 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
        return PixelLoops::Avx512;
    }
    if (wanted != PixelLoops::Plain && __builtin_cpu_supports("avx2")) return PixelLoops::Avx2;
    return PixelLoops::Plain;
}

// Holds Plain, the zero value, until this initialiser runs, so a draw from an earlier one takes
// the plain loops.
PixelLoops loops = widestBelow(PixelLoops::Avx512);

}  // namespace

PixelLoops choosePixelLoops(PixelLoops wanted) { return loops = widestBelow(wanted); }

template <bool kBlended, bool kScaled>
PixelBox paintRows(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    if (loops == PixelLoops::Avx512) return paintRowsAvx512<kBlended, kScaled>(frame, texels, m, w, intensity);
    if (loops == PixelLoops::Avx2) return paintRowsAvx2<kBlended, kScaled>(frame, texels, m, w, intensity);
    RowRuns runs(frame, m, w);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    while (runs.next(out, row, count)) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t index = 0;
            // A run may hold pixels the turned sprite misses, so index counts only when sampleAt
            // returns true.
            if (sampleAt<kScaled>(m, row, i, index)) out[i] = paintedPixel<kBlended>(out[i], texels[index], intensity);
        }
    }
    return runs.box();
}

template <bool kBlended>
void paintSpan(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity) {
    if (loops == PixelLoops::Avx512) return paintSpanAvx512<kBlended>(out, in, count, intensity);
    if (loops == PixelLoops::Avx2) return paintSpanAvx2<kBlended>(out, in, count, intensity);
    for (int64_t i = 0; i < count; ++i) out[i] = paintedPixel<kBlended>(out[i], in[i], intensity);
}

MEDIA_RASTER_INSTANTIATE_PIXEL_LOOPS(paintRows, paintSpan)

}  // namespace media::raster::detail
