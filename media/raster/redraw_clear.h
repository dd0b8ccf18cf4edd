// Clearing a frame that is cleared to one colour and drawn over, pass after pass: only the
// pixels drawn since the last clear need writing again, the rest still hold the colour. At
// 3840 x 2160 that is a tenth of the frame for the show's snow and picture. And the part that the
// pass's first draw overwrites whole (the picture) need not be written at all: the clear is put
// off until that draw, and then leaves out what it covers.
//
// The calls, for every pass: clear(); before each draw beforeDraw(), after it drawn(); settle()
// before the frame is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster {

class RedrawClear {
public:
    // Notes that a draw changed the frame inside `box` (what drawSprite returns). Every change to
    // the frame between two clears must be noted, or forget() called; and every draw must come
    // after beforeDraw().
    void drawn(PixelBox box);

    // Fills the whole frame with `colour`, as fillBox would. When the last clear was of this
    // frame's size and colour and every draw since was noted, it writes only the noted boxes,
    // and those not yet: the frame holds the colour once the next beforeDraw() or settle() returns.
    void clear(Canvas frame, Pixel colour);

    // Before a draw into the frame: writes what the last clear put off, less `covers`, the box
    // that this draw overwrites whole (raster::coveredBox; empty when it overwrites nothing whole).
    void beforeDraw(Canvas frame, PixelBox covers);

    // Before the frame's pixels are read: writes what the last clear put off.
    void settle(Canvas frame) { beforeDraw(frame, {}); }

    // The frame's pixels are no longer known (a new frame, or one written some other way): the
    // next clear writes every pixel.
    void forget() {
        known_ = false;
        putOff_ = false;
    }

private:
    // About four passes of the show's 514 draws; past it, the next clear writes every pixel.
    static constexpr size_t kBoxes = 2048;

    std::array<PixelBox, kBoxes> boxes_{};
    size_t count_ = 0;
    size_t largest_ = 0;  // the largest box: boxes inside it need no clearing of their own
    int64_t area_ = 0;    // the boxes' pixels, overlaps counted twice
    bool overflowed_ = false;
    bool putOff_ = false;  // the boxes are still to be filled with colour_
    bool known_ = false;
    Pixel colour_ = 0;
    int64_t width_ = 0, height_ = 0;
};

}  // namespace media::raster
