// The font library and its fonts: a matched face, with the faces fontconfig finds for characters
// it lacks, and the glyphs laid into a rendering.
#include "media/text/font.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/text/font_faces.h"
#include "media/text/glyph_draw.h"
#include "media/text/utf.h"

namespace media::text {
namespace {

constexpr int64_t kDefaultEmPixels = 16;
}  // namespace

int64_t emPixels(int64_t points, int64_t dpi) {
    int64_t product = 0;
    if (points <= 0 || dpi <= 0 || __builtin_mul_overflow(points, dpi, &product)) return 0;
    // Halves round up, which for positive values is away from zero; split to keep clear of overflow.
    return product / 72 + (product % 72 >= 36 ? 1 : 0);
}

FontLibrary::Handles::~Handles() {
    FcConfigDestroy(config);
    FT_Done_FreeType(freetype);
}

std::unique_ptr<FontLibrary> FontLibrary::start() {
    FT_Library freetype = nullptr;
    if (FT_Init_FreeType(&freetype) != 0) return nullptr;
    // Not FcInit: that keeps one process-wide configuration, and later changes to FONTCONFIG_FILE
    // would go unseen. Each start loads its own.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        FT_Done_FreeType(freetype);
        return nullptr;
    }
    return std::unique_ptr<FontLibrary>(new FontLibrary(std::make_shared<const Handles>(freetype, config)));
}

FontLibrary::FontLibrary(std::shared_ptr<const Handles> handles) : handles_(std::move(handles)) {}
FontLibrary::~FontLibrary() = default;

std::unique_ptr<Font> FontLibrary::open(const std::string& familyUtf8, int64_t emPixels,
                                        const Smoothing& desktop) const {
    if (emPixels < 1) return nullptr;
    PatternPtr request = requestPattern(familyUtf8, emPixels, desktop);
    if (!request) return nullptr;
    const PatternPtr matched = matchFace(*handles_, request.get());
    std::unique_ptr<Face> primary = Face::load(handles_, matched.get(), emPixels);
    if (!primary) return nullptr;
    return std::unique_ptr<Font>(new Font(std::unique_ptr<Font::Faces>(
        new Font::Faces{handles_, std::move(request), emPixels, std::move(primary), {}, {}})));
}

std::unique_ptr<Font> FontLibrary::openDefault(const Smoothing& desktop) const {
    // No family: what fontconfig's substitutions make of an empty request.
    return open("", kDefaultEmPixels, desktop);
}

Font::Font(std::unique_ptr<Faces> faces) : faces_(std::move(faces)) {}
Font::~Font() = default;

const Face* Font::Faces::fallbackFor(char32_t character) const {
    const auto known = fallbackByCharacter.find(character);
    if (known != fallbackByCharacter.end()) return known->second;

    const Face* found = nullptr;
    const PatternPtr matched = matchFaceWith(*library, request.get(), character);
    if (std::unique_ptr<Face> face = Face::load(library, matched.get(), emPixels)) {
        auto& cached = fallbackFaces[{face->file(), face->index()}];
        if (!cached) cached = std::move(face);
        if (cached->glyphIndex(character) != 0) found = cached.get();
    }
    fallbackByCharacter[character] = found;
    return found;
}

Font::Faces::Glyph Font::Faces::glyphFor(char32_t character) const {
    if (isSurrogate(character)) return {primary.get(), 0};
    if (const FT_UInt index = primary->glyphIndex(character)) return {primary.get(), index};
    if (const Face* fallback = fallbackFor(character)) return {fallback, fallback->glyphIndex(character)};
    return {primary.get(), 0};
}

std::vector<Font::Faces::Glyph> Font::Faces::glyphsOf(std::u16string_view text) const {
    std::vector<Glyph> glyphs;
    for (const char32_t character : decodeUtf16(text)) glyphs.push_back(glyphFor(character));
    return glyphs;
}

int64_t Font::Faces::widthOf(const std::vector<Glyph>& glyphs) {
    int64_t width = 0;
    for (const Glyph& glyph : glyphs) width += glyph.face->advance(glyph.index);
    return width;
}

int64_t Font::advance(std::u16string_view text) const { return Faces::widthOf(faces_->glyphsOf(text)); }

Rendering Font::render(std::u16string_view text) const {
    const std::vector<Faces::Glyph> glyphs = faces_->glyphsOf(text);
    const int64_t width = Faces::widthOf(glyphs);
    const Face& primary = *faces_->primary;
    Rendering image;
    image.ascent = primary.ascent();
    const int64_t height = image.ascent + primary.descent();
    if (width <= 0 || height <= 0) {
        image.width = std::max<int64_t>(width, 0);
        image.height = std::max<int64_t>(height, 0);
        return image;
    }
    if (width > kLargestRenderingBytes / 3 / height) return {};
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width * height * 3), 0);

    int64_t pen = 0;
    for (const Faces::Glyph& glyph : glyphs) {
        const FT_GlyphSlot slot = glyph.face->loadGlyph(glyph.index);
        if (slot == nullptr) continue;
        const int64_t advance = (slot->advance.x + 32) >> 6;
        drawLoadedGlyph(*glyph.face, slot, pen, image.ascent, image);
        pen += advance;
    }
    return image;
}

}  // namespace media::text
