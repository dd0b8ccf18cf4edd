// The text sprites under the smoothing an X desktop publishes: Xft resources set with xrdb on a
// private X server, read by the SDL platform when the greeting opens its fonts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "greeting/steps.h"
#include "media/media.h"
#include "media/platform/sdl/platform.h"
#include "media/setup.h"
#include "media/text/font.h"
#include "tests/support/x_session.h"
#include "tests/textsprites/text_sprites_fixture.h"

namespace tests::textsprites {
namespace {

using media::text::HintStyle;
using media::text::LcdFilter;
using media::text::Smoothing;
using media::text::SubpixelOrder;

enum class Look { Mono, Grey, Subpixel };

struct XftCase {
    const char* name;
    const char* resources;
    Smoothing smoothing;  // what the resources say, for the expected renderings
    Look look;
};

const XftCase kCases[] = {
    {"nothing-set", "", {}, Look::Grey},
    {"antialias-off", "Xft.antialias: false", {.antialias = false}, Look::Mono},
    {"greyscale",
     "Xft.antialias: true\nXft.rgba: none",
     {.antialias = true, .subpixels = SubpixelOrder::Grey},
     Look::Grey},
    {"subpixel-rgb",
     "Xft.antialias: 1\nXft.rgba: rgb\nXft.lcdfilter: lcddefault",
     {.antialias = true, .subpixels = SubpixelOrder::Rgb, .lcdFilter = LcdFilter::Default},
     Look::Subpixel},
    {"subpixel-vbgr-full-hinting",
     "Xft.rgba: vbgr\nXft.hintstyle: hintfull\nXft.lcdfilter: lcdlight",
     {.subpixels = SubpixelOrder::VerticalBgr, .hintStyle = HintStyle::Full, .lcdFilter = LcdFilter::Light},
     Look::Subpixel},
};

// Each text sprite's face, em at 96 dpi, text and colour, as the greeting makes them.
struct TextSprite {
    int64_t number;
    const char* face;
    int64_t em;
    std::u16string text;
    int64_t width, height;
    uint32_t rgb;
};
const TextSprite kSprites[] = {
    {0, "Arial", 32, u"\u2744", 32, 32, 0xFFFFFF},
    {4, "Arial", 32, u"\u2746", 32, 32, 0xFFFFFF},
    {greeting::MerrySprite, "Times", 67, u" Merry", 256, 80, 0x0000FF},
    {greeting::XmasSprite, "Times", 67, u"Xmas !!!", 256, 80, 0x00FF00},
};

class XftResources : public ::testing::Test {
protected:
    void TearDown() override {
        media::CloseMediaRuntime();
        support::setXResources("");
    }
};

TEST_F(XftResources, TextSpritesAreSmoothedAsTheDesktopSays) {
    const std::unique_ptr<media::text::FontLibrary> fonts = media::text::FontLibrary::start();
    ASSERT_TRUE(fonts);
    std::map<std::string, Pixels> merry;  // by case
    for (const XftCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(support::setXResources(c.resources));
        media::InstallPlatform(media::MakeSdlPlatform());
        media::StartMediaRuntime();
        greeting::MakeTextSprites();
        for (const TextSprite& s : kSprites) {
            SCOPED_TRACE(s.number);
            const std::optional<Pixels> sprite = copySprite(s.number);
            ASSERT_TRUE(sprite);
            EXPECT_GT(inkPixels(*sprite), 0);
            if (c.look == Look::Mono) EXPECT_EQ(partialPixels(*sprite), 0);
            else EXPECT_GT(partialPixels(*sprite), 0);
            const std::unique_ptr<media::text::Font> font = fonts->open(s.face, s.em, c.smoothing);
            ASSERT_TRUE(font);
            EXPECT_TRUE(samePixels(*sprite, spriteFromRendering(font->render(s.text), s.width, s.height, s.rgb),
                                   std::string("xft-") + c.name + "-" + std::to_string(s.number)));
        }
        merry[c.name] = *copySprite(greeting::MerrySprite);
        media::CloseMediaRuntime();
    }
    // Each look is its own: mono, greyscale and subpixel smoothing leave different sprites.
    EXPECT_EQ(merry["nothing-set"].argb, merry["greyscale"].argb);
    EXPECT_NE(merry["antialias-off"].argb, merry["greyscale"].argb);
    EXPECT_NE(merry["subpixel-rgb"].argb, merry["greyscale"].argb);
    EXPECT_NE(merry["subpixel-vbgr-full-hinting"].argb, merry["subpixel-rgb"].argb);
}

}  // namespace
}  // namespace tests::textsprites
