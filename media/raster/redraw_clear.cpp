#include "media/raster/redraw_clear.h"

#include <algorithm>

namespace media::raster {

namespace {

int64_t areaOf(const PixelBox& b) { return (b.right - b.left) * (b.bottom - b.top); }

bool inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void RedrawClear::drawn(PixelBox box) {
    if (box.empty()) return;
    // Snow over the picture: the picture's box clears it.
    if (count_ > 0 && inside(box, boxes_[largest_])) return;
    if (count_ == kBoxes) {
        overflowed_ = true;
        return;
    }
    if (count_ == 0 || areaOf(box) > areaOf(boxes_[largest_])) largest_ = count_;
    boxes_[count_++] = box;
    area_ += areaOf(box);
}

void RedrawClear::clear(Canvas frame, Pixel colour) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return;
    settle(frame);
    const bool same = known_ && !overflowed_ && colour == colour_ && frame.width == width_ && frame.height == height_;
    if (same && area_ < frame.width * frame.height) {
        putOff_ = count_ > 0;
        return;
    }
    fillBox(frame, 0, 0, frame.width, frame.height, colour, DrawMode::Overwrite);
    known_ = true;
    colour_ = colour;
    width_ = frame.width;
    height_ = frame.height;
    count_ = 0;
    largest_ = 0;
    area_ = 0;
    overflowed_ = false;
}

void RedrawClear::beforeDraw(Canvas frame, PixelBox covers) {
    if (!putOff_) return;
    putOff_ = false;
    const auto fill = [&](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        if (left < right && top < bottom)
            fillBox(frame, left, top, right - left, bottom - top, colour_, DrawMode::Overwrite);
    };
    for (size_t i = 0; i < count_; ++i) {
        const PixelBox& b = boxes_[i];
        const PixelBox c{std::max(b.left, covers.left), std::max(b.top, covers.top), std::min(b.right, covers.right),
                         std::min(b.bottom, covers.bottom)};
        if (c.empty()) {
            fill(b.left, b.top, b.right, b.bottom);
            continue;
        }
        // The box less the covered part: the rows above and below it, and the two sides beside it.
        fill(b.left, b.top, b.right, c.top);
        fill(b.left, c.bottom, b.right, b.bottom);
        fill(b.left, c.top, c.left, c.bottom);
        fill(c.right, c.top, b.right, c.bottom);
    }
    count_ = 0;
    largest_ = 0;
    area_ = 0;
}

}  // namespace media::raster
