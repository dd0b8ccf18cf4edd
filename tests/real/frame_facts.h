// Counts of what one screenshot of the show holds: the picture centred on black, snow over both,
// and the caption's red or green ink on the picture's bottom rows.
#pragma once

// GoogleTest goes before Xlib, whose macros (None, Bool) break its headers.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/x_session.h"

namespace tests::real {

// A screenshot's pixel as its red, green and blue.
struct Rgb {
    int r, g, b;
};
Rgb rgbOf(uint32_t pixel);
// The caption inks are pure red and pure green blended by coverage; the picture's night colours
// never come near either.
bool strongRed(Rgb c);
bool strongGreen(Rgb c);

// The picture's place on a screen: 800 × 600 times the show's scale, centred.
struct PictureBox {
    int left, top, right, bottom;  // right and bottom are one past the last column and row
    static PictureBox centredOn(const support::Screenshot& shot, int scale = 1);
};

struct FrameFacts {
    int scale = 1;  // the show's, which the picture, the captions and their ink grow by
    int64_t pictureArea = 0;
    int64_t pictureNonBlack = 0;
    int64_t pictureFlake = 0;  // near-white pixels on the picture
    int64_t marginArea = 0;
    int64_t marginBlack = 0;
    int64_t marginFlake = 0;     // grey pixels, white blended over black
    int64_t marginColoured = 0;  // anything else: neither black nor grey
    int64_t redInk = 0;          // strong red on the bottom 80 rows, left 256 columns (at scale 1)
    int64_t greenInk = 0;        // strong green on the bottom 80 rows, right 256 columns (at scale 1)
    // The same inks on the bottom 80 rows but outside their own columns: the picture itself has
    // red and green higher up (presents, lights), none down there.
    int64_t redElsewhereOnBand = 0;
    int64_t greenElsewhereOnBand = 0;
};

FrameFacts factsOf(const support::Screenshot& shot, int scale = 1);

// Whether the facts are those of a frame of the show: the picture (deep night colours, never
// black) centred on margins black but for snow, snow on both, and exactly one caption's ink, in
// its own place only.
::testing::AssertionResult isShowFrame(const FrameFacts& f);
// The caption a show frame holds: " Merry" in red, "Xmas !!!" in green.
inline bool showsRedCaption(const FrameFacts& f) { return f.redInk >= 500 * f.scale * f.scale; }
inline bool showsGreenCaption(const FrameFacts& f) { return f.greenInk >= 500 * f.scale * f.scale; }

}  // namespace tests::real
