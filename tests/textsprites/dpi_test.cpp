// The fonts' character heights follow the desktop's font dpi; at scale 1 the sprites keep their
// sizes and cut what outgrows them (the show makes them at its own scale: tests/show/scale_test.cpp).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "greeting/steps.h"
#include "media/media.h"
#include "media/text/font.h"
#include "tests/textsprites/text_sprites_fixture.h"

namespace tests::textsprites {
namespace {

struct DpiCase {
    int64_t dpi;
    int64_t arialEm;  // 24 points
    int64_t timesEm;  // 50 points
    bool cut;         // whether the text outgrows its sprites
};

void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.dpi << " dpi"; }

class TextSpritesAtDpi : public TextSprites, public ::testing::WithParamInterface<DpiCase> {};

std::string caseName(const ::testing::TestParamInfo<DpiCase>& info) { return std::to_string(info.param.dpi) + "dpi"; }

const std::u16string kSentence = u"The quick brown fox jumps over the lazy dog";

// What font 0 draws of kSentence, in a sprite wide and tall enough for all of it.
Pixels drawnByFontZero() {
    greeting::MakeTextSprite(7, kSentence, 2048, 160, -1);
    return *copySprite(7);
}

TEST_P(TextSpritesAtDpi, FontsAreDrawnAtTheCharacterHeightOfTheirPointsAtThisDpi) {
    const DpiCase c = GetParam();
    startAt(c.dpi);
    const std::unique_ptr<media::text::FontLibrary> fonts = media::text::FontLibrary::start();
    ASSERT_TRUE(fonts);
    struct Face {
        std::u16string name;
        std::string utf8;
        int64_t points, em;
    };
    for (const Face& face : {Face{u"Arial", "Arial", 24, c.arialEm}, Face{u"Times", "Times", 50, c.timesEm}}) {
        SCOPED_TRACE(face.utf8);
        ASSERT_NE(media::OpenFont(0, face.name, face.points), 0);
        const Pixels drawn = drawnByFontZero();
        const int64_t advance = advanceOf(0, kSentence);
        // The same face opened at the table's em height draws the same pixels; one pixel more or
        // less does not.
        for (int64_t em : {face.em - 1, face.em, face.em + 1}) {
            const std::unique_ptr<media::text::Font> font = fonts->open(face.utf8, em, {});
            ASSERT_TRUE(font);
            const Pixels expected = spriteFromRendering(font->render(kSentence), 2048, 160, 0xFFFFFF);
            if (em == face.em) {
                EXPECT_EQ(advance, font->advance(kSentence));
                EXPECT_TRUE(samePixels(drawn, expected, face.utf8 + "-" + std::to_string(em)));
            } else {
                EXPECT_NE(advance, font->advance(kSentence)) << em;
                EXPECT_NE(drawn.argb, expected.argb) << em;
            }
        }
    }
}

TEST_P(TextSpritesAtDpi, TextIsCutAtTheSpriteEdgesNotFittedToThem) {
    const DpiCase c = GetParam();
    startAt(c.dpi);
    greeting::MakeTextSprites();
    // The same texts again in sprites twice the size: what the real sprites lost is what these
    // hold beyond them.
    struct Text {
        int64_t number;
        std::u16string text;
    };
    const std::vector<Text> glyphs = {{0, u"\u2744"}, {1, u"\u2745"}, {2, u"\u274B"}, {3, u"\u2727"}, {4, u"\u2746"}};
    const std::vector<Text> captions = {{greeting::MerrySprite, u" Merry"}, {greeting::XmasSprite, u"Xmas !!!"}};
    std::vector<Pixels> whole;
    media::OpenFont(0, u"Arial", 24);
    for (const Text& t : glyphs) {
        greeting::MakeTextSprite(10, t.text, 64, 64, -1);
        whole.push_back(*copySprite(10));
    }
    media::OpenFont(0, u"Times", 50);
    for (const Text& t : captions) {
        greeting::MakeTextSprite(10, t.text, 512, 160, -1);
        whole.push_back(*copySprite(10));
    }
    for (const SpriteCase& s : kTextSprites) {
        SCOPED_TRACE("sprite " + std::to_string(s.number));
        const Pixels sprite = *copySprite(s.number);
        const Pixels& big = whole[size_t(s.number)];
        // The sprite is the top-left corner of the larger picture, in the sprite's own colour.
        Pixels corner{sprite.width, sprite.height, {}};
        for (int64_t y = 0; y < sprite.height; ++y)
            for (int64_t x = 0; x < sprite.width; ++x) {
                const uint32_t p = big.at(x, y);
                corner.argb.push_back(p == 0 ? 0 : (p & 0xFF000000u) | s.rgb);
            }
        EXPECT_TRUE(samePixels(sprite, corner, std::to_string(s.number)));
        const int64_t lost = inkTotal(big) - inkTotal(sprite);
        if (c.cut) EXPECT_GT(lost, 0);
        else EXPECT_EQ(lost, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TextSpritesAtDpi,
                         ::testing::Values(DpiCase{96, 32, 67, false}, DpiCase{120, 40, 83, true},
                                           DpiCase{144, 48, 100, true}),
                         caseName);

}  // namespace
}  // namespace tests::textsprites
