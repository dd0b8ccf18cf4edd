// Channel access for the Pixel layout and the sprite blend rule shared by every sprite path.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster::detail {

constexpr uint32_t channel(Pixel p, int shift) { return (p >> shift) & 0xFFu; }
constexpr uint32_t alphaOf(Pixel p) { return p >> 24; }

constexpr Pixel pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Full sprite opacity: alpha 255 times intensity 255.
inline constexpr uint32_t kFullOpacity = 65025;

// One colour channel of a sprite pixel laid over the frame at opacity `weight` / 65025.
// 65025 is odd, so adding half of it and truncating rounds to nearest with no exact ties.
constexpr uint32_t mixChannel(uint32_t sprite, uint32_t frame, uint32_t weight) {
    return (sprite * weight + frame * (kFullOpacity - weight) + kFullOpacity / 2) / kFullOpacity;
}

// Writes sprite pixel `src` into frame pixel `dst`. Opaque: the sprite's colour, alpha ignored.
// Blended: the colour mixed by the sprite's alpha times `intensity` (0-255); opacity 0 leaves
// the pixel as it is. The frame's alpha is set to 255 either way.
template <bool kBlended>
inline void paintSpritePixel(Pixel& dst, Pixel src, uint32_t intensity) {
    if constexpr (!kBlended) {
        dst = src | 0xFF000000u;
    } else {
        const uint32_t weight = alphaOf(src) * intensity;
        if (weight == 0) return;
        const Pixel old = dst;
        dst = pack(mixChannel(channel(src, 0), channel(old, 0), weight),
                   mixChannel(channel(src, 8), channel(old, 8), weight),
                   mixChannel(channel(src, 16), channel(old, 16), weight), 255);
    }
}

}  // namespace media::raster::detail
