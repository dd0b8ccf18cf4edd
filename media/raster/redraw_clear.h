// Clearing a frame that is cleared to one colour and drawn over, pass after pass: only the
// pixels drawn since the last clear need writing again, the rest still hold the colour. At
// 3840 x 2160 that is a tenth of the frame for the show's snow and picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster {

class RedrawClear {
public:
    // Notes that a draw changed the frame inside `box` (what drawSprite returns). Every change to
    // the frame between two clears must be noted, or forget() called.
    void drawn(PixelBox box);

    // Fills the whole frame with `colour`, as fillBox would. When the last clear was of this
    // frame's size and colour and every draw since was noted, it writes only the noted boxes.
    void clear(Canvas frame, Pixel colour);

    // The frame's pixels are no longer known (a new frame, or one written some other way): the
    // next clear writes every pixel.
    void forget() { known_ = false; }

private:
    // About four passes of the show's 514 draws; past it, the next clear writes every pixel.
    static constexpr size_t kBoxes = 2048;

    std::array<PixelBox, kBoxes> boxes_{};
    size_t count_ = 0;
    size_t largest_ = 0;  // the largest box: boxes inside it need no clearing of their own
    int64_t area_ = 0;    // the boxes' pixels, overlaps counted twice
    bool overflowed_ = false;
    bool known_ = false;
    Pixel colour_ = 0;
    int64_t width_ = 0, height_ = 0;
};

}  // namespace media::raster
