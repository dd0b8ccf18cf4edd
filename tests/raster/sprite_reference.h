// A slow, per-pixel drawSprite written straight from the rule, to check the real one against.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"

namespace raster_test {

// Draws like media::raster::drawSprite, one frame pixel at a time in double precision: the pixel
// centre is turned back about the rectangle's centre, tested against the rectangle, and sampled
// with the lower texel at exact ties; blending is round(s * a + d * (1 - a)).
void referenceDrawSprite(media::raster::Canvas frame, media::raster::ConstCanvas sprite,
                         const media::raster::Placement& where, bool blended, int64_t intensity);

}  // namespace raster_test
