// The seven text sprites the greeting makes, through this machine's own fonts.
#include <gtest/gtest.h>

#include <string>

#include "greeting/steps.h"
#include "media/media.h"
#include "media/setup.h"
#include "media/text/font.h"
#include "tests/textsprites/text_sprites_fixture.h"

namespace tests::textsprites {
namespace {

constexpr int32_t kWhite = -1;
// The same red appears as 0x0000FF in the pixel checks, which compare colour without alpha.
const int32_t kRed = int32_t(media::PackRGBA(255, 0, 0, 255));

TEST_F(TextSprites, SevenSpritesOfTheirSizesHoldInkInTheirOwnColourOnly) {
    startAt();
    greeting::MakeTextSprites();
    // The list has to match exactly, so a scratch sprite left behind by the greeting would fail
    // here as well as a missing one.
    EXPECT_EQ(media::SpriteNumbers(), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6}));
    for (const SpriteCase& c : kTextSprites) {
        SCOPED_TRACE("sprite " + std::to_string(c.number));
        std::optional<Pixels> sprite = copySprite(c.number);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->width, c.width);
        EXPECT_EQ(sprite->height, c.height);
        const int64_t impure = impurePixels(*sprite, c.rgb);
        // A glyph or a word, not a stray pixel: a tenth of the sprite at least.
        const int64_t ink = inkPixels(*sprite);
        EXPECT_EQ(impure, 0);
        // Multiplying the ink avoids a rounded division: a 32 by 32 sprite needs 103 inked pixels,
        // since 102 * 10 is below 1024, and a 256 by 80 one needs 2048.
        EXPECT_GE(ink * 10, c.width * c.height) << ink;
        EXPECT_GT(partialPixels(*sprite), 0) << "the edges are smoothed by default";
        if (impure != 0 || ink * 10 < c.width * c.height) {
            support::saveFailedImage(std::to_string(c.number), sprite->view(), true);
        }
    }
}

TEST_F(TextSprites, TheLeadingSpaceOfMerryIsTransparentAndMovesTheWordRightByItsAdvance) {
    startAt();
    greeting::MakeTextSprites();  // leaves "Times" 50 under font 0
    // Measured in whatever font 0 holds now, so this has to come after MakeTextSprites and before
    // anything reopens that number.
    const int64_t space = advanceOf(0, u" ");
    ASSERT_GT(space, 0);
    // The advances must add up exactly, otherwise moving the word by a whole number of pixels
    // could not reproduce the sprite.
    EXPECT_EQ(advanceOf(0, u" Merry"), space + advanceOf(0, u"Merry"));

    // Number 7 lies outside the greeting's 0 to 6, so the comparison word overwrites none of its
    // sprites. Size, font and colour are the same as for " Merry", which leaves the space as the
    // only difference.
    greeting::MakeTextSprite(7, u"Merry", 256, 80, kRed);
    const Pixels merry = *copySprite(greeting::MerrySprite);
    const Pixels word = *copySprite(7);
    const std::optional<InkBox> box = inkBox(merry);
    ASSERT_TRUE(box);
    EXPECT_GE(box->left, space);
    // " Merry" is "Merry" moved right by one space advance, nothing more.
    Pixels shifted{256, 80, std::vector<uint32_t>(256 * 80, 0)};
    // Starting at x = space keeps x - space from going negative and leaves the columns under the
    // space at 0. The last columns of the word fall off the right edge, as they do in the real
    // sprite.
    for (int64_t y = 0; y < 80; ++y)
        for (int64_t x = space; x < 256; ++x) shifted.argb[size_t(y * 256 + x)] = word.at(x - space, y);
    EXPECT_TRUE(samePixels(merry, shifted, "merry"));
}

// Sprites hold finished pixels and not a link to their font, so opening another face under number
// 0 must not alter what was drawn with the first.
TEST_F(TextSprites, ReplacingFontZeroLeavesTheGlyphSpritesAsTheyWere) {
    startAt();
    const char16_t* glyphs[] = {u"\u2744", u"\u2745", u"\u274B", u"\u2727", u"\u2746"};
    ASSERT_NE(media::OpenFont(0, u"Arial", 24), 0);
    std::vector<Pixels> before;
    for (int64_t n = 0; n < 5; ++n) {
        greeting::MakeTextSprite(n, glyphs[n], 32, 32, kWhite);
        before.push_back(*copySprite(n));
    }
    ASSERT_NE(media::OpenFont(0, u"Times", 50), 0);
    // The new font is also drawn with before comparing, so the check covers its use and not only
    // the replacement.
    greeting::MakeTextSprite(greeting::MerrySprite, u" Merry", 256, 80, kRed);
    greeting::MakeTextSprite(greeting::XmasSprite, u"Xmas !!!", 256, 80, int32_t(media::PackRGBA(0, 255, 0, 255)));
    for (int64_t n = 0; n < 5; ++n) {
        // Without this check, two blank sprites would count as equal and the test would pass with
        // nothing drawn.
        EXPECT_GT(inkPixels(before[size_t(n)]), 0) << n;
        EXPECT_TRUE(samePixels(*copySprite(n), before[size_t(n)], std::to_string(n))) << n;
    }
}

TEST_F(TextSprites, AFaceNameThatMatchesNothingStillDrawsText) {
    startAt();
    // An unknown name still gives a nonzero result, with another face standing in. At 96 dpi, 50
    // points come to 50 * 96 / 72 = 66.7, so characters are about 67 pixels high.
    ASSERT_NE(media::OpenFont(0, u"NoSuchFace123", 50), 0);
    struct Case {
        std::u16string text;
        int64_t width, height;
    };
    for (const Case& c : {Case{u"Merry", 256, 80}, Case{u"\u2744", 64, 64}}) {
        greeting::MakeTextSprite(7, c.text, c.width, c.height, kRed);
        const Pixels drawn = *copySprite(7);
        // The floor is a twentieth of the area: 1024 pixels for the word and 205 for the glyph.
        EXPECT_GE(inkPixels(drawn) * 20, c.width * c.height) << c.width;
        EXPECT_EQ(impurePixels(drawn, 0x0000FF), 0) << c.width;
    }
}

TEST_F(TextSprites, TextWithoutInkLeavesItsSpriteWhollyTransparent) {
    startAt();
    greeting::MakeTextSprites();
    for (const std::u16string& text : {std::u16string(u" "), std::u16string(u"   ")}) {
        greeting::MakeTextSprite(7, text, 32, 32, kWhite);
        const Pixels sprite = *copySprite(7);
        // Comparing whole pixels is stricter than counting ink, because it also catches colour
        // left behind under an alpha of 0.
        EXPECT_EQ(sprite.argb, std::vector<uint32_t>(32 * 32, 0)) << text.size() << " spaces";
    }
}

TEST_F(TextSprites, ASpriteThatCannotBeMadeIsLeftAloneByTheDrawingCalls) {
    startAt();
    greeting::MakeTextSprites();
    std::vector<Pixels> before;
    // Taken before the refused calls, as the proof that later drawing touched none of the
    // surviving sprites.
    for (int64_t n = 0; n <= 6; ++n) before.push_back(*copySprite(n));

    greeting::MakeTextSprite(7, u"Merry", 0, 80, kRed);                             // never made
    greeting::MakeTextSprite(greeting::XmasSprite, u"Xmas !!!", 256, 20000, kRed);  // too tall: freed
    // Number 7 never appears, and 6 is gone although the greeting had made it: a refused size does
    // not keep the old sprite.
    EXPECT_EQ(media::SpriteNumbers(), (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(media::BeginSpriteDrawing(7), 0);
    EXPECT_EQ(media::BeginSpriteDrawing(greeting::XmasSprite), 0);
    // With no context open the drawing calls change nothing.
    EXPECT_EQ(media::SetDrawMode(media::DrawBlend), 0);
    EXPECT_EQ(media::SelectFont(0), 0);
    // An opaque white fill of this size would show in any sprite it reached, so the comparison
    // below would notice it.
    media::FillBox(0, 0, 256, 80, -1);
    // The result is the starting x plus the advance; getting 5 back for x = 5 means that nothing
    // was advanced.
    EXPECT_EQ(media::DrawTextAt(5, 0, u"Merry", -1, -1), 5);
    media::EndDrawing();
    // Stops at 5 because sprite 6 was freed above, and copySprite would return nothing to
    // dereference.
    for (int64_t n = 0; n <= 5; ++n) EXPECT_TRUE(samePixels(*copySprite(n), before[size_t(n)], std::to_string(n))) << n;
    // And a context can still be opened afterwards.
    EXPECT_NE(media::BeginSpriteDrawing(0), 0);
    media::EndDrawing();
}

TEST_F(TextSprites, TextIsDrawnInTheDefaultFontWhenFontZeroCouldNotBeMade) {
    startAt();
    const std::unique_ptr<media::text::FontLibrary> fonts = media::text::FontLibrary::start();
    ASSERT_TRUE(fonts);
    const std::unique_ptr<media::text::Font> fallback = fonts->openDefault({});
    ASSERT_TRUE(fallback);
    const Pixels expected = spriteFromRendering(fallback->render(u"Merry"), 256, 80, 0x0000FF);
    ASSERT_GT(inkPixels(expected), 0);

    ASSERT_NE(media::OpenFont(0, u"Times", 50), 0);
    EXPECT_EQ(media::OpenFont(0, u"Times", 0), 0);  // destroys "Times" and makes nothing
    greeting::MakeTextSprite(7, u"Merry", 256, 80, kRed);
    EXPECT_TRUE(samePixels(*copySprite(7), expected, "no-font"));

    // A font destroyed while an open context draws with it leaves that context the default font.
    ASSERT_NE(media::OpenFont(0, u"Times", 50), 0);
    media::MakeSprite(8, 256, 80, media::OwnAlphaChannel);
    ASSERT_NE(media::BeginSpriteDrawing(8), 0);
    media::FillBox(0, 0, 256, 80, 0);
    media::SetDrawMode(media::DrawBlend);
    media::SelectFont(0);
    media::OpenFont(0, u"Times", 0);
    EXPECT_EQ(media::DrawTextAt(0, 0, u"Merry", kRed, media::PackRGBA(255, 255, 255, 0)), fallback->advance(u"Merry"));
    media::EndDrawing();
    EXPECT_TRUE(samePixels(*copySprite(8), expected, "destroyed-font"));
}

}  // namespace
}  // namespace tests::textsprites
