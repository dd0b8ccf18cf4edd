/*
 * Turns the properties of a matched pattern into the load flags and render mode FreeType needs.
 * Smoothing picks the render mode, smoothing and hint style together pick the hinting target, and
 * the later steps override the earlier ones, so their order matters.
 */
#include "media/text/face_settings.h"

namespace media::text {
namespace {

bool boolProperty(const FcPattern* pattern, const char* name, bool fallback) {
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, name, 0, &value) == FcResultMatch ? value != FcFalse : fallback;
}

int intProperty(const FcPattern* pattern, const char* name, int fallback) {
    int value = 0;
    return FcPatternGetInteger(pattern, name, 0, &value) == FcResultMatch ? value : fallback;
}

FT_LcdFilter lcdFilterFor(int fcFilter) {
    switch (fcFilter) {
        case FC_LCD_NONE: return FT_LCD_FILTER_NONE;
        case FC_LCD_LIGHT: return FT_LCD_FILTER_LIGHT;
        case FC_LCD_LEGACY: return FT_LCD_FILTER_LEGACY;
        default: return FT_LCD_FILTER_DEFAULT;
    }
}

}  // namespace

FaceSettings faceSettings(const FcPattern* matched) {
    FaceSettings settings;
    const bool antialias = boolProperty(matched, FC_ANTIALIAS, true);
    const int rgba = intProperty(matched, FC_RGBA, FC_RGBA_UNKNOWN);
    const bool hinting = boolProperty(matched, FC_HINTING, true);
    // With hinting off the style in the pattern is not read.
    const int hintStyle = hinting ? intProperty(matched, FC_HINT_STYLE, FC_HINT_FULL) : FC_HINT_NONE;
    // An unknown or absent subpixel order falls through to greyscale.
    const bool subpixel =
        antialias && (rgba == FC_RGBA_RGB || rgba == FC_RGBA_BGR || rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR);
    const bool vertical = rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR;

    FT_Int32 target = FT_LOAD_TARGET_NORMAL;
    // Monochrome wins over any subpixel order the pattern names.
    if (!antialias) {
        settings.renderMode = FT_RENDER_MODE_MONO;
        target = FT_LOAD_TARGET_MONO;
    } else if (subpixel) {
        settings.renderMode = vertical ? FT_RENDER_MODE_LCD_V : FT_RENDER_MODE_LCD;
        settings.lcdFilter = lcdFilterFor(intProperty(matched, FC_LCD_FILTER, FC_LCD_DEFAULT));
        settings.blueFirst = rgba == FC_RGBA_BGR || rgba == FC_RGBA_VBGR;
        // Medium hinting keeps the normal target even though the glyph is rendered for subpixels.
        if (hintStyle == FC_HINT_FULL) target = vertical ? FT_LOAD_TARGET_LCD_V : FT_LOAD_TARGET_LCD;
    }
    // Slight hinting changes only the target, so subpixel text keeps its LCD render mode. The
    // antialias test keeps the mono target for monochrome text.
    if (antialias && hintStyle == FC_HINT_SLIGHT) target = FT_LOAD_TARGET_LIGHT;

    settings.loadFlags = hintStyle == FC_HINT_NONE ? FT_LOAD_NO_HINTING : target;
    // Added to the flags chosen above, so the target is kept.
    if (boolProperty(matched, FC_AUTOHINT, false)) settings.loadFlags |= FT_LOAD_FORCE_AUTOHINT;
    return settings;
}

}  // namespace media::text
