// A slow sprite drawer written straight from the drawing rule, one frame pixel at a time, to
// check the raster's drawSprite and the GPU's drawing against.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"

namespace tests::support {

// Draws like media::raster::drawSprite, in long double precision, which keeps rectangles of any
// int64 size exact to well below a pixel. Each frame pixel's centre is turned back about the
// rectangle's centre; when it falls inside the unturned rectangle it takes the texel at its
// position scaled to the sprite, the lower texel at an exact tie (texel k covers positions
// (k, k + 1], as media/raster/row_mapping.h has it). Opaque: the texel's colour replaces the pixel's.
// Blended: with a = alpha / 255 × intensity / 255 (intensity clamped to 0-255), each channel
// becomes round(s × a + d × (1 − a)). Drawn pixels get alpha 255. An empty sprite or rectangle,
// or an angle that is not finite, draws nothing.
void referenceDrawSprite(media::raster::Canvas frame, media::raster::ConstCanvas sprite,
                         const media::raster::Placement& where, bool blended, int64_t intensity);

}  // namespace tests::support
