// A shaped line, as Font::shape gives it: the text put in visual order by the bidirectional
// algorithm (FriBidi), split into runs of one face, one script and one direction, and each run
// shaped by HarfBuzz with its face, so that scripts whose letters join, reorder or stack (Arabic,
// Devanagari) and right-to-left ones (Hebrew, Arabic) come out as they are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media::text {

// The longest text shaped, in UTF-16 units; a longer one gives an empty line.
constexpr size_t kLongestShapedText = 4096;

// A face a shaped line uses: its file and face index, the FreeType load flags its glyphs are
// loaded and shaped with, and its whole pixels above and below the baseline.
struct ShapedFace {
    std::string file;
    int index = 0;
    int32_t loadFlags = 0;
    int64_t ascent = 0;
    int64_t descent = 0;
};

// One glyph, in the units HarfBuzz gives (1/64 pixel). `penX` is where the line's pen stands
// when the glyph comes, from the line's left edge; the glyph's origin is offset from it by
// (xOffset, yOffset), y upwards, and the pen then moves on by xAdvance. `cluster` is the index,
// in characters (code points) of the text, of the first character the glyph draws.
struct ShapedGlyph {
    size_t face = 0;  // in ShapedLine::faces
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    int64_t penX = 0;
    int64_t xAdvance = 0;
    int64_t xOffset = 0;
    int64_t yOffset = 0;
};

// The glyphs in visual order, left to right. `width` is the pen's advance over the line rounded
// to whole pixels; the line box is `ascent` + `descent`, the tallest ascent and the deepest
// descent of the faces it uses, baseline at the ascent. An empty text, a text over
// kLongestShapedText, or one with a character no face has gives no glyphs and no size; in the
// last case `uncovered` names the first such character.
struct ShapedLine {
    std::vector<ShapedFace> faces;
    std::vector<ShapedGlyph> glyphs;
    int64_t width = 0;
    int64_t ascent = 0;
    int64_t descent = 0;
    std::optional<char32_t> uncovered;
};

}  // namespace media::text
