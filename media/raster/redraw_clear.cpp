#include "media/raster/redraw_clear.h"

#include <algorithm>

#include "media/raster/sprite_paths.h"

namespace media::raster {

namespace {

int64_t areaOf(const PixelBox& b) { return (b.right - b.left) * (b.bottom - b.top); }

PixelBox overlap(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool same(const PixelBox& a, const PixelBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Calls `part` with the pieces of `box` outside `hole`: the rows above and below it, and the two
// sides beside it; with the whole box when they do not meet.
template <typename Part>
void around(const PixelBox& box, const PixelBox& hole, Part part) {
    const PixelBox inside = overlap(box, hole);
    if (inside.empty()) {
        part(box);
        return;
    }
    // For a box (0, 0)-(10, 10) and a hole (2, 3)-(5, 6) the pieces hold 30, 40, 6 and 15 pixels:
    // 91, the box less the hole's 9. A piece is empty where the hole reaches the box's edge.
    part({box.left, box.top, box.right, inside.top});
    part({box.left, inside.bottom, box.right, box.bottom});
    part({box.left, inside.top, inside.left, inside.bottom});
    part({inside.right, inside.top, box.right, inside.bottom});
}

}  // namespace

void RedrawClear::drawn(PixelBox box) {
    if (laying_) {
        // The ground's own pixels: the next pass finds them in place.
        laying_ = false;
        return;
    }
    if (box.empty()) return;
    if (count_ < kBoxes) {
        boxes_[count_++] = box;
        area_ += areaOf(box);
        return;
    }
    // The tiles hold at most the frame, written once, in the caches: the clear writes them however
    // many boxes they stand for, where a clear of the whole frame would stream it past the caches
    // and leave the next draws to find it in memory. The box lies in the frame that the tiles were sized for; were the
    // next clear of another frame, it would write every pixel.
    const auto tile = [](int64_t at, int64_t size) { return std::clamp<int64_t>(at / size, 0, kGrid - 1); };
    for (int64_t row = tile(box.top, tileHeight_); row <= tile(box.bottom - 1, tileHeight_); ++row) {
        for (int64_t column = tile(box.left, tileWidth_); column <= tile(box.right - 1, tileWidth_); ++column)
            tiles_[row * kGrid + column] = 1;
    }
    tiled_ = true;
}

void RedrawClear::forgetBoxes() {
    count_ = 0;
    area_ = 0;
    if (tiled_) tiles_.fill(0);
    tiled_ = false;
}

template <typename Use>
void RedrawClear::forEachNoted(Use use) const {
    for (size_t i = 0; i < count_; ++i) use(boxes_[i]);
    if (!tiled_) return;
    for (int64_t row = 0; row < kGrid && row * tileHeight_ < height_; ++row) {
        const uint8_t* marks = tiles_.data() + row * kGrid;
        for (int64_t column = 0; column < kGrid;) {
            if (marks[column] == 0) {
                ++column;
                continue;
            }
            const int64_t first = column;
            while (column < kGrid && marks[column] != 0) ++column;
            use(PixelBox{first * tileWidth_, row * tileHeight_, std::min(column * tileWidth_, width_),
                         std::min((row + 1) * tileHeight_, height_)});
        }
    }
}

void RedrawClear::fill(Canvas frame, PixelBox box, PixelBox leftOut) const {
    around(box, leftOut, [&](const PixelBox& part) {
        if (!part.empty())
            fillBox(frame, part.left, part.top, part.right - part.left, part.bottom - part.top, colour_,
                    DrawMode::Overwrite);
    });
}

void RedrawClear::clear(Canvas frame, Pixel colour) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return;
    settle(frame);
    const bool same = known_ && colour == colour_ && frame.width == width_ && frame.height == height_;
    if (same && area_ < frame.width * frame.height) {
        putOff_ = count_ > 0 || ground_.pixels != 0;
        firstDraw_ = true;
        return;
    }
    fillBox(frame, 0, 0, frame.width, frame.height, colour, DrawMode::Overwrite);
    known_ = true;
    colour_ = colour;
    width_ = frame.width;
    height_ = frame.height;
    tileWidth_ = (width_ + kGrid - 1) / kGrid;
    tileHeight_ = (height_ + kGrid - 1) / kGrid;
    forgetBoxes();
    ground_.pixels = 0;
    firstDraw_ = true;
}

bool RedrawClear::beforeDraw(Canvas frame, const NextDraw& draw) {
    if (!firstDraw_) return false;
    firstDraw_ = false;
    const bool again = ground_.pixels != 0 && draw.pixels == ground_.pixels && same(draw.covers, ground_.box) &&
                       draw.x == ground_.x && draw.y == ground_.y;
    if (again) {
        // Outside the ground's box the boxes get the colour, inside it the sprite's pixels.
        forEachNoted([&](const PixelBox& box) {
            fill(frame, box, ground_.box);
            const PixelBox in = overlap(box, ground_.box);
            if (in.empty()) return;
            const TexelBox texels{static_cast<int32_t>(in.left - draw.x), static_cast<int32_t>(in.top - draw.y),
                                  static_cast<int32_t>(in.right - draw.x), static_cast<int32_t>(in.bottom - draw.y)};
            detail::drawUnturnedUnscaled(frame, draw.sprite, texels, draw.x, draw.y, false, 255);
        });
        putOff_ = false;
        forgetBoxes();
        return true;
    }
    writePutOff(frame, draw.covers);
    ground_ = {};
    if (!draw.covers.empty() && draw.pixels != 0) {
        ground_ = {draw.pixels, draw.covers, draw.x, draw.y};
        laying_ = true;
    }
    return false;
}

void RedrawClear::writePutOff(Canvas frame, PixelBox leftOut) {
    if (!putOff_) return;
    putOff_ = false;
    forEachNoted([&](const PixelBox& box) { fill(frame, box, leftOut); });
    if (ground_.pixels != 0) fill(frame, ground_.box, leftOut);
    forgetBoxes();
}

void RedrawClear::settle(Canvas frame) {
    firstDraw_ = false;
    if (!putOff_) return;
    writePutOff(frame, {});
    ground_ = {};
}

}  // namespace media::raster
