// Reading back where a text rendering has ink.
#pragma once

#include <cstdint>
#include <optional>

#include "media/text/font.h"
#include "tests/support/ink_box.h"

namespace tests::text {

inline const uint8_t* pixelAt(const media::text::Rendering& image, int64_t x, int64_t y) {
    return image.rgb.data() + (y * image.width + x) * 3;
}

inline bool inkAt(const media::text::Rendering& image, int64_t x, int64_t y) {
    const uint8_t* p = pixelAt(image, x, y);
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
}

using support::InkBox;

// The smallest box holding every pixel with ink in any channel, edges inclusive.
inline std::optional<InkBox> inkBox(const media::text::Rendering& image) {
    return support::inkBoxWhere(image.width, image.height, [&](int64_t x, int64_t y) { return inkAt(image, x, y); });
}

// Whether the image holds exactly width × height pixels of three bytes.
inline bool wellFormed(const media::text::Rendering& image) {
    return image.width >= 0 && image.height >= 0 &&
           image.rgb.size() == static_cast<size_t>(image.width * image.height * 3);
}

}  // namespace tests::text
