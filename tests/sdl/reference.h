// A plain reference for sprite drawing: each frame pixel whose centre, turned back about the
// rectangle's centre, falls inside the drawn rectangle takes the nearest sprite pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "media/platform/platform.h"

namespace media::test {

struct Frame {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> pixels;
};

// Draws into `frame` (alpha kept 255): opaque replaces, blended uses
// a = alpha/255 × intensity/255 and round(s·a + d·(1 − a)) per channel.
void drawReference(Frame& frame, const SpriteData& sprite, const SpritePlacement& where, bool blended,
                   int64_t intensity);

}  // namespace media::test
