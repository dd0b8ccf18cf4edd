/*
 * Measures and draws text with a primary face and fallback faces loaded on demand. advance and
 * render both start from glyphsOf, which decodes the text and picks a face and glyph for each
 * character, so the measured width and the drawn image rest on the same choices. render then
 * rasterises glyph by glyph and hands the bitmaps to blitGlyph. Glyphs and the character map hold
 * bare pointers to faces owned by primary_ and fallbackFaces_, so no entry may be dropped from
 * there while they are in use.
 */
#include "media/text/system_font.h"

#include "media/text/font_match.h"
#include "media/text/glyph_blit.h"
#include "media/text/utf.h"

namespace media::text {
namespace {

constexpr int64_t kLargestImageBytes = int64_t{1} << 28;

}  // namespace

std::unique_ptr<SystemFont> SystemFont::open(std::shared_ptr<FontLibrary> library, PatternPtr request,
                                             int64_t emPixels) {
    if (!library || !request) return nullptr;
    const PatternPtr matched = matchFace(*library, request.get());
    std::unique_ptr<LoadedFace> primary = LoadedFace::load(library, matched.get(), emPixels);
    if (!primary) return nullptr;
    return std::unique_ptr<SystemFont>(
        new SystemFont(std::move(library), std::move(request), emPixels, std::move(primary)));
}

SystemFont::SystemFont(std::shared_ptr<FontLibrary> library, PatternPtr request, int64_t emPixels,
                       std::unique_ptr<LoadedFace> primary)
    : library_(std::move(library)), request_(std::move(request)), emPixels_(emPixels), primary_(std::move(primary)) {}

const LoadedFace* SystemFont::fallbackFor(char32_t character) const {
    // A remembered nullptr counts as known, so a character that no face has costs one fontconfig
    // match, not one per use.
    const auto known = fallbackByCharacter_.find(character);
    if (known != fallbackByCharacter_.end()) return known->second;

    const LoadedFace* found = nullptr;
    const PatternPtr matched = matchFaceWith(*library_, request_.get(), character);
    if (std::unique_ptr<LoadedFace> face = LoadedFace::load(library_, matched.get(), emPixels_)) {
        // Different characters often match the same face. Keying by file and index keeps the first
        // copy loaded, and a later duplicate is freed when this block ends.
        auto& cached = fallbackFaces_[{face->file(), face->index()}];
        if (!cached) cached = std::move(face);
        // The match is only the nearest face and may lack the character, so the glyph is checked
        // before the face is accepted.
        if (cached->glyphIndex(character) != 0) found = cached.get();
    }
    fallbackByCharacter_[character] = found;
    return found;
}

SystemFont::Glyph SystemFont::glyphFor(char32_t character) const {
    if (isSurrogate(character)) return {primary_.get(), 0};
    if (const FT_UInt index = primary_->glyphIndex(character)) return {primary_.get(), index};
    if (const LoadedFace* fallback = fallbackFor(character)) return {fallback, fallback->glyphIndex(character)};
    return {primary_.get(), 0};
}

std::vector<SystemFont::Glyph> SystemFont::glyphsOf(std::u16string_view text) const {
    std::vector<Glyph> glyphs;
    for (const char32_t character : decodeUtf16(text)) glyphs.push_back(glyphFor(character));
    return glyphs;
}

int64_t SystemFont::widthOf(const std::vector<Glyph>& glyphs) {
    int64_t width = 0;
    for (const Glyph& glyph : glyphs) width += glyph.face->advance(glyph.index);
    return width;
}

int64_t SystemFont::advance(std::u16string_view text) const { return widthOf(glyphsOf(text)); }

Rendering SystemFont::render(std::u16string_view text) const {
    const std::vector<Glyph> glyphs = glyphsOf(text);
    const int64_t width = widthOf(glyphs);
    Rendering image;
    image.ascent = primary_->ascent();
    // The cell comes from the primary face alone; a taller fallback glyph is clipped by blitGlyph.
    const int64_t height = image.ascent + primary_->descent();
    if (width <= 0 || height <= 0) {
        image.width = std::max<int64_t>(width, 0);
        image.height = std::max<int64_t>(height, 0);
        return image;
    }
    // Dividing the limit avoids overflow in width * height * 3. At a height of 20, the widest
    // image allowed is 4473924 pixels.
    if (width > kLargestImageBytes / 3 / height) return {};
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width * height * 3), 0);

    int64_t pen = 0;
    for (const Glyph& glyph : glyphs) {
        const FaceSettings& settings = glyph.face->settings();
        const FT_GlyphSlot slot = glyph.face->loadGlyph(glyph.index);
        if (slot == nullptr) continue;
        // Advances are in 1/64 pixel, and adding 32 rounds to the nearest: 650 gives 10, 672 gives
        // 11.
        const int64_t advance = (slot->advance.x + 32) >> 6;
        // The filter belongs to the library, and faces may be configured with different ones.
        if (settings.renderMode == FT_RENDER_MODE_LCD || settings.renderMode == FT_RENDER_MODE_LCD_V)
            FT_Library_SetLcdFilter(glyph.face->library().freetype(), settings.lcdFilter);
        // A slot that already holds a bitmap needs no rendering. bitmap_top counts upwards from
        // the baseline, so an ascent of 15 and a top of 12 start at row 3.
        if (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, settings.renderMode) == 0)
            blitGlyph(slot->bitmap, pen + slot->bitmap_left, image.ascent - slot->bitmap_top, settings.blueFirst,
                      image);
        pen += advance;
    }
    return image;
}

}  // namespace media::text
