// The two ways drawSprite fills the frame. Both take already validated arguments: non-empty
// canvases, a positive rectangle, a finite angle, an intensity of 0-255, and the box of texels
// that can change the frame (the visible box of a blended draw, the whole sprite otherwise).
// Both return a box holding every frame pixel they changed.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster::detail {

// An unturned draw at the sprite's own size: a straight copy or blend of the clipped rows.
PixelBox drawUnturnedUnscaled(Canvas frame, ConstCanvas sprite, TexelBox box, int64_t x, int64_t y, bool blended,
                              uint32_t intensity);

// Any draw, scaled and turned: every frame pixel centre is mapped back into the rectangle.
// Per pixel (c, r), in double precision and in this order:
//   cx = x + w / 2, cy = y + h / 2, dx = (c + 0.5) - cx, dy = (r + 0.5) - cy,
//   u = dx * cos(angle) + dy * sin(angle) + w / 2, v = dy * cos(angle) - dx * sin(angle) + h / 2;
// the pixel is covered when 0 <= u < w and 0 <= v < h, and it samples
// texelAt(u * spriteWidth / w) and texelAt(v * spriteHeight / h) (row_mapping.h's sampleAt).
PixelBox drawMapped(Canvas frame, ConstCanvas sprite, TexelBox box, const Placement& where, bool blended,
                    uint32_t intensity);

}  // namespace media::raster::detail
