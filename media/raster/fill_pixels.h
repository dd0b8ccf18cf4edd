// Writing one colour over a run of pixels.
#pragma once

#include <cstddef>

#include "media/raster/raster.h"

namespace media::raster::detail {

// Sets `count` pixels from `begin` on to `colour`. Runs of several megabytes (a whole frame) are
// written past the caches, which saves reading the old pixels in first.
void fillPixels(Pixel* begin, size_t count, Pixel colour);

}  // namespace media::raster::detail
