// How one matched face is hinted and smoothed, as fontconfig's settings for it say.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H

namespace media::text {

struct FaceSettings {
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    // Only used with the LCD render modes.
    FT_LcdFilter lcdFilter = FT_LCD_FILTER_DEFAULT;
    // The subpixels run blue, green, red (bgr, vbgr) instead of FreeType's red, green, blue.
    bool blueFirst = false;
};

// Reads antialias, rgba, lcdfilter, hinting, hintstyle and autohint from a pattern that
// FcFontMatch returned. A property the pattern lacks takes the usual client default: antialias
// on, rgba unknown (greyscale), hinting on, hintstyle full, lcdfilter default, no autohint.
// Hinting off or hintstyle none loads unhinted; otherwise monochrome hints for the mono target,
// slight for the light target, medium the normal target, and full the normal target (LCD or
// LCD_V when smoothing by subpixels).
FaceSettings faceSettings(const FcPattern* matched);

}  // namespace media::text
