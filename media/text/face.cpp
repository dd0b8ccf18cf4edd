#include "media/text/face.h"

#include <hb-ft.h>

#include <utility>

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

// Reads antialias, rgba, lcdfilter, hinting, hintstyle and autohint from a pattern that
// FcFontMatch returned. A property the pattern lacks takes the usual client default: antialias
// on, rgba unknown (greyscale), hinting on, hintstyle full, lcdfilter default, no autohint.
// Hinting off or hintstyle none loads unhinted; otherwise monochrome hints for the mono target,
// slight for the light target, medium the normal target, and full the normal target (LCD or
// LCD_V when smoothing by subpixels).
FaceSettings faceSettings(const FcPattern* matched) {
    FaceSettings settings;
    const bool antialias = boolProperty(matched, FC_ANTIALIAS, true);
    const int rgba = intProperty(matched, FC_RGBA, FC_RGBA_UNKNOWN);
    const bool hinting = boolProperty(matched, FC_HINTING, true);
    const int hintStyle = hinting ? intProperty(matched, FC_HINT_STYLE, FC_HINT_FULL) : FC_HINT_NONE;
    const bool subpixel =
        antialias && (rgba == FC_RGBA_RGB || rgba == FC_RGBA_BGR || rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR);
    const bool vertical = rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR;

    FT_Int32 target = FT_LOAD_TARGET_NORMAL;
    if (!antialias) {
        settings.renderMode = FT_RENDER_MODE_MONO;
        target = FT_LOAD_TARGET_MONO;
    } else if (subpixel) {
        settings.renderMode = vertical ? FT_RENDER_MODE_LCD_V : FT_RENDER_MODE_LCD;
        settings.lcdFilter = lcdFilterFor(intProperty(matched, FC_LCD_FILTER, FC_LCD_DEFAULT));
        settings.blueFirst = rgba == FC_RGBA_BGR || rgba == FC_RGBA_VBGR;
        if (hintStyle == FC_HINT_FULL) target = vertical ? FT_LOAD_TARGET_LCD_V : FT_LOAD_TARGET_LCD;
    }
    if (antialias && hintStyle == FC_HINT_SLIGHT) target = FT_LOAD_TARGET_LIGHT;

    settings.loadFlags = hintStyle == FC_HINT_NONE ? FT_LOAD_NO_HINTING : target;
    if (boolProperty(matched, FC_AUTOHINT, false)) settings.loadFlags |= FT_LOAD_FORCE_AUTOHINT;
    return settings;
}

// FreeType keeps pixel sizes in 16 bits.
constexpr int64_t kLargestEm = 0xFFFF;

// FreeType counts in 64ths of a pixel: 64 gives 1 and 65 gives 2.
int64_t wholePixelsUp(FT_Pos value) { return (value + 63) >> 6; }

}  // namespace

std::unique_ptr<Face> Face::load(std::shared_ptr<const FontLibrary::Handles> library, const FcPattern* matched,
                                 int64_t emPixels) {
    if (!library || matched == nullptr || emPixels < 1 || emPixels > kLargestEm) return nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(matched, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return nullptr;
    int index = 0;
    FcPatternGetInteger(matched, FC_INDEX, 0, &index);

    FT_Face face = nullptr;
    const char* path = reinterpret_cast<const char*>(file);
    if (FT_New_Face(library->freetype, path, index, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<Face>(new Face(std::move(library), face, faceSettings(matched), std::string(path), index));
}

Face::Face(std::shared_ptr<const FontLibrary::Handles> library, FT_Face face, FaceSettings settings, std::string file,
           int index)
    : library_(std::move(library)), face_(face), settings_(settings), file_(std::move(file)), index_(index) {}

Face::~Face() {
    // The shaper holds a reference of its own to the FreeType face.
    if (shaper_ != nullptr) hb_font_destroy(shaper_);
    FT_Done_Face(face_);
}

FT_UInt Face::glyphIndex(char32_t character) const { return FT_Get_Char_Index(face_, character); }

FT_GlyphSlot Face::loadGlyph(FT_UInt index) const {
    return FT_Load_Glyph(face_, index, settings_.loadFlags) == 0 ? face_->glyph : nullptr;
}

int64_t Face::advance(FT_UInt index) const {
    const FT_GlyphSlot slot = loadGlyph(index);
    // Hinted advances are whole pixels already; unhinted ones are rounded to the nearest.
    return slot ? (slot->advance.x + 32) >> 6 : 0;
}

hb_font_t* Face::shaper() const {
    if (shaper_ == nullptr) {
        shaper_ = hb_ft_font_create_referenced(face_);
        hb_ft_font_set_load_flags(shaper_, settings_.loadFlags);
    }
    return shaper_;
}

// FreeType rounds scalable size metrics outwards to whole pixels; rounding again keeps bitmap
// strikes whole too.
int64_t Face::ascent() const { return wholePixelsUp(face_->size->metrics.ascender); }
int64_t Face::descent() const { return wholePixelsUp(-face_->size->metrics.descender); }

}  // namespace media::text
