/*
 * Takes snapshots of sprites and measures the ink in them, counting a pixel as ink as soon as its
 * alpha is not 0, whatever its colour bits hold.
 */
#include "tests/textsprites/sprite_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "media/platform/platform.h"
#include "media/setup.h"

namespace tests::textsprites {

std::optional<Pixels> copySprite(int64_t number) {
    const media::SpriteData* sprite = media::InspectSprite(number);
    if (!sprite) return std::nullopt;
    // The pixel vector is copied, so a snapshot keeps its contents when the sprite is later
    // redrawn or freed.
    return Pixels{sprite->width, sprite->height, sprite->pixels};
}

std::optional<InkBox> inkBox(const Pixels& pixels) {
    return support::inkBoxWhere(pixels.width, pixels.height,
                                [&](int64_t x, int64_t y) { return Pixels::alpha(pixels.at(x, y)) != 0; });
}

int64_t inkPixels(const Pixels& pixels) {
    return std::count_if(pixels.argb.begin(), pixels.argb.end(), [](uint32_t p) { return Pixels::alpha(p) != 0; });
}

int64_t inkTotal(const Pixels& pixels) {
    int64_t total = 0;
    for (uint32_t p : pixels.argb) total += Pixels::alpha(p);
    return total;
}

}  // namespace tests::textsprites
