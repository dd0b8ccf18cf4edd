// Reading back where a text rendering has ink.
#pragma once

#include "media/text/font.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace media::text::testing {

inline const uint8_t* pixelAt(const Rendering& image, int64_t x, int64_t y) {
    return image.rgb.data() + (y * image.width + x) * 3;
}

inline bool inkAt(const Rendering& image, int64_t x, int64_t y) {
    const uint8_t* p = pixelAt(image, x, y);
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
}

// The smallest box holding every pixel with ink, edges inclusive.
struct InkBox {
    int64_t left, top, right, bottom;
};

inline std::optional<InkBox> inkBox(const Rendering& image) {
    std::optional<InkBox> box;
    for (int64_t y = 0; y < image.height; ++y)
        for (int64_t x = 0; x < image.width; ++x) {
            if (!inkAt(image, x, y)) continue;
            if (!box) box = InkBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    return box;
}

// Whether the image holds exactly width × height pixels of three bytes.
inline bool wellFormed(const Rendering& image) {
    return image.width >= 0 && image.height >= 0 &&
           image.rgb.size() == static_cast<size_t>(image.width * image.height * 3);
}

}  // namespace media::text::testing
