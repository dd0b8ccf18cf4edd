// Painting one row's run of covered pixels of a mapped sprite draw.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"
#include "media/raster/row_mapping.h"

namespace media::raster::detail {

// Paints `count` frame pixels from `out` on, pixel i from the sprite pixel texelIndexOf(r, i),
// by paintedPixel's rule. Uses AVX2 where the processor has it; the result is the same.
template <bool kBlended, bool kScaled>
void paintRun(Pixel* out, const Pixel* texels, const RowMapping& r, int32_t count, uint32_t intensity);

// Whether paintRun may use its AVX2 version (it does by default where the processor has it).
// Tests switch it off to check the plain loop against it.
void allowPaintRunAvx2(bool allowed);

// The AVX2 version, for processors that have it.
template <bool kBlended, bool kScaled>
void paintRunAvx2(Pixel* out, const Pixel* texels, const RowMapping& r, int32_t count, uint32_t intensity);

}  // namespace media::raster::detail
