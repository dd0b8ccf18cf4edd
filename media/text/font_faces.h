// Inside a Font: its primary face and the fallback faces found for the characters it lacks, for
// the plain lines (font.cpp) and the shaped ones (shaping.cpp).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/text/face.h"
#include "media/text/font.h"
#include "media/text/font_match.h"

namespace media::text {

struct Font::Faces {
    struct Glyph {
        const Face* face;
        FT_UInt index;
    };

    // The face and glyph that draw the character: the primary face's, else a fallback's, else the
    // primary face's missing glyph.
    Glyph glyphFor(char32_t character) const;
    // The fallback face that has the character, found once and remembered; nullptr when none has.
    const Face* fallbackFor(char32_t character) const;
    std::vector<Glyph> glyphsOf(std::u16string_view text) const;
    static int64_t widthOf(const std::vector<Glyph>& glyphs);

    std::shared_ptr<const FontLibrary::Handles> library;
    PatternPtr request;
    int64_t emPixels;
    std::unique_ptr<Face> primary;
    // Filled lazily by the const drawing calls; a font is used from one thread.
    mutable std::map<std::pair<std::string, int>, std::unique_ptr<Face>> fallbackFaces;
    mutable std::unordered_map<char32_t, const Face*> fallbackByCharacter;
};

}  // namespace media::text
