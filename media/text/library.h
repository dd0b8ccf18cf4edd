// The FreeType library and the fontconfig configuration that a FontLibrary and its fonts share.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "media/text/font.h"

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

}  // namespace media::text
