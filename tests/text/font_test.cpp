#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "media/text/font.h"
#include "tests/text/ink.h"
#include "tests/text/rendering_png.h"

namespace tests::text {
namespace {

using media::text::Font;
using media::text::FontLibrary;
using media::text::Rendering;

// The five snowflake and star characters the greeting draws.
const char16_t kGlyphCharacters[] = {u'\u2744', u'\u2745', u'\u274B', u'\u2727', u'\u2746'};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = FontLibrary::start();
        ASSERT_NE(library, nullptr);
    }
    std::unique_ptr<Font> openFont(const std::string& family, int64_t em) {
        std::unique_ptr<Font> font = library->open(family, em, {});
        EXPECT_NE(font, nullptr) << family << " at " << em;
        return font;
    }
    std::unique_ptr<FontLibrary> library;
};

TEST_F(FontTest, ArialCellIsAscentPlusDescentOfItsFace) {
    // Arial is Liberation Sans here: 29 above the baseline and 7 below at 32 px.
    const std::unique_ptr<Font> font = openFont("Arial", 32);
    ASSERT_NE(font, nullptr);
    const Rendering image = font->render(u"Arial");
    EXPECT_EQ(image.ascent, 29);
    EXPECT_EQ(image.height, 29 + 7);
    // The width is how far the pen moves, not how far the ink reaches.
    EXPECT_EQ(image.width, font->advance(u"Arial"));
    EXPECT_TRUE(wellFormed(image));
}

TEST_F(FontTest, GlyphCharactersComeFromAFallbackFaceOnThePrimaryBaseline) {
    const std::unique_ptr<Font> arial = openFont("Arial", 32);
    const std::unique_ptr<Font> dejaVu = openFont("DejaVu Sans", 32);
    ASSERT_TRUE(arial && dejaVu);
    for (const char16_t character : kGlyphCharacters) {
        // Made anew in each round, so a failure for one character does not save the images of the
        // next.
        const CaseFailures failures;
        const std::u16string text(1, character);
        char name[32];
        std::snprintf(name, sizeof name, "fallback-U+%04X", static_cast<unsigned>(character));
        const Rendering fromArial = arial->render(text);
        const Rendering fromDejaVu = dejaVu->render(text);
        const auto arialInk = inkBox(fromArial);
        const auto dejaVuInk = inkBox(fromDejaVu);
        EXPECT_TRUE(arialInk && dejaVuInk) << name;
        // The cell stays Liberation Sans's, the advance is DejaVu Sans's own.
        EXPECT_EQ(fromArial.height, 36) << name;
        EXPECT_EQ(fromArial.width, fromDejaVu.width) << name;
        // DejaVu's ascent is 30 and Liberation's 29: on a shared baseline the ink sits one row higher.
        if (arialInk && dejaVuInk) {
            EXPECT_EQ(arialInk->top, dejaVuInk->top - 1) << name;
            EXPECT_EQ(arialInk->left, dejaVuInk->left) << name;
        }
        if (failures.any()) saveCase(name, fromArial, fromDejaVu);
    }
}

TEST_F(FontTest, SnowflakeInDejaVuSansHasItsMeasuredAdvanceAndSize) {
    const std::unique_ptr<Font> font = openFont("DejaVu Sans", 32);
    ASSERT_NE(font, nullptr);
    const Rendering image = font->render(u"\u2744");
    EXPECT_EQ(image.width, 27);
    EXPECT_EQ(image.height, 30 + 8);
    const auto ink = inkBox(image);
    ASSERT_TRUE(ink);
    // FreeType's bitmap is 22 × 24; smoothing may leave its outermost rows or columns empty.
    EXPECT_NEAR(ink->right - ink->left + 1, 22, 1);
    // Box edges are inclusive, hence the + 1: rows 5 to 28 are 24 rows.
    EXPECT_NEAR(ink->bottom - ink->top + 1, 24, 1);
    if (HasFailure()) saveCase("dejavu-snowflake", image);
}

TEST_F(FontTest, CaptionsInTimesHaveTheirMeasuredAdvances) {
    // The em of 67 is what emPixels gives for 50 points at 96 dpi.
    const std::unique_ptr<Font> font = openFont("Times", 67);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->advance(u" Merry"), 185);
    EXPECT_EQ(font->advance(u"Xmas !!!"), 239);
    EXPECT_EQ(font->advance(u""), 0);
    // True only if no kerning falls between the space and the M; the next test takes the space's
    // advance as the column where the M's cell begins.
    EXPECT_EQ(font->advance(u" Merry"), font->advance(u" ") + font->advance(u"Merry"));
}

TEST_F(FontTest, LeadingSpaceOfMerryHoldsNoInk) {
    const std::unique_ptr<Font> font = openFont("Times", 67);
    ASSERT_NE(font, nullptr);
    const Rendering image = font->render(u" Merry");
    const int64_t space = font->advance(u" ");
    ASSERT_GT(space, 0);
    ASSERT_EQ(image.width, 185);
    // The expected image is the drawn one with the space's columns blacked out, so the two differ
    // just where stray ink lies.
    Rendering expected = image;
    bool spaceClear = true;
    for (int64_t y = 0; y < image.height; ++y)
        for (int64_t x = 0; x < space; ++x) {
            // Gathered into one flag, so that stray ink gives one failure and not one per pixel.
            spaceClear = spaceClear && !inkAt(image, x, y);
            std::fill_n(expected.rgb.begin() + (y * image.width + x) * 3, 3, 0);
        }
    EXPECT_TRUE(spaceClear);
    const auto ink = inkBox(image);
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->left, space + 3) << "the M starts right after the space";
    if (HasFailure()) saveCase("merry-leading-space", image, expected);
}

TEST_F(FontTest, UnknownFamilyGetsTheNearestFace) {
    const std::unique_ptr<Font> font = openFont("NoSuchFace123", 32);
    ASSERT_NE(font, nullptr);
    const Rendering image = font->render(u"Merry");
    EXPECT_GT(image.width, 0);
    EXPECT_TRUE(inkBox(image)) << "no ink";
    if (HasFailure()) saveCase("no-such-face", image);
}

TEST_F(FontTest, DefaultFontDrawsAtSixteenPixels) {
    const std::unique_ptr<Font> font = library->openDefault({});
    ASSERT_NE(font, nullptr);
    const Rendering image = font->render(u"Xmas");
    // A 16 px em gives a cell of at least 16 rows and well under twice that.
    EXPECT_GE(image.height, 16);
    EXPECT_LT(image.height, 32);
    EXPECT_TRUE(inkBox(image));
}

TEST_F(FontTest, EmBelowOneOrBeyondFreeTypeOpensNothing) {
    for (const int64_t em : {int64_t{0}, int64_t{-1}, int64_t{-67}, int64_t{1} << 40})
        EXPECT_EQ(library->open("Times", em, {}), nullptr) << em;
    EXPECT_NE(library->open("Times", 1, {}), nullptr);
}

TEST_F(FontTest, RenderingIsAlwaysTheAdvanceByTheCell) {
    const std::unique_ptr<Font> font = openFont("Times", 67);
    ASSERT_NE(font, nullptr);
    // Any letter would do: the height belongs to the primary face, and even text drawn from a
    // fallback face must keep it.
    const int64_t cell = font->render(u"M").height;
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"empty", u""},
        {"overhangs-left", u"j"},             // ink left of the pen
        {"accented", u"\u00C5\u00C7\u01FA"},  // ink near the cell's top and bottom
        {"combining-alone", u"\u0301"},       // no advance at all: nothing to draw into
        {"combining-after", u"a\u0301\u0301\u0301"},
        {"fallback-mix", u"Merry \u2744 Xmas"},
        {"lone-surrogates", u"\xD800x\xDFFF"},
        {"pair-no-face-has", u"\xDB80\xDC00"},  // U+F0000, private use
    };
    for (const auto& c : cases) {
        const CaseFailures failures;
        const Rendering image = font->render(c.text);
        EXPECT_TRUE(wellFormed(image)) << c.name;
        EXPECT_EQ(image.width, font->advance(c.text)) << c.name;
        EXPECT_EQ(image.height, cell) << c.name;
        if (failures.any()) saveCase(std::string("box-") + c.name, image);
    }
}

TEST_F(FontTest, CharactersNoFaceHasDrawTheMissingGlyph) {
    const std::unique_ptr<Font> font = openFont("DejaVu Sans", 32);
    ASSERT_NE(font, nullptr);
    const Rendering lone = font->render(u"\xD800");
    // The pair decodes to 0x10000 + (0x380 << 10) = 0xF0000, a whole character, while 0xD800 alone
    // is half of one; both must end in the same glyph.
    const Rendering unknown = font->render(u"\xDB80\xDC00");
    EXPECT_GT(lone.width, 0);
    EXPECT_TRUE(inkBox(lone)) << "the missing-glyph box has ink";
    EXPECT_TRUE(sameRenderings("missing-glyph", lone, unknown));
    if (HasFailure()) saveCase("missing-glyph", lone, unknown);
}

TEST(FontLibraryLifetime, FontsOutliveTheirLibraryAndLibrariesRestart) {
    std::unique_ptr<Font> font;
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<FontLibrary> library = FontLibrary::start();
        ASSERT_NE(library, nullptr);
        font = library->open("Arial", 32, {});
        ASSERT_NE(font, nullptr);
    }
    EXPECT_TRUE(inkBox(font->render(u"A\u2744")));
}

}  // namespace
}  // namespace tests::text
