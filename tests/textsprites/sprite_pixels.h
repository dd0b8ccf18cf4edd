// Reading back the text sprites: copies of their pixels, and where they have ink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/image_compare.h"
#include "tests/support/ink_box.h"

namespace tests::textsprites {

struct Pixels {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> argb;  // red in bits 0-7, green 8-15, blue 16-23, alpha 24-31

    uint32_t at(int64_t x, int64_t y) const { return argb[size_t(y * width + x)]; }
    static uint32_t alpha(uint32_t pixel) { return pixel >> 24; }
    support::ImageView view() const { return {argb, width, height}; }
};

// A copy of sprite `number`'s pixels, or nothing when the number holds no sprite.
std::optional<Pixels> copySprite(int64_t number);

// The smallest box holding every pixel with alpha, edges inclusive.
using support::InkBox;
std::optional<InkBox> inkBox(const Pixels& pixels);

// Pixels with alpha above 0, and the sum of their alphas.
int64_t inkPixels(const Pixels& pixels);
int64_t inkTotal(const Pixels& pixels);

}  // namespace tests::textsprites
