// The box around the inked pixels of a picture, whatever tells ink from background.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tests::support {

// The smallest box holding every pixel with ink, edges inclusive.
struct InkBox {
    int64_t left, top, right, bottom;
};

// The box around the pixels (x, y) of a width × height picture for which hasInk(x, y) holds;
// nothing when none does.
template <typename HasInk>
std::optional<InkBox> inkBoxWhere(int64_t width, int64_t height, HasInk hasInk) {
    std::optional<InkBox> box;
    for (int64_t y = 0; y < height; ++y)
        for (int64_t x = 0; x < width; ++x) {
            if (!hasInk(x, y)) continue;
            if (!box) box = InkBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    return box;
}

}  // namespace tests::support
