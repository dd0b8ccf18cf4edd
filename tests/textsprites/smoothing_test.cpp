// The text sprites under the desktop's font smoothing: none, greyscale or subpixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "demo/steps.h"
#include "media/media.h"
#include "media/text/font.h"
#include "text_sprites_fixture.h"

namespace textsprites {
namespace {

// Points FONTCONFIG_FILE, for the life of the object, at a configuration that takes the system's
// own and then assigns one property in every request. The font system reads it when it starts.
class ForcedFontSetting {
public:
    ForcedFontSetting(const std::string& name, const std::string& property, const std::string& value) {
        // fontconfig resolves a relative FONTCONFIG_FILE against its own directory.
        path_ = std::filesystem::absolute(name + ".fonts.conf").string();
        std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                             << "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
                             << "  <match target=\"pattern\"><edit name=\"" << property << "\" mode=\"assign\">"
                             << value << "</edit></match>\n</fontconfig>\n";
        if (const char* old = std::getenv("FONTCONFIG_FILE")) previous_ = old;
        setenv("FONTCONFIG_FILE", path_.c_str(), 1);
    }
    ~ForcedFontSetting() {
        if (previous_)
            setenv("FONTCONFIG_FILE", previous_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        std::filesystem::remove(path_);
    }

private:
    std::string path_;
    std::optional<std::string> previous_;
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
        if (partialPixels(sprite) != 0) savePng(sprite, std::to_string(c.number));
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
    const std::unique_ptr<media::text::FontSystem> fonts = media::text::FontSystem::start();
    ASSERT_TRUE(fonts);
    const std::unique_ptr<media::text::Font> times = fonts->open("Times", 67);
    ASSERT_TRUE(times);
    const media::text::Rendering rendering = times->render(u" Merry");
    int64_t fringes = 0;
    for (size_t i = 0; i < rendering.rgb.size(); i += 3)
        fringes += rendering.rgb[i] != rendering.rgb[i + 1] || rendering.rgb[i + 1] != rendering.rgb[i + 2];
    EXPECT_GT(fringes, 0) << "the forced setting gave no subpixel rendering";
    EXPECT_EQ(differingPixels(*copySprite(greeting::MerrySprite), spriteFromRendering(rendering, 256, 80, 0x0000FF),
                              "merry"),
              0);
}

}  // namespace
}  // namespace textsprites
