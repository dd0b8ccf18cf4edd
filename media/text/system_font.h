// A Font over a matched face, with the faces fontconfig finds for characters it lacks.
#pragma once

#include "media/text/face.h"
#include "media/text/font.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace media::text {

class SystemFont final : public Font {
public:
    // The face matched to `request` (a requestPattern) at the em. nullptr when nothing matches or
    // the face cannot be loaded at that size.
    static std::unique_ptr<SystemFont> open(std::shared_ptr<FontLibrary> library, PatternPtr request, int64_t emPixels);

    // The sum of the characters' hinted advances, no kerning.
    int64_t advance(std::u16string_view text) const override;
    // advance(text) × (ascent + descent) pixels, baseline at the ascent. A character no face has,
    // an unpaired surrogate included, is drawn as the primary face's missing-glyph box. An image
    // over 256 MiB is not made: the result is then empty (0 × 0). An empty text gives a
    // 0 × cell image with no pixels.
    Rendering render(std::u16string_view text) const override;

private:
    struct Glyph {
        const LoadedFace* face;
        FT_UInt index;
    };

    SystemFont(std::shared_ptr<FontLibrary> library, PatternPtr request, int64_t emPixels,
               std::unique_ptr<LoadedFace> primary);
    // The face and glyph that draw the character: the primary face's, else a fallback's, else the
    // primary face's missing glyph.
    Glyph glyphFor(char32_t character) const;
    // The fallback face that has the character, found once and remembered; nullptr when none has.
    const LoadedFace* fallbackFor(char32_t character) const;
    std::vector<Glyph> glyphsOf(std::u16string_view text) const;
    static int64_t widthOf(const std::vector<Glyph>& glyphs);

    std::shared_ptr<FontLibrary> library_;
    PatternPtr request_;
    int64_t emPixels_;
    std::unique_ptr<LoadedFace> primary_;
    // Filled lazily by the const drawing calls; a font is used from one thread.
    mutable std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFace>> fallbackFaces_;
    mutable std::unordered_map<char32_t, const LoadedFace*> fallbackByCharacter_;
};

}  // namespace media::text
