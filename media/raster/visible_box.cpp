#include "media/raster/visible_box.h"

#include "media/raster/pixel.h"

namespace media::raster::detail {

TexelBox visibleBox(ConstCanvas sprite) {
    const auto width = static_cast<int32_t>(sprite.width);
    const auto height = static_cast<int32_t>(sprite.height);
    TexelBox box{width, height, 0, 0};
    const auto visible = [](Pixel p) { return alphaOf(p) != 0; };
    for (int32_t y = 0; y < height; ++y) {
        const Pixel* row = sprite.pixels + static_cast<int64_t>(y) * width;
        // Only columns outside the box found so far can widen it, so each end is scanned only
        // up to the box; the inside is looked at only to tell whether the row is visible at all.
        int32_t first = 0;
        while (first < box.left && !visible(row[first])) ++first;
        int32_t last = width - 1;
        while (last >= box.right && !visible(row[last])) --last;
        bool rowVisible = first < box.left || last >= box.right;
        for (int32_t x = box.left; x < box.right && !rowVisible; ++x) rowVisible = visible(row[x]);
        if (!rowVisible) continue;
        if (first < box.left) box.left = first;
        if (last >= box.right) box.right = last + 1;
        if (box.top > y) box.top = y;
        box.bottom = y + 1;
    }
    return box;
}

}  // namespace media::raster::detail
