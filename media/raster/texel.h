// The nearest-texel tie rule of sprite sampling.
#pragma once

#include <cstdint>

namespace media::raster::detail {

// The sprite texel (0 to count - 1) sampled at position t, measured in texels from the sprite's
// edge. Texel k is taken for t in (k, k + 1]: at an exact whole t the lower texel wins, which is
// what the GPU does (a 32 -> 16 reduction samples texels 0, 2, 4 ..., where the floor of t would
// give 1, 3, 5 ...). Positions outside the sprite, and NaN, are clamped to its first or last texel.
// Kept in this one place so the rule can be tuned against the GPU.
inline int64_t texelAt(double t, int64_t count) {
    if (!(t > 1.0)) return 0;
    if (t >= static_cast<double>(count)) return count - 1;
    const auto whole = static_cast<int64_t>(t);
    return whole - (static_cast<double>(whole) == t ? 1 : 0);
}

}  // namespace media::raster::detail
