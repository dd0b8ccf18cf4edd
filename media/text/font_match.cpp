#include "media/text/font_match.h"

namespace media::text {
namespace {

struct CharSetDeleter {
    void operator()(FcCharSet* charSet) const { FcCharSetDestroy(charSet); }
};

// Grey leaves the switch for the shared return, so a value outside the enumeration gives
// FC_RGBA_NONE too. Without a default label, compilers can warn when a new enumerator is not
// handled.
int fcSubpixelOrder(SubpixelOrder order) {
    switch (order) {
        case SubpixelOrder::Rgb: return FC_RGBA_RGB;
        case SubpixelOrder::Bgr: return FC_RGBA_BGR;
        case SubpixelOrder::VerticalRgb: return FC_RGBA_VRGB;
        case SubpixelOrder::VerticalBgr: return FC_RGBA_VBGR;
        case SubpixelOrder::Grey: break;
    }
    return FC_RGBA_NONE;
}

int fcHintStyle(HintStyle style) {
    switch (style) {
        case HintStyle::Unhinted: return FC_HINT_NONE;
        case HintStyle::Slight: return FC_HINT_SLIGHT;
        case HintStyle::Medium: return FC_HINT_MEDIUM;
        case HintStyle::Full: break;
    }
    return FC_HINT_FULL;
}

int fcLcdFilter(LcdFilter filter) {
    switch (filter) {
        case LcdFilter::Off: return FC_LCD_NONE;
        case LcdFilter::Light: return FC_LCD_LIGHT;
        case LcdFilter::Legacy: return FC_LCD_LEGACY;
        case LcdFilter::Default: break;
    }
    return FC_LCD_DEFAULT;
}

// The desktop's settings as the request's own values: fontconfig's "append" defaults then go
// after them and are never read, while its "assign" and "prepend" rules still replace or precede
// them.
bool addSmoothing(FcPattern* pattern, const Smoothing& desktop) {
    bool added = true;
    // An unset option adds nothing, while a stored false is added as a real value. A failed add
    // does not stop the later ones, but &= keeps the result false.
    if (desktop.antialias) added &= FcPatternAddBool(pattern, FC_ANTIALIAS, *desktop.antialias) != FcFalse;
    if (desktop.subpixels)
        added &= FcPatternAddInteger(pattern, FC_RGBA, fcSubpixelOrder(*desktop.subpixels)) != FcFalse;
    if (desktop.hinting) added &= FcPatternAddBool(pattern, FC_HINTING, *desktop.hinting) != FcFalse;
    if (desktop.hintStyle)
        added &= FcPatternAddInteger(pattern, FC_HINT_STYLE, fcHintStyle(*desktop.hintStyle)) != FcFalse;
    if (desktop.lcdFilter)
        added &= FcPatternAddInteger(pattern, FC_LCD_FILTER, fcLcdFilter(*desktop.lcdFilter)) != FcFalse;
    return added;
}

}  // namespace

PatternPtr requestPattern(const std::string& familyUtf8, int64_t emPixels, const Smoothing& desktop) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    // The chain stops at the first add that fails; the half-built pattern is then freed by its
    // PatternPtr.
    const bool built =
        addSmoothing(pattern.get(), desktop) &&
        (familyUtf8.empty() ||
         FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()))) &&
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) &&
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN) &&
        // The pixel size lets size-dependent rules of the configuration (say, no smoothing below
        // some size) see the size the face will be drawn at.
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, static_cast<double>(emPixels));
    return built ? std::move(pattern) : nullptr;
}

PatternPtr matchFace(const FontLibrary::Handles& library, const FcPattern* request) {
    if (request == nullptr) return nullptr;
    PatternPtr substituted(FcPatternDuplicate(request));
    if (!substituted || !FcConfigSubstitute(library.config, substituted.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(substituted.get());
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(library.config, substituted.get(), &result));
}

PatternPtr matchFaceWith(const FontLibrary::Handles& library, const FcPattern* request, char32_t character) {
    if (request == nullptr) return nullptr;
    std::unique_ptr<FcCharSet, CharSetDeleter> charSet(FcCharSetCreate());
    PatternPtr withCharacter(FcPatternDuplicate(request));
    // FcPatternAddCharSet copies the set, so ours is freed here either way.
    if (!charSet || !withCharacter || !FcCharSetAddChar(charSet.get(), character) ||
        !FcPatternAddCharSet(withCharacter.get(), FC_CHARSET, charSet.get()))
        return nullptr;
    return matchFace(library, withCharacter.get());
}

}  // namespace media::text
