// Pure pixel code: the draw-mode rules, filling boxes, laying text coverage, and drawing a sprite
// into a frame (opaque or blended; scaled, turned, clipped). No platform, no allocation.
// This is the CPU reference that the headless platform draws with; the GPU path agrees with it.
#pragma once

#include <cstdint>

namespace media::raster {

// A pixel: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, straight alpha.
using Pixel = uint32_t;

// A rectangle of pixels, row-major, rows `width` pixels apart, row 0 at the top.
struct Canvas {
    Pixel* pixels = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};
struct ConstCanvas {
    const Pixel* pixels = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};

enum class DrawMode { Overwrite, Blend };

// The blend rule: source colour (r, g, b) with alpha a laid over `pixel`, in integer arithmetic
// with truncating quotients. a = 0 leaves the pixel; a destination alpha of 0 takes the source.
Pixel blendOver(Pixel pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

// Writes `colour` into every pixel of the box clipped to the canvas, by the mode's rule.
// Empty or negative boxes do nothing.
void fillBox(Canvas canvas, int64_t x, int64_t y, int64_t width, int64_t height, Pixel colour, DrawMode mode);

// Alpha of one pixel of a white-on-black text rendering (R, G, B) under a front colour alpha:
// trunc((R + G + B) × frontAlpha / 765).
uint32_t coverageAlpha(uint32_t r, uint32_t g, uint32_t b, uint32_t frontAlpha);

// A white-on-black text rendering: 3 bytes (R, G, B) per pixel, row-major, no padding.
struct RgbCoverage {
    const uint8_t* rgb = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};

// Lays the rendering's coverage over the canvas with its top-left at (x, y), clipped to the
// canvas: each pixel with coverage alpha a > 0 gets the front colour's red, green and blue laid
// over it by blendOver with alpha a; pixels with a = 0 stay.
void layCoverage(Canvas canvas, int64_t x, int64_t y, RgbCoverage rendering, Pixel front);

// Where a sprite goes: the unturned drawn rectangle (top-left, size) and the angle in radians it
// turns by about that rectangle's centre (positive: clockwise on screen).
struct Placement {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
    float angle = 0.0f;
};

// A box of frame pixels: columns [left, right) of rows [top, bottom); empty when either is.
struct PixelBox {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

// A box of sprite texels: columns [left, right) of rows [top, bottom); empty when either is.
struct TexelBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // With the box, ranges of x + y and of x - y that every texel in it lies within: an octagon
    // round them. Left as they are, they bound nothing more than the box does.
    int32_t sumLow = INT32_MIN, sumHigh = INT32_MAX, differenceLow = INT32_MIN, differenceHigh = INT32_MAX;
    bool empty() const { return left >= right || top >= bottom; }
};

// The smallest box holding every texel whose alpha is above 0, and the smallest octagon of the
// box's edges and diagonals holding them: the part of a sprite that a blended draw can change.
// It reads every pixel, so a caller that draws a sprite many times keeps it for as long as the
// pixels stay as they are.
TexelBox visibleBox(ConstCanvas sprite);

// Draws the sprite into the frame. Each frame pixel whose centre falls inside the turned
// rectangle takes the nearest sprite pixel (its centre mapped back through the turn and the
// scale). Opaque: the sprite's colour replaces the frame's, alpha ignored. Blended: with
// a = (alpha / 255) × (intensity / 255), colour = sprite × a + frame × (1 − a), rounded to nearest;
// intensity 0 draws nothing. Frame alpha stays 255. Drawn clipped to the frame; an empty sprite or
// rectangle draws nothing.
// The intensity must be 0-255: the runtime clamps what the greeting asks for before it gets here.
// `visible` must be visibleBox(sprite) for a blended draw (an opaque one does not use it).
// Returns a box holding every frame pixel that the draw changed (empty when it changed none).
PixelBox drawSprite(Canvas frame, ConstCanvas sprite, TexelBox visible, const Placement& where, bool blended,
                    uint32_t intensity);

// The box of frame pixels that drawSprite with these arguments overwrites whole, whatever they
// held: an opaque draw at the sprite's own size, unturned, writes every pixel of its clipped
// rectangle. Empty for every other draw.
PixelBox coveredBox(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended);

// The same, finding the visible box of a blended draw's sprite first.
PixelBox drawSprite(Canvas frame, ConstCanvas sprite, const Placement& where, bool blended, uint32_t intensity);

}  // namespace media::raster
