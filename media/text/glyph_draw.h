// Laying a loaded glyph's coverage into a rendering: what the plain and the shaped lines share.
#pragma once

#include <cstdint>

#include "media/text/face.h"
#include "media/text/font.h"

namespace media::text {

// The largest rendering made, in bytes: a line that would need more is not drawn.
constexpr int64_t kLargestRenderingBytes = int64_t{1} << 28;

// Renders the glyph loaded in `slot` (by face.loadGlyph) as the face's settings say and lays its
// coverage into `image` with its origin at (originX, baselineY): each channel keeps the larger of
// what is there and the glyph's coverage, so touching glyphs merge. Monochrome bitmaps give 0 or
// 255 in all three channels, greyscale ones R = G = B, LCD ones (3 subpixels across, or 3 rows
// down for LCD_V) their red, green and blue, swapped when the face's subpixels run blue first.
// Pixels outside the image are dropped; a glyph that does not render, other pixel modes, and an
// image whose buffer is not width × height × 3 leave it untouched.
void drawLoadedGlyph(const Face& face, FT_GlyphSlot slot, int64_t originX, int64_t baselineY, Rendering& image);

}  // namespace media::text
