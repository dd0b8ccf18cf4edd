// Shaped text through the runtime: captions in every script measured and drawn into sprites the
// size of their box, a character no face has refused by each operation and named by
// UncoveredCharacter (started or not), and the calls in the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/media.h"
#include "media/platform/platform.h"
#include "media/setup.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/trace_capture.h"

namespace tests::runtime {
namespace {

class ShapedText : public support::RuntimeTest {};

constexpr int64_t kFont = 3;
constexpr int64_t kSprite = 4;
constexpr media::Colour32 kWhite = -1;

// A transparent sprite of the size, with the context open on it and font kFont selected.
void beginTransparentSprite(int64_t width, int64_t height) {
    ASSERT_TRUE(media::MakeSprite(kSprite, width, height, media::OwnAlphaChannel));
    ASSERT_TRUE(media::BeginSpriteDrawing(kSprite));
    media::FillBox(0, 0, width, height, 0);
    ASSERT_TRUE(media::SelectFont(kFont));
}

int64_t inkedPixels(const media::SpriteData& sprite) {
    int64_t inked = 0;
    for (const uint32_t pixel : sprite.pixels) inked += pixel >> 24 != 0;
    return inked;
}

TEST_F(ShapedText, EveryCaptionIsMeasuredAndDrawnInItsBox) {
    start();
    ASSERT_TRUE(media::OpenFont(kFont, u"Arial", 24));
    const char16_t* const captions[] = {
        u"Joyeux Noël",     u"Весёлого Рождества", u"Καλά Χριστούγεννα", u"メリークリスマス",   u"圣诞快乐",
        u"메리 크리스마스", u"חג מולד שמח",        u"عيد ميلاد مجيد",    u"क्रिसमस की शुभकामनाएं", u" Merry",
    };
    for (const char16_t* const& caption : captions) {
        SCOPED_TRACE(testing::Message() << "caption " << (&caption - captions));
        const int64_t width = media::ShapedTextWidth(kFont, caption);
        const int64_t height = media::ShapedTextHeight(kFont, caption);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        // The sprite is one pixel wider and taller than the box: the box alone is drawn.
        beginTransparentSprite(width + 1, height + 1);
        EXPECT_EQ(media::DrawShapedTextAt(0, 0, caption, kWhite, 0), width);
        media::EndDrawing();
        const media::SpriteData& drawn = *media::InspectSprite(kSprite);
        EXPECT_GT(inkedPixels(drawn), width);
        beginTransparentSprite(width + 1, height + 1);
        EXPECT_EQ(media::DrawShapedTextAt(0, 0, caption, kWhite, media::PackRGBA(0, 0, 255, 255)), width);
        media::EndDrawing();
        const media::SpriteData& filled = *media::InspectSprite(kSprite);
        EXPECT_EQ(inkedPixels(filled), width * height);
    }
}

TEST_F(ShapedText, ACharacterNoFaceHasIsNamedAndNotDrawn) {
    const std::string uncovered = "no installed font has the character U+10FFFD";
    // Before the runtime starts, with fonts of its own.
    EXPECT_EQ(media::UncoveredCharacter("Frohe \xF4\x8F\xBF\xBD", "Arial"), uncovered);
    EXPECT_EQ(media::UncoveredCharacter("\xD7\x97\xD7\x92 \xE2\x80\x8D\xE0\xA4\x95", "Arial"), "");
    EXPECT_EQ(media::UncoveredCharacter("\xED\xA0\x80", "Arial"), "the text is not UTF-8");
    start();
    EXPECT_EQ(media::UncoveredCharacter("Frohe \xF4\x8F\xBF\xBD", "Times"), uncovered);
    EXPECT_EQ(media::UncoveredCharacter("\xE5\x9C\xA3\xE8\xAF\x9E", "Times"), "");

    ASSERT_TRUE(media::OpenFont(kFont, u"Arial", 24));
    const std::u16string text = u"Frohe \U0010FFFD";
    EXPECT_EQ(media::ShapedTextWidth(kFont, text), 0);
    EXPECT_EQ(media::ShapedTextHeight(kFont, text), 0);
    EXPECT_EQ(media::ShapedTextWidth(kFont, std::u16string(u"Fro") + char16_t(0xDBFF)), 0);
    beginTransparentSprite(64, 64);
    EXPECT_EQ(media::DrawShapedTextAt(5, 5, text, kWhite, kWhite), 5);
    media::EndDrawing();
    EXPECT_EQ(inkedPixels(*media::InspectSprite(kSprite)), 0);
    // No such font, no text.
    EXPECT_EQ(media::ShapedTextWidth(kFont + 1, u"Frohe"), 0);
    EXPECT_EQ(media::ShapedTextHeight(kFont, u""), 0);
}

TEST_F(ShapedText, TheCallsAreTraced) {
    start();
    support::TraceCapture capture;
    media::OpenFont(kFont, u"Arial", 24);
    const int64_t width = media::ShapedTextWidth(kFont, u"שמח");
    const int64_t height = media::ShapedTextHeight(kFont, u"שמח");
    media::MakeSprite(kSprite, width, height, media::OwnAlphaChannel);
    media::BeginSpriteDrawing(kSprite);
    media::SelectFont(kFont);
    media::DrawShapedTextAt(2, 1, u"שמח", kWhite, 0);
    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "ShapedTextWidth 3 \"שמח\" -> " + std::to_string(width));
    EXPECT_EQ(lines[2], "ShapedTextHeight 3 \"שמח\" -> " + std::to_string(height));
    EXPECT_EQ(lines[6], "DrawShapedTextAt 2 1 \"שמח\" -1 0 -> " + std::to_string(2 + width));
}

}  // namespace
}  // namespace tests::runtime
