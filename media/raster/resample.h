// Smooth resampling of a picture to another size: what a picture drawn at the desktop's scale is
// made from, once, so that every path draws it unscaled.
#pragma once

#include "media/raster/raster.h"

namespace media::raster {

// Fills `target` with `source` resampled to the target's size. Each target pixel is a weighted mean
// of the source pixels around the point its centre maps to, with tent weights one source pixel wide
// when enlarging (bilinear) and as wide as a target pixel spans when shrinking, so no source pixel
// is skipped; the edges repeat outwards. Each of the four channels is filtered on its own (colours
// are not weighted by alpha, as suits a picture drawn opaque) and rounded to nearest. An empty
// source or target does nothing. It allocates a row of the source and the weights of each axis,
// and throws std::bad_alloc when there is no memory for them.
void resample(ConstCanvas source, Canvas target);

}  // namespace media::raster
