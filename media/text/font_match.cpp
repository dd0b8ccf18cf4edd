#include "media/text/font_match.h"

namespace media::text {
namespace {

struct CharSetDeleter {
    void operator()(FcCharSet* charSet) const { FcCharSetDestroy(charSet); }
};

}  // namespace

PatternPtr requestPattern(const std::string& familyUtf8, int64_t emPixels) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    const bool built =
        (familyUtf8.empty() ||
         FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()))) &&
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) &&
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN) &&
        // The pixel size lets size-dependent rules of the configuration (say, no smoothing below
        // some size) see the size the face will be drawn at.
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, static_cast<double>(emPixels));
    return built ? std::move(pattern) : nullptr;
}

PatternPtr matchFace(const FontLibrary& library, const FcPattern* request) {
    if (request == nullptr) return nullptr;
    PatternPtr substituted(FcPatternDuplicate(request));
    if (!substituted || !FcConfigSubstitute(library.config(), substituted.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(substituted.get());
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(library.config(), substituted.get(), &result));
}

PatternPtr matchFaceWith(const FontLibrary& library, const FcPattern* request, char32_t character) {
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
