// System fonts through fontconfig and FreeType, rendered to white-on-black coverage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/text/smoothing.h"

namespace media::text {

// The character (em) height in pixels of a font of `points` at `dpi`: points × dpi / 72,
// rounded to nearest with halves away from zero.
int64_t emPixels(int64_t points, int64_t dpi);

// A text line rendered white on black: `width` is the advance width of the string (the sum of
// its glyphs' advances, no kerning), `height` the cell (ascent + descent); 3 bytes (R, G, B) per
// pixel, row-major. Ink outside that box is dropped.
struct Rendering {
    int64_t width = 0;
    int64_t height = 0;
    int64_t ascent = 0;
    std::vector<uint8_t> rgb;
};

// The font library (FreeType and fontconfig), made once by the runtime.
class FontSystem;

class Font {
public:
    virtual ~Font() = default;
    // Advance width of the text in pixels: the sum of its glyphs' hinted advances, no kerning;
    // the width that render() gives. 0 for an empty text.
    virtual int64_t advance(std::u16string_view text) const = 0;
    // Renders the text on one line, top-left of its cell at (0, 0), smoothed as the desktop and
    // fontconfig's settings for the face say (monochrome, greyscale or subpixel). Characters the face lacks
    // come from a face fontconfig finds for them, set on this face's baseline; a character no face
    // has, an unpaired surrogate included, is drawn as this face's missing glyph. An image that
    // would exceed 256 MiB is not made: the result is then 0 × 0.
    virtual Rendering render(std::u16string_view text) const = 0;
};

class FontSystem {
public:
    // nullptr when FreeType or fontconfig cannot be started.
    static std::unique_ptr<FontSystem> start();
    virtual ~FontSystem() = default;
    // The face matched by family name (a name no face bears gets fontconfig's nearest face) at an
    // em height of `emPixels`, smoothed as the desktop says where it says, else as fontconfig
    // does (smoothing.h has the order). nullptr when no face can be loaded at that size (em < 1
    // included).
    virtual std::unique_ptr<Font> open(const std::string& familyUtf8, int64_t emPixels, const Smoothing& desktop) = 0;
    // The font a drawing context starts with: fontconfig's default face at 16 pixels, smoothed
    // as open() smooths.
    virtual std::unique_ptr<Font> openDefault(const Smoothing& desktop) = 0;
};

}  // namespace media::text
