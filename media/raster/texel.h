// The nearest-texel tie rule of sprite sampling.
#pragma once

#include <algorithm>
#include <cstdint>

namespace media::raster::detail {

// The sprite texel (0 to count - 1) sampled at position t, measured in texels from the sprite's
// edge. Texel k is taken for t in (k, k + 1]: at an exact whole t the lower texel wins, which is
// what the GPU does (a 32 -> 16 reduction samples texels 0, 2, 4 ..., where the floor of t would
// give 1, 3, 5 ...). Positions outside the sprite, and NaN, are clamped to its first or last texel.
// Kept in this one place so the rule can be tuned against the GPU.
// Branch-free and in 32 bits so that a row of positions vectorises; count must be below 2^31.
inline int32_t texelAt(double t, int32_t count) {
    // max(0, t) also turns NaN into 0.
    const double inside = std::min(std::max(0.0, t), static_cast<double>(count));
    const auto whole = static_cast<int32_t>(inside);
    return std::max(whole - static_cast<int32_t>(static_cast<double>(whole) == inside), 0);
}

}  // namespace media::raster::detail
