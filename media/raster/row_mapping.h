// One frame row of a mapped sprite draw, flattened so the pixel loops keep it in registers, and
// the per-pixel sampling of that row as drawMapped's formula gives it.
#pragma once

#include <cstdint>

#include "media/raster/texel.h"

namespace media::raster::detail {

struct RowMapping {
    double firstCentre;  // c + 0.5 of the run's first column c (exact: c is below 2^31)
    double centreX, cosine, sine, dySine, dyCosine, halfWidth, halfHeight;
    double spriteWidth, width, spriteHeight, height;
    int32_t texelsAcross, texelsDown;
};

// The sprite pixel index sampled by the run's pixel `i`.
template <bool kScaled>
inline int32_t texelIndexOf(const RowMapping& r, int32_t i) {
    const double dx = (r.firstCentre + static_cast<double>(i)) - r.centreX;
    const double u = (dx * r.cosine + r.dySine) + r.halfWidth;
    const double v = (r.dyCosine - dx * r.sine) + r.halfHeight;
    int32_t tx = 0, ty = 0;
    if constexpr (kScaled) {
        tx = texelAt(u * r.spriteWidth / r.width, r.texelsAcross);
        ty = texelAt(v * r.spriteHeight / r.height, r.texelsDown);
    } else {
        // At the sprite's own size u * w / w picks the same texel as u: both cross a whole
        // number at the same u, since the product and quotient round monotonically and a whole
        // quotient is exact.
        tx = texelAt(u, r.texelsAcross);
        ty = texelAt(v, r.texelsDown);
    }
    return ty * r.texelsAcross + tx;
}

}  // namespace media::raster::detail
