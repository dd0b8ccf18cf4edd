#include "media/text/library.h"

namespace media::text {

std::shared_ptr<FontLibrary> FontLibrary::start() {
    FT_Library freetype = nullptr;
    if (FT_Init_FreeType(&freetype) != 0) return nullptr;
    // Not FcInit: that keeps one process-wide configuration, and later changes to FONTCONFIG_FILE
    // would go unseen. Each start loads its own.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        FT_Done_FreeType(freetype);
        return nullptr;
    }
    return std::shared_ptr<FontLibrary>(new FontLibrary(freetype, config));
}

FontLibrary::~FontLibrary() {
    FcConfigDestroy(config_);
    FT_Done_FreeType(freetype_);
}

}  // namespace media::text
