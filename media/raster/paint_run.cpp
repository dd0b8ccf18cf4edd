/*
 * Paints a run of sprite pixels through the AVX2 loop or a plain one, picked on each call by a
 * flag that start-up sets from the processor and allowPaintRunAvx2 can change.
 */
#include "media/raster/paint_run.h"

#include "media/raster/pixel.h"

namespace media::raster::detail {

namespace {

bool processorHasAvx2() {
    // Static initialisers may run before the runtime has read the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool useAvx2 = processorHasAvx2();

}  // namespace

// Asking the processor again means that true can never turn on instructions it lacks.
void allowPaintRunAvx2(bool allowed) { useAvx2 = allowed && processorHasAvx2(); }

template <bool kBlended, bool kScaled>
void paintRun(Pixel* out, const Pixel* texels, const RowMapping& r, int32_t count, uint32_t intensity) {
    if (useAvx2) {
        paintRunAvx2<kBlended, kScaled>(out, texels, r, count, intensity);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        out[i] = paintedPixel<kBlended>(out[i], texels[texelIndexOf<kScaled>(r, i)], intensity);
    }
}

// The header only declares the template, so callers in other files link to these four.
template void paintRun<false, false>(Pixel*, const Pixel*, const RowMapping&, int32_t, uint32_t);
template void paintRun<false, true>(Pixel*, const Pixel*, const RowMapping&, int32_t, uint32_t);
template void paintRun<true, false>(Pixel*, const Pixel*, const RowMapping&, int32_t, uint32_t);
template void paintRun<true, true>(Pixel*, const Pixel*, const RowMapping&, int32_t, uint32_t);

}  // namespace media::raster::detail
