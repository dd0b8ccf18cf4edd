// System fonts through fontconfig and FreeType, rendered to white-on-black coverage.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/text/shaping.h"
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

class Font;

// The font library: FreeType and a fontconfig configuration, made once by the runtime. The fonts
// it opens share its handles, so a font that outlives its library stays usable.
class FontLibrary {
public:
    // FreeType and fontconfig's handles, held by the library and every font it opens (font_match.h).
    struct Handles;

    // A fresh FreeType library and a fontconfig configuration loaded now (FONTCONFIG_FILE is read
    // at this moment). nullptr when FreeType or fontconfig cannot be started.
    static std::unique_ptr<FontLibrary> start();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face matched by family name (a name no face bears gets fontconfig's nearest face) at an
    // em height of `emPixels`, smoothed as the desktop says where it says, else as fontconfig
    // does (smoothing.h has the order). nullptr when no face can be loaded at that size (em < 1
    // included).
    std::unique_ptr<Font> open(const std::string& familyUtf8, int64_t emPixels, const Smoothing& desktop) const;
    // The font a drawing context starts with: fontconfig's default face at 16 pixels, smoothed
    // as open() smooths.
    std::unique_ptr<Font> openDefault(const Smoothing& desktop) const;

private:
    explicit FontLibrary(std::shared_ptr<const Handles> handles);
    std::shared_ptr<const Handles> handles_;
};

// A matched face at an em, with the faces fontconfig finds for characters it lacks.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Advance width of the text in pixels: the sum of its glyphs' hinted advances, no kerning;
    // the width that render() gives. 0 for an empty text.
    int64_t advance(std::u16string_view text) const;
    // Renders the text on one line, top-left of its cell at (0, 0), smoothed as the desktop and
    // fontconfig's settings for the face say (monochrome, greyscale or subpixel); the image is
    // advance(text) × (ascent + descent) pixels, baseline at the ascent. Characters the face lacks
    // come from a face fontconfig finds for them, set on this face's baseline; a character no face
    // has, an unpaired surrogate included, is drawn as this face's missing glyph. An empty text
    // gives a 0 × cell image with no pixels. An image that would exceed 256 MiB is not made: the
    // result is then 0 × 0.
    Rendering render(std::u16string_view text) const;

    // The text shaped on one line (shaping.h). The base direction is the one of the text's first
    // strong character (left to right when it has none), and a right-to-left line is laid right
    // to left. Each character comes from this face when it has it, else from the face fontconfig
    // finds for it (a mark from its base character's face when that one has it too); white space
    // and the invisible format characters (joiners and non-joiners among them) and variation
    // selectors need no glyph and go with their neighbours' face. An unpaired surrogate is a
    // character no face has.
    ShapedLine shape(std::u16string_view text) const;
    // The shaped line rendered as render() renders, top-left of its line box at (0, 0): the image
    // is shape(text).width × (ascent + descent) pixels, baseline at the ascent, each glyph at its
    // shaped position rounded to whole pixels. A line with no glyphs, or an image that would
    // exceed 256 MiB, gives 0 × 0.
    Rendering renderShaped(std::u16string_view text) const;
    // The first character of the text that no face has (what shape() would give as `uncovered`,
    // without shaping, whatever the text's length); nullopt when every character can be drawn.
    std::optional<char32_t> uncovered(std::u16string_view text) const;

    // The primary face and the fallbacks found so far (font_faces.h, inside the text subsystem).
    struct Faces;

private:
    friend class FontLibrary;
    explicit Font(std::unique_ptr<Faces> faces);
    std::unique_ptr<Faces> faces_;
};

}  // namespace media::text
