// The text sprites under the desktop's font smoothing: none, greyscale or subpixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "greeting/steps.h"
#include "media/media.h"
#include "media/text/font.h"
#include "tests/support/fontconfig_file.h"
#include "tests/textsprites/text_sprites_fixture.h"

namespace tests::textsprites {
namespace {

// Points FONTCONFIG_FILE, for the life of the object, at a configuration that takes the test's
// own and then assigns one property in every request. The font library reads it when it starts.
class ForcedFontSetting {
public:
    ForcedFontSetting(const std::string& name, const std::string& property, const std::string& value)
        : path_(support::writeFontconfigFile(name,
                                             "<edit name=\"" + property + "\" mode=\"assign\">" + value + "</edit>")),
          scoped_(path_) {}
    ~ForcedFontSetting() { std::filesystem::remove(path_); }

private:
    std::string path_;
    support::ScopedFontconfigFile scoped_;
};

TEST_F(TextSprites, WithoutSmoothingEveryAlphaIsZeroOrFull) {
    ForcedFontSetting setting("no-smoothing", "antialias", "<bool>false</bool>");
    startAt();
    greeting::MakeTextSprites();
    for (const SpriteCase& c : kTextSprites) {
        const Pixels sprite = *copySprite(c.number);
        EXPECT_GT(inkPixels(sprite), 0) << c.number;
        EXPECT_EQ(impurePixels(sprite, c.rgb), 0) << c.number;
        EXPECT_EQ(partialPixels(sprite), 0) << c.number;
        if (partialPixels(sprite) != 0) support::saveFailedImage(std::to_string(c.number), sprite.view(), true);
    }
}

TEST_F(TextSprites, SubpixelFringesReachTheSpritesAsAlphaOnly) {
    ForcedFontSetting setting("subpixel", "rgba", "<const>rgb</const>");
    startAt();
    greeting::MakeTextSprites();
    for (const SpriteCase& c : kTextSprites) {
        const Pixels sprite = *copySprite(c.number);
        EXPECT_EQ(impurePixels(sprite, c.rgb), 0) << c.number;
        EXPECT_GT(partialPixels(sprite), 0) << c.number;
    }
    // The caption's rendering has coloured fringes; the sprite holds their mean as alpha.
    const std::unique_ptr<media::text::FontLibrary> fonts = media::text::FontLibrary::start();
    ASSERT_TRUE(fonts);
    const std::unique_ptr<media::text::Font> times = fonts->open("Times", 67, {});
    ASSERT_TRUE(times);
    const media::text::Rendering rendering = times->render(u" Merry");
    int64_t fringes = 0;
    for (size_t i = 0; i < rendering.rgb.size(); i += 3)
        fringes += rendering.rgb[i] != rendering.rgb[i + 1] || rendering.rgb[i + 1] != rendering.rgb[i + 2];
    EXPECT_GT(fringes, 0) << "the forced setting gave no subpixel rendering";
    EXPECT_TRUE(
        samePixels(*copySprite(greeting::MerrySprite), spriteFromRendering(rendering, 256, 80, 0x0000FF), "merry"));
}

TEST_F(TextSprites, TheMachinesSmoothingReachesTheSprites) {
    // A machine that states no smoothing draws as fontconfig says; one that turns it off draws
    // every sprite in whole pixels, like the configuration above.
    media::headless::Machine m = support::smallMachine();
    m.fontSmoothing.antialias = false;
    install(m);
    startShown();
    greeting::MakeTextSprites();
    for (const SpriteCase& c : kTextSprites) {
        const Pixels sprite = *copySprite(c.number);
        EXPECT_GT(inkPixels(sprite), 0) << c.number;
        EXPECT_EQ(partialPixels(sprite), 0) << c.number;
    }
}

}  // namespace
}  // namespace tests::textsprites
