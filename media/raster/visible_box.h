// The part of a sprite that a blended draw can change: the texels with alpha above 0.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster::detail {

// Half-open texel ranges [left, right) x [top, bottom); empty when no texel is visible.
struct TexelBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

// The smallest box holding every texel whose alpha is above 0. Recomputed on every draw: a
// canvas is only a pointer, so nothing about its pixels can be kept between draws.
TexelBox visibleBox(ConstCanvas sprite);

// The whole sprite, for draws where every texel counts.
inline TexelBox wholeBox(ConstCanvas sprite) {
    return {0, 0, static_cast<int32_t>(sprite.width), static_cast<int32_t>(sprite.height)};
}

}  // namespace media::raster::detail
