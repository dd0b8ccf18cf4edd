// The FreeType and fontconfig handles a FontLibrary and its fonts share, and choosing faces through
// fontconfig: by family name, or by a character they must have.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "media/text/font.h"
#include "media/text/smoothing.h"

#include <cstdint>
#include <memory>
#include <string>

namespace media::text {

// Both handles are released when the last owner goes.
struct FontLibrary::Handles {
    Handles(FT_Library freetype, FcConfig* config) : freetype(freetype), config(config) {}
    ~Handles();
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    const FT_Library freetype;
    FcConfig* const config;
};

// Owns an FcPattern.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// A request for a regular upright face of the family at the em (in pixels), smoothed as the
// desktop says where it says (see smoothing.h for what overrides it), before any substitution.
// An empty family asks for nothing in particular (the default face). nullptr when fontconfig
// cannot build the pattern.
PatternPtr requestPattern(const std::string& familyUtf8, int64_t emPixels, const Smoothing& desktop);

// The face fontconfig matches to the request after its substitutions, render settings included
// (FcFontMatch applies the configuration's font rules). A family no face bears gets the nearest
// face. nullptr when nothing matches (no fonts at all).
PatternPtr matchFace(const FontLibrary::Handles& library, const FcPattern* request);

// The face fontconfig matches to the request when it must also hold `character`: the fallback
// for a character the requested face lacks. May still lack the character when no face has it;
// nullptr when nothing matches.
PatternPtr matchFaceWith(const FontLibrary::Handles& library, const FcPattern* request, char32_t character);

}  // namespace media::text
