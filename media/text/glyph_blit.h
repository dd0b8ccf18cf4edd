// Laying one rendered glyph bitmap into a white-on-black text rendering.
#pragma once

#include "media/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace media::text {

// Lays `bitmap` into `image` with its top-left pixel at (left, top), keeping in each channel the
// larger of what is there and the glyph's coverage, so touching glyphs merge. Monochrome bitmaps
// give 0 or 255 in all three channels, greyscale ones R = G = B, LCD ones (3 subpixels across,
// or 3 rows down for LCD_V) their red, green and blue, swapped when `blueFirst`. Pixels outside
// the image are dropped; other pixel modes, and an image whose buffer is not width × height × 3,
// are left untouched.
void blitGlyph(const FT_Bitmap& bitmap, int64_t left, int64_t top, bool blueFirst, Rendering& image);

}  // namespace media::text
