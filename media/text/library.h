// The FreeType library and the fontconfig configuration that every face of one FontSystem uses.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace media::text {

// Shared by the FontSystem and its fonts, so a font that outlives its FontSystem stays usable.
// Both handles are released when the last owner goes.
class FontLibrary {
public:
    // A fresh FreeType library and a fontconfig configuration loaded now (FONTCONFIG_FILE is read
    // at this moment). nullptr when either cannot be made.
    static std::shared_ptr<FontLibrary> start();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FT_Library freetype() const { return freetype_; }
    FcConfig* config() const { return config_; }

private:
    FontLibrary(FT_Library freetype, FcConfig* config) : freetype_(freetype), config_(config) {}
    FT_Library freetype_;
    FcConfig* config_;
};

// Owns an FcPattern.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace media::text
