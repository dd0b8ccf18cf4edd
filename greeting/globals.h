// The greeting's globals: a fixed set of 64-bit integers and pointers, all zero at entry, and the
// show's scale, 1 at entry.
#pragma once

#include <cstdint>

namespace greeting {

// One snowflake: three doubles, in this order.
struct Flake {
    double X;      // resting left edge, a whole number from -256 (times Scale) to ScreenWidth; fixed after seeding
    double Y;      // top edge on the screen, a whole multiple of 1/16 at scale 1
    double Depth;  // 0.0 to 16.0 in steps of 0.1: deeper flakes pulse and sway more slowly
};

extern int64_t ScreenWidth;   // width of display 0, read once at start-up
extern int64_t ScreenHeight;  // height of display 0
extern double Scale;          // real pixels per pixel of the show's layout: 1 on a 96-dpi desktop
extern int64_t FrameCount;    // passes of the show loop that have begun drawing
extern int64_t GlyphColour;   // the glyph sprites' colour: opaque white once the first font is loaded
inline constexpr int64_t SnowRecords = 513;
extern Flake* SnowField;      // SnowRecords flake records; 0 to 511 are live, 512 is never touched
extern int64_t FlakeSize;     // the size worked out for the flake being processed, 2 to 30, drawn Scale times as large
extern int64_t FlakeIndex;    // the loop counter of the seeding and the snow pass
extern int64_t BlockBuffer;   // the picture's bytes, then the unpacked module
extern int64_t PackedModule;  // the packed module's bytes
extern int64_t ExitStatus;    // always 0

// Sets every global to zero, as at entry.
void ZeroGlobals();

}  // namespace greeting
