#include "media/raster/redraw_clear.h"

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
    const bool same = known_ && !overflowed_ && colour == colour_ && frame.width == width_ && frame.height == height_;
    if (same && area_ < frame.width * frame.height) {
        for (size_t i = 0; i < count_; ++i) {
            const PixelBox& b = boxes_[i];
            fillBox(frame, b.left, b.top, b.right - b.left, b.bottom - b.top, colour, DrawMode::Overwrite);
        }
    } else {
        fillBox(frame, 0, 0, frame.width, frame.height, colour, DrawMode::Overwrite);
    }
    known_ = true;
    colour_ = colour;
    width_ = frame.width;
    height_ = frame.height;
    count_ = 0;
    largest_ = 0;
    area_ = 0;
    overflowed_ = false;
}

}  // namespace media::raster
