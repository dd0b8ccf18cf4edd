// Sprites drawn as GL geometry: the drawn rectangle turned about its centre, cut down to what can
// reach the screen, and drawn as one textured quad whose ties sample as the CPU reference does;
// and the corners of SDL's own turned copy, for drawing many of them in one call.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "media/raster/raster.h"

namespace media::sdl {

using Real = long double;  // 64-bit mantissa: int64 corners and their halves stay exact

// GL samples texel floor(t) at texture position t, and llvmpipe's interpolated t lands a little
// either side of a whole number where the exact position is one (a 32 -> 16 reduction sampled
// texels 1, 3, 5 ... across but 0, 2 ... 20, 23, 25 ... down). Moving the texture coordinates by
// this many screen pixels towards lower texels makes each such tie take the lower texel, as the
// CPU reference does. llvmpipe's error grows with the distance from the screen's top-left
// corner: measured, 1/8192 px was not enough at the far corner of 3840x2160 and 1/4096 was. Any
// other sample position lies at least 1/(2n) px from a tie along an axis of n texels, so the
// nudge changes nothing else for sprites under 1024 texels across.
inline constexpr Real kTieNudge = 1.0L / 2048;

// True when the placement reaches so far beyond the screen that GL may drop its triangles.
bool reachesFarOut(const raster::Placement& where, int screenWidth, int screenHeight);

// The drawn rectangle turned about its centre, and a part of it in its own unturned frame
// (centre at 0): a from -w/2 to w/2 across, b from -h/2 to h/2 down.
struct TurnedRectangle {
    Real w, h, cx, cy, c, s;
    Real a0, a1, b0, b1;
};

TurnedRectangle wholeRectangle(const raster::Placement& where);

// Cuts the part down to what can reach the screen (with a margin); false when nothing can.
bool cutDown(TurnedRectangle& r, int screenWidth, int screenHeight);

// Draws the part as one quad with the texture coordinates of that part, so every covered
// screen pixel samples what it would have sampled from the whole rectangle, less `nudge`.
void drawPart(SDL_Renderer* renderer, SDL_Texture* texture, TurnedRectangle r, Real nudge, Uint8 alpha);

// True when SDL_RenderCopyExF draws a turn of `degrees` as an unturned copy (whole turns).
bool turnsWhole(double degrees);

// The screen corners SDL_RenderCopyExF gives the GL renderer for the placement's rectangle
// turned by `degrees` about its centre (not whole turns): top left, top right, bottom right,
// bottom left, as x, y pairs. The same float arithmetic in the same order as SDL 2's, so the
// GPU gets the very same vertices: drawn as kTurnedCopyOrder's two triangles with texture
// coordinates 0 and 1 at the edges, the pixels are those of SDL's own call (checked bit for bit
// on llvmpipe over thousands of copies of every size and turn).
void turnedCopyCorners(const raster::Placement& where, double degrees, float corners[8]);

// The corners of SDL's two triangles, in its order (the diagonal from top right to bottom left).
inline constexpr int kTurnedCopyOrder[6] = {0, 1, 3, 1, 3, 2};

}  // namespace media::sdl
