// Clearing a frame that is cleared to one colour and drawn over, pass after pass: only the
// pixels drawn since the last clear need writing again, the rest still hold the colour. At
// 3840 x 2160 that is a tenth of the frame for the show's snow and picture. The part that the
// pass's first draw overwrites whole (the picture) need not be cleared at all: the clear is put
// off until that draw, and then leaves out what it covers. And when that first draw is the one
// the last pass began with, the same sprite pixels at the same place, the frame already holds
// what it writes wherever nothing was drawn over it since: only the boxes drawn after it are
// drawn again from the sprite, and the draw itself is left out.
//
// The calls, for every pass: clear(); before each draw beforeDraw(), which may find the draw
// needless; after each draw made, drawn(); settle() before the frame is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "media/raster/raster.h"

namespace media::raster {

// A draw as RedrawClear needs to know it.
struct NextDraw {
    PixelBox covers;      // what the draw overwrites whole, whatever it held (raster::coveredBox)
    uint64_t pixels = 0;  // names the sprite's pixels as they are now, unlike any others that are or
                          // were drawn (another sprite, or these after a change); 0 for unnamed
    ConstCanvas sprite;   // the sprite, and the drawn rectangle's top left
    int64_t x = 0, y = 0;
};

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

    // Before a draw into the frame: writes what the last clear put off, less what this draw
    // covers. True when the frame, once that is written, holds what the draw would write: the
    // draw is to be left out (and not noted).
    bool beforeDraw(Canvas frame, const NextDraw& draw);

    // Before the frame's pixels are read: writes what the last clear put off.
    void settle(Canvas frame);

    // The frame's pixels are no longer known (a new frame, or one written some other way): the
    // next clear writes every pixel.
    void forget() {
        known_ = false;
        putOff_ = false;
        firstDraw_ = false;
        ground_.pixels = 0;
    }

private:
    // About four passes of the show's 514 draws. Past it, the boxes are marked in a grid of
    // kGrid x kGrid tiles over the frame instead, and the clear writes the marked tiles: a little
    // more than the boxes, so that the cost of a draw grows gently past the limit.
    static constexpr size_t kBoxes = 2048;
    static constexpr int64_t kGrid = 256;

    // The first draw of the last pass, when it covered what it drew and its pixels had a name:
    // outside the noted boxes the frame holds its pixels in `box`, the colour elsewhere.
    struct Ground {
        uint64_t pixels = 0;  // 0: no such draw
        PixelBox box;
        int64_t x = 0, y = 0;
    };

    void fill(Canvas frame, PixelBox box, PixelBox leftOut) const;
    // Writes what the last clear put off, if anything, less `leftOut`.
    void writePutOff(Canvas frame, PixelBox leftOut);
    void forgetBoxes();
    // Calls `use` with each noted box, and with a box for each run of marked tiles in a row.
    template <typename Use>
    void forEachNoted(Use use) const;

    std::array<PixelBox, kBoxes> boxes_{};
    size_t count_ = 0;
    int64_t area_ = 0;                            // the kept boxes' pixels, overlaps counted twice
    std::array<uint8_t, kGrid * kGrid> tiles_{};  // 1 for a marked tile, row by row
    bool tiled_ = false;                          // some tile is marked
    int64_t tileWidth_ = 1, tileHeight_ = 1;      // in pixels, set with the frame's size
    bool putOff_ = false;                         // the boxes (and the ground's box) are still to be written
    bool firstDraw_ = false;                      // no draw since the last clear
    bool laying_ = false;                         // the draw under way becomes the ground
    bool known_ = false;
    Ground ground_;
    Pixel colour_ = 0;
    int64_t width_ = 0, height_ = 0;
};

}  // namespace media::raster
