// The font library and its fonts: a matched face, with the faces fontconfig finds for characters
// it lacks, and the glyphs laid into a rendering.
#include "media/text/font.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/text/face.h"
#include "media/text/font_match.h"
#include "media/text/utf.h"

namespace media::text {
namespace {

constexpr int64_t kDefaultEmPixels = 16;
constexpr int64_t kLargestImageBytes = int64_t{1} << 28;

using Rgb = std::array<uint8_t, 3>;

// Row `row` of the bitmap; a negative pitch means the rows are stored bottom-up.
const uint8_t* bitmapRow(const FT_Bitmap& bitmap, int64_t row) {
    const int64_t pitch = bitmap.pitch;
    const int64_t first = pitch < 0 ? -pitch * (static_cast<int64_t>(bitmap.rows) - 1) : 0;
    return bitmap.buffer + first + row * pitch;
}

// The bitmap's size in image pixels, and the colour of pixel (x, y) inside it.
struct PixelReader {
    int64_t width = 0;
    int64_t rows = 0;
    Rgb (*read)(const FT_Bitmap&, int64_t x, int64_t y) = nullptr;
};

Rgb readMono(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    const bool set = (bitmapRow(bitmap, y)[x >> 3] >> (7 - (x & 7))) & 1;
    const uint8_t v = set ? 255 : 0;
    return {v, v, v};
}

Rgb readGrey(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    const int64_t levels = std::max<int64_t>(bitmap.num_grays - 1, 1);
    const uint8_t v = static_cast<uint8_t>(std::min<int64_t>(bitmapRow(bitmap, y)[x] * 255 / levels, 255));
    return {v, v, v};
}

Rgb readLcd(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    const uint8_t* p = bitmapRow(bitmap, y) + 3 * x;
    return {p[0], p[1], p[2]};
}

Rgb readLcdVertical(const FT_Bitmap& bitmap, int64_t x, int64_t y) {
    return {bitmapRow(bitmap, 3 * y)[x], bitmapRow(bitmap, 3 * y + 1)[x], bitmapRow(bitmap, 3 * y + 2)[x]};
}

PixelReader readerFor(const FT_Bitmap& bitmap) {
    const int64_t width = bitmap.width;
    const int64_t rows = bitmap.rows;
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO: return {width, rows, readMono};
        case FT_PIXEL_MODE_GRAY: return {width, rows, readGrey};
        case FT_PIXEL_MODE_LCD: return {width / 3, rows, readLcd};
        case FT_PIXEL_MODE_LCD_V: return {width, rows / 3, readLcdVertical};
        default: return {};
    }
}

// Lays `bitmap` into `image` with its top-left pixel at (left, top), keeping in each channel the
// larger of what is there and the glyph's coverage, so touching glyphs merge. Monochrome bitmaps
// give 0 or 255 in all three channels, greyscale ones R = G = B, LCD ones (3 subpixels across,
// or 3 rows down for LCD_V) their red, green and blue, swapped when `blueFirst`. Pixels outside
// the image are dropped; other pixel modes, and an image whose buffer is not width × height × 3,
// are left untouched.
void blitGlyph(const FT_Bitmap& bitmap, int64_t left, int64_t top, bool blueFirst, Rendering& image) {
    const PixelReader reader = readerFor(bitmap);
    if (reader.read == nullptr || bitmap.buffer == nullptr) return;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width * image.height * 3))
        return;
    const int64_t x0 = std::max<int64_t>(0, -left);
    const int64_t y0 = std::max<int64_t>(0, -top);
    const int64_t x1 = std::min(reader.width, image.width - left);
    const int64_t y1 = std::min(reader.rows, image.height - top);
    for (int64_t y = y0; y < y1; ++y) {
        uint8_t* out = image.rgb.data() + ((top + y) * image.width + left) * 3;
        for (int64_t x = x0; x < x1; ++x) {
            Rgb rgb = reader.read(bitmap, x, y);
            if (blueFirst) std::swap(rgb[0], rgb[2]);
            for (int c = 0; c < 3; ++c) out[x * 3 + c] = std::max(out[x * 3 + c], rgb[c]);
        }
    }
}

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

struct Font::Faces {
    struct Glyph {
        const Face* face;
        FT_UInt index;
    };

    // The face and glyph that draw the character: the primary face's, else a fallback's, else the
    // primary face's missing glyph.
    Glyph glyphFor(char32_t character) const;
    // The fallback face that has the character, found once and remembered; nullptr when none has.
    const Face* fallbackFor(char32_t character) const;
    std::vector<Glyph> glyphsOf(std::u16string_view text) const;
    static int64_t widthOf(const std::vector<Glyph>& glyphs);

    std::shared_ptr<const FontLibrary::Handles> library;
    PatternPtr request;
    int64_t emPixels;
    std::unique_ptr<Face> primary;
    // Filled lazily by the const drawing calls; a font is used from one thread.
    mutable std::map<std::pair<std::string, int>, std::unique_ptr<Face>> fallbackFaces;
    mutable std::unordered_map<char32_t, const Face*> fallbackByCharacter;
};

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
    if (width > kLargestImageBytes / 3 / height) return {};
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width * height * 3), 0);

    int64_t pen = 0;
    for (const Faces::Glyph& glyph : glyphs) {
        const FaceSettings& settings = glyph.face->settings();
        const FT_GlyphSlot slot = glyph.face->loadGlyph(glyph.index);
        if (slot == nullptr) continue;
        const int64_t advance = (slot->advance.x + 32) >> 6;
        // The filter belongs to the library, and faces may be configured with different ones.
        if (settings.renderMode == FT_RENDER_MODE_LCD || settings.renderMode == FT_RENDER_MODE_LCD_V)
            FT_Library_SetLcdFilter(glyph.face->library().freetype, settings.lcdFilter);
        if (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, settings.renderMode) == 0)
            blitGlyph(slot->bitmap, pen + slot->bitmap_left, image.ascent - slot->bitmap_top, settings.blueFirst,
                      image);
        pen += advance;
    }
    return image;
}

}  // namespace media::text
