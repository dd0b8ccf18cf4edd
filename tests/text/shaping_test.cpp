// Shaped lines with the suite's Noto faces: the glyphs and positions HarfBuzz itself gives for the
// same face and size, joined and reordered scripts, right-to-left and mixed lines, fallback faces
// by script, and characters no face has.
#include <gtest/gtest.h>

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <memory>
#include <string>

#include "media/text/font.h"
#include "media/text/utf.h"
#include "tests/text/ink.h"
#include "tests/text/rendering_png.h"

namespace tests::text {
namespace {

using media::text::Font;
using media::text::FontLibrary;
using media::text::Rendering;
using media::text::ShapedGlyph;
using media::text::ShapedLine;

constexpr int64_t kEm = 32;

// The captions of the greeting cards, a script each.
const char16_t* const kCaptions[] = {
    u"Joyeux Noël",     u"Весёлого Рождества", u"Καλά Χριστούγεννα", u"メリークリスマス",   u"圣诞快乐",
    u"메리 크리스마스", u"חג מולד שמח",        u"عيد ميلاد مجيد",    u"क्रिसमस की शुभकामनाएं",
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string utf8(std::u16string_view text) { return media::text::toUtf8(text); }

// The ink box of the columns [from, to) of the image.
std::optional<InkBox> inkBoxOfColumns(const Rendering& image, int64_t from, int64_t to) {
    return support::inkBoxWhere(image.width, image.height,
                                [&](int64_t x, int64_t y) { return x >= from && x < to && inkAt(image, x, y); });
}

// The glyph that draws character `cluster`.
const ShapedGlyph* glyphOf(const ShapedLine& line, uint32_t cluster) {
    for (const ShapedGlyph& glyph : line.glyphs)
        if (glyph.cluster == cluster) return &glyph;
    return nullptr;
}

struct FontDeleter {
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

class ShapingTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = FontLibrary::start();
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(FT_Init_FreeType(&freetype), 0);
    }
    void TearDown() override { FT_Done_FreeType(freetype); }

    std::unique_ptr<Font> openFont(const std::string& family) {
        std::unique_ptr<Font> font = library->open(family, kEm, {});
        EXPECT_NE(font, nullptr) << family;
        return font;
    }

    // HarfBuzz's own shaping of the whole text with the face `line` used, at the same size and
    // load flags, in one direction and script.
    void expectHarfBuzzGlyphs(const ShapedLine& line, std::u16string_view text, hb_direction_t direction,
                              hb_script_t script, const std::string& name) {
        ASSERT_EQ(line.faces.size(), 1u) << name;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(freetype, line.faces[0].file.c_str(), line.faces[0].index, &face), 0) << name;
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, kEm), 0) << name;
        const std::unique_ptr<hb_font_t, FontDeleter> font(hb_ft_font_create_referenced(face));
        FT_Done_Face(face);  // the font holds its own reference
        hb_ft_font_set_load_flags(font.get(), line.faces[0].loadFlags);
        const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
        hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0,
                            int(text.size()));
        hb_buffer_set_direction(buffer.get(), direction);
        hb_buffer_set_script(buffer.get(), script);
        hb_buffer_set_flags(buffer.get(), hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
        hb_shape(font.get(), buffer.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        ASSERT_EQ(line.glyphs.size(), count) << name;
        int64_t pen = 0;
        for (unsigned i = 0; i < count; ++i) {
            const ShapedGlyph& glyph = line.glyphs[i];
            EXPECT_EQ(glyph.glyph, infos[i].codepoint) << name << " glyph " << i;
            EXPECT_EQ(glyph.cluster, infos[i].cluster) << name << " glyph " << i;
            EXPECT_EQ(glyph.penX, pen) << name << " glyph " << i;
            EXPECT_EQ(glyph.xAdvance, positions[i].x_advance) << name << " glyph " << i;
            EXPECT_EQ(glyph.xOffset, positions[i].x_offset) << name << " glyph " << i;
            EXPECT_EQ(glyph.yOffset, positions[i].y_offset) << name << " glyph " << i;
            pen += positions[i].x_advance;
        }
        EXPECT_EQ(line.width, (pen + 32) >> 6) << name;
    }

    std::unique_ptr<FontLibrary> library;
    FT_Library freetype = nullptr;
};

TEST_F(ShapingTest, GlyphsAndPositionsAreHarfBuzzsOwnForTheSameFaceAndSize) {
    struct Case {
        const char* family;
        const char16_t* text;
        const char* faceFile;
        hb_direction_t direction;
        hb_script_t script;
    };
    const Case cases[] = {
        {"Noto Sans", u"Joyeux Noël", "NotoSans-Regular.ttf", HB_DIRECTION_LTR, HB_SCRIPT_LATIN},
        {"Noto Serif", u"Καλά Χριστούγεννα", "NotoSerif-Regular.ttf", HB_DIRECTION_LTR, HB_SCRIPT_GREEK},
        {"Noto Sans Arabic", u"عيد ميلاد مجيد", "NotoSansArabic-Regular.ttf", HB_DIRECTION_RTL, HB_SCRIPT_ARABIC},
        {"Noto Sans Hebrew", u"חג מולד שמח", "NotoSansHebrew-Regular.ttf", HB_DIRECTION_RTL, HB_SCRIPT_HEBREW},
        {"Noto Sans Devanagari", u"क्रिसमस की शुभकामनाएं", "NotoSansDevanagari-Regular.ttf", HB_DIRECTION_LTR,
         HB_SCRIPT_DEVANAGARI},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.family) + " " + utf8(c.text);
        const std::unique_ptr<Font> font = openFont(c.family);
        ASSERT_NE(font, nullptr);
        const ShapedLine line = font->shape(c.text);
        ASSERT_FALSE(line.faces.empty()) << name;
        EXPECT_TRUE(endsWith(line.faces[0].file, c.faceFile)) << name << ": " << line.faces[0].file;
        expectHarfBuzzGlyphs(line, c.text, c.direction, c.script, name);
    }
}

TEST_F(ShapingTest, ArabicLettersTakeTheirJoinedFormsInAWord) {
    // Arial has no Arabic: the word comes from the face fontconfig finds, and its spaces with it.
    const std::unique_ptr<Font> font = openFont("Arial");
    ASSERT_NE(font, nullptr);
    const std::u16string text = u"عيد ميلاد مجيد";
    const ShapedLine line = font->shape(text);
    ASSERT_EQ(line.faces.size(), 1u);
    EXPECT_FALSE(endsWith(line.faces[0].file, "LiberationSans-Regular.ttf"));
    // عيد: initial, medial and final forms; ميلاد: initial م, medial ي, final ل before the
    // non-joining ا; each differs from the letter shaped alone.
    for (const uint32_t cluster : {0u, 1u, 2u, 4u, 5u, 6u}) {
        const ShapedLine alone = font->shape(text.substr(cluster, 1));
        const ShapedGlyph* joined = glyphOf(line, cluster);
        ASSERT_TRUE(joined != nullptr && alone.glyphs.size() == 1) << "letter " << cluster;
        EXPECT_NE(joined->glyph, alone.glyphs[0].glyph) << "letter " << cluster;
    }
}

TEST_F(ShapingTest, RightToLeftAndMixedLinesAreLaidInVisualOrder) {
    struct Case {
        const char* name;
        const char16_t* text;
        // Characters (by index) in the order their glyphs stand from left to right.
        std::vector<uint32_t> leftToRight;
    };
    const Case cases[] = {
        {"Hebrew", u"חג מולד שמח", {10, 9, 8, 6, 5, 4, 3, 1, 0}},
        // لا (characters 6 and 7) is one ligature.
        {"Arabic", u"عيد ميلاد مجيد", {13, 12, 11, 10, 8, 6, 5, 4, 2, 1, 0}},
        // Right to left from its first strong letter, the number left to right within it.
        {"Hebrew and a number", u"שמח 2024", {4, 5, 6, 7, 2, 1, 0}},
        // Left to right from the Latin letters, the Hebrew word turned round within it.
        {"Latin and Hebrew", u"Xmas שמח!", {0, 1, 2, 3, 7, 6, 5, 8}},
    };
    const std::unique_ptr<Font> font = openFont("Arial");
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
        const ShapedLine line = font->shape(c.text);
        for (size_t i = 1; i < c.leftToRight.size(); ++i) {
            const ShapedGlyph* left = glyphOf(line, c.leftToRight[i - 1]);
            const ShapedGlyph* right = glyphOf(line, c.leftToRight[i]);
            ASSERT_TRUE(left && right) << c.name << ": characters " << c.leftToRight[i - 1] << ", " << c.leftToRight[i];
            EXPECT_LT(left->penX, right->penX)
                << c.name << ": characters " << c.leftToRight[i - 1] << ", " << c.leftToRight[i];
        }
    }
    // In the picture too: the first letter's ink stands right of the last one's.
    for (const char16_t* text : {u"חג מולד שמח", u"عيد ميلاد مجيد"}) {
        const std::u16string word(text);
        const ShapedLine line = font->shape(word);
        const Rendering image = font->renderShaped(word);
        const ShapedGlyph* first = glyphOf(line, 0);
        const ShapedGlyph* last = glyphOf(line, uint32_t(word.size() - 1));
        ASSERT_TRUE(first && last) << utf8(word);
        const auto firstInk = inkBoxOfColumns(image, first->penX >> 6, (first->penX + first->xAdvance) >> 6);
        const auto lastInk = inkBoxOfColumns(image, last->penX >> 6, (last->penX + last->xAdvance) >> 6);
        ASSERT_TRUE(firstInk && lastInk) << utf8(word);
        EXPECT_GT(firstInk->left, lastInk->right) << utf8(word);
    }
}

TEST_F(ShapingTest, CjkCaptionsComeFromTheCjkFace) {
    const std::unique_ptr<Font> font = openFont("Arial");
    ASSERT_NE(font, nullptr);
    for (const char16_t* text : {u"メリークリスマス", u"圣诞快乐", u"메리 크리스마스"}) {
        const ShapedLine line = font->shape(text);
        ASSERT_EQ(line.faces.size(), 1u) << utf8(text);
        EXPECT_TRUE(endsWith(line.faces[0].file, "NotoSansCJK-Regular.ttc")) << line.faces[0].file;
        EXPECT_EQ(line.glyphs.size(), std::u16string_view(text).size()) << utf8(text);
        const Rendering image = font->renderShaped(text);
        EXPECT_TRUE(inkBox(image)) << utf8(text);
    }
}

TEST_F(ShapingTest, DevanagariConjunctsAndVowelSignsAreShaped) {
    const std::unique_ptr<Font> font = openFont("Arial");
    ASSERT_NE(font, nullptr);
    const std::u16string text = u"क्रिसमस की शुभकामनाएं";
    const ShapedLine line = font->shape(text);
    ASSERT_EQ(line.faces.size(), 1u);
    EXPECT_TRUE(endsWith(line.faces[0].file, "NotoSansDevanagari-Regular.ttf")) << line.faces[0].file;
    // क्र is one conjunct glyph, and the vowel sign ि after it in the text stands before it: the
    // syllable's first glyph is neither क's nor the conjunct's.
    EXPECT_LT(line.glyphs.size(), text.size());
    const uint32_t ka = font->shape(u"क").glyphs.at(0).glyph;
    const uint32_t kra = font->shape(u"क्र").glyphs.at(0).glyph;
    EXPECT_NE(kra, ka);
    ASSERT_GE(line.glyphs.size(), 2u);
    EXPECT_NE(line.glyphs[0].glyph, ka);
    EXPECT_NE(line.glyphs[0].glyph, kra);
    EXPECT_EQ(line.glyphs[1].glyph, kra);
}

TEST_F(ShapingTest, EveryCaptionHasInkAndSizeInBothFamilies) {
    for (const char* family : {"Arial", "Times"}) {
        const std::unique_ptr<Font> font = openFont(family);
        ASSERT_NE(font, nullptr);
        for (const char16_t* text : kCaptions) {
            const std::string name = std::string(family) + " " + utf8(text);
            const ShapedLine line = font->shape(text);
            const Rendering image = font->renderShaped(text);
            EXPECT_FALSE(line.uncovered) << name;
            EXPECT_GT(line.width, 0) << name;
            EXPECT_EQ(image.width, line.width) << name;
            EXPECT_EQ(image.height, line.ascent + line.descent) << name;
            EXPECT_TRUE(wellFormed(image)) << name;
            const auto ink = inkBox(image);
            EXPECT_TRUE(ink) << name;
            // The line box holds every face it uses.
            for (const auto& face : line.faces) {
                EXPECT_GE(line.ascent, face.ascent) << name;
                EXPECT_GE(line.descent, face.descent) << name;
            }
            if (!ink) saveCase(("caption-" + std::string(family)).c_str(), image, image);
        }
    }
}

TEST_F(ShapingTest, ACharacterNoFaceHasIsNamedAndNothingIsShaped) {
    const std::unique_ptr<Font> font = openFont("Arial");
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* name;
        std::u16string text;
        char32_t missing;
    };
    const Case cases[] = {
        {"private use, plane 16", u"Merry \U0010FFFD", 0x10FFFD},
        {"Tangut", u"\U00017000 Xmas", 0x17000},
        {"unpaired surrogate", std::u16string(u"ab") + char16_t(0xD800) + u"cd", 0xD800},
        {"a lone low surrogate last", std::u16string(u"שמח") + char16_t(0xDC00), 0xDC00},
    };
    for (const Case& c : cases) {
        const ShapedLine line = font->shape(c.text);
        EXPECT_EQ(line.uncovered, c.missing) << c.name;
        EXPECT_EQ(font->uncovered(c.text), c.missing) << c.name;
        EXPECT_EQ(line.width, 0) << c.name;
        EXPECT_TRUE(line.glyphs.empty()) << c.name;
        const Rendering image = font->renderShaped(c.text);
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_TRUE(image.rgb.empty()) << c.name;
    }
    // White space and the joiners need no glyph.
    EXPECT_EQ(font->uncovered(u"\u200D\u200C \u00A0\u3000\t"), std::nullopt);
    EXPECT_EQ(font->shape(u"").width, 0);
    EXPECT_EQ(font->shape(std::u16string(media::text::kLongestShapedText + 1, u'a')).width, 0);
}

}  // namespace
}  // namespace tests::text
