// Channel access for the Pixel layout and the sprite blend rule shared by every sprite path.
#pragma once

#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster::detail {

constexpr uint32_t channel(Pixel p, int shift) { return (p >> shift) & 0xFFu; }
constexpr uint32_t alphaOf(Pixel p) { return p >> 24; }

constexpr Pixel pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

// Full sprite opacity: alpha 255 times intensity 255.
inline constexpr uint32_t kFullOpacity = 65025;

// One colour channel of a sprite pixel laid over the frame at opacity `weight` / 65025.
// 65025 is odd, so adding half of it and truncating rounds to nearest with no exact ties.
constexpr uint32_t mixChannel(uint32_t sprite, uint32_t frame, uint32_t weight) {
    return (sprite * weight + frame * (kFullOpacity - weight) + kFullOpacity / 2) / kFullOpacity;
}

// The SIMD loops form mixChannel's numerators in single precision, where they are exact (whole
// numbers below 2^24 at every step), and divide by 65025 as one rounded multiply by
// kReciprocal, truncated: that gives the quotient for every numerator below kDivideLimit (checked
// for each of them), which bounds them (255 * 65025 + 65025 / 2 at most).
inline constexpr float kReciprocal = 1.0f / static_cast<float>(kFullOpacity);
inline constexpr uint32_t kDivideLimit = 255 * kFullOpacity + kFullOpacity / 2 + 1;

// Frame pixel `dst` with sprite pixel `src` written over it. Opaque: the sprite's colour, alpha
// ignored. Blended: the colour mixed by the sprite's alpha times `intensity` (0-255), the frame's
// alpha set to 255; opacity 0 leaves the pixel as it is. Branch free (a select), so that loops
// over it vectorise.
template <bool kBlended>
inline Pixel paintedPixel(Pixel dst, Pixel src, uint32_t intensity) {
    if constexpr (!kBlended) {
        return src | 0xFF000000u;
    } else {
        const uint32_t weight = alphaOf(src) * intensity;
        const Pixel mixed = pack(mixChannel(channel(src, 0), channel(dst, 0), weight),
                                 mixChannel(channel(src, 8), channel(dst, 8), weight),
                                 mixChannel(channel(src, 16), channel(dst, 16), weight), 255);
        return weight == 0 ? dst : mixed;
    }
}

}  // namespace media::raster::detail
