#include "ink.h"
#include "media/text/font.h"
#include "rendering_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace media::text {
namespace {

using testing::CaseFailures;
using testing::pixelAt;
using testing::saveCase;

// A fontconfig file that takes the system's configuration first and then forces one setting;
// an edit placed before the include would lose to the system's own.
std::string writeConfig(const std::string& name, const std::string& edit) {
    // fontconfig takes a relative FONTCONFIG_FILE from its own directory, not ours.
    const std::string path = std::filesystem::absolute(name + ".fonts.conf").string();
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                        << "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
                        << "  <match target=\"pattern\">" << edit << "</match>\n</fontconfig>\n";
    return path;
}

// Sets FONTCONFIG_FILE for the life of the object; fontconfig reads it when a FontSystem starts.
class ScopedFontconfigFile {
public:
    explicit ScopedFontconfigFile(const std::optional<std::string>& path) {
        if (const char* old = std::getenv("FONTCONFIG_FILE")) previous_ = old;
        if (path)
            setenv("FONTCONFIG_FILE", path->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }
    ~ScopedFontconfigFile() {
        if (previous_)
            setenv("FONTCONFIG_FILE", previous_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }

private:
    std::optional<std::string> previous_;
};

// Renders the caption word under a configuration (none: the system's own).
Rendering renderUnder(const std::optional<std::string>& config, const std::u16string& text) {
    ScopedFontconfigFile scoped(config);
    const std::unique_ptr<FontSystem> system = FontSystem::start();
    if (!system) return {};
    const std::unique_ptr<Font> font = system->open("Times", 67);
    return font ? font->render(text) : Rendering{};
}

struct PixelCounts {
    int64_t ink = 0;            // any channel above 0
    int64_t partial = 0;        // a channel strictly between 0 and 255
    int64_t unequal = 0;        // channels that differ
    int64_t redBeyondBlue = 0;  // red above blue
};

PixelCounts countPixels(const Rendering& image) {
    PixelCounts counts;
    for (int64_t y = 0; y < image.height; ++y)
        for (int64_t x = 0; x < image.width; ++x) {
            const uint8_t* p = pixelAt(image, x, y);
            counts.ink += p[0] || p[1] || p[2];
            counts.partial += (p[0] % 255 != 0) || (p[1] % 255 != 0) || (p[2] % 255 != 0);
            counts.unequal += p[0] != p[1] || p[1] != p[2];
            counts.redBeyondBlue += p[0] > p[2];
        }
    return counts;
}

// The image with red and blue exchanged in every pixel.
Rendering swapRedBlue(Rendering image) {
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) std::swap(image.rgb[i], image.rgb[i + 2]);
    return image;
}

// Each pixel the mean of its channels, as the sprite's alpha will see it.
Rendering greyOf(Rendering image) {
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        std::fill_n(image.rgb.begin() + i, 3, (image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2]) / 3);
    return image;
}

const std::u16string kWord = u" Merry \u2744";

TEST(Smoothing, SystemDefaultIsGreyscale) {
    const Rendering image = renderUnder(std::nullopt, kWord);
    const PixelCounts counts = countPixels(image);
    EXPECT_GT(counts.ink, 0);
    EXPECT_GT(counts.partial, 0) << "no soft edges";
    EXPECT_EQ(counts.unequal, 0) << "coloured pixels in greyscale smoothing";
    if (HasFailure()) saveCase("smoothing-default", image, greyOf(image));
}

TEST(Smoothing, AntialiasOffGivesOnlyBlackAndWhite) {
    const std::string config =
        writeConfig("mono", "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>");
    const Rendering image = renderUnder(config, kWord);
    const PixelCounts counts = countPixels(image);
    EXPECT_GT(counts.ink, 0);
    EXPECT_EQ(counts.partial, 0);
    EXPECT_EQ(counts.unequal, 0);
    if (HasFailure()) {
        Rendering expected = image;
        for (uint8_t& v : expected.rgb) v = v >= 128 ? 255 : 0;
        saveCase("smoothing-mono", image, expected);
    }
}

TEST(Smoothing, SubpixelOrdersGiveColouredFringesInTheirOrder) {
    const auto subpixelConfig = [](const std::string& order) {
        return writeConfig("rgba-" + order, "<edit name=\"rgba\" mode=\"assign\"><const>" + order +
                                                 "</const></edit>");
    };
    const Rendering rgb = renderUnder(subpixelConfig("rgb"), kWord);
    const Rendering bgr = renderUnder(subpixelConfig("bgr"), kWord);
    const Rendering vrgb = renderUnder(subpixelConfig("vrgb"), kWord);
    const Rendering vbgr = renderUnder(subpixelConfig("vbgr"), kWord);
    const struct {
        const char* name;
        const Rendering& image;
    } cases[] = {{"rgb", rgb}, {"bgr", bgr}, {"vrgb", vrgb}, {"vbgr", vbgr}};
    for (const auto& c : cases) {
        const CaseFailures failures;
        const PixelCounts counts = countPixels(c.image);
        EXPECT_GT(counts.ink, 0) << c.name;
        EXPECT_GT(counts.unequal, counts.ink / 10) << c.name << ": few coloured pixels";
        if (failures.any()) saveCase(std::string("smoothing-") + c.name, c.image, greyOf(c.image));
    }
    // The reversed orders are the same rendering with red and blue exchanged.
    const CaseFailures failures;
    EXPECT_EQ(bgr.rgb, swapRedBlue(rgb).rgb);
    EXPECT_EQ(vbgr.rgb, swapRedBlue(vrgb).rgb);
    EXPECT_NE(rgb.rgb, vrgb.rgb);
    if (failures.any()) saveCase("smoothing-bgr-vs-rgb", bgr, swapRedBlue(rgb));
}

TEST(Smoothing, LcdFiltersChangeTheSubpixelRendering) {
    const auto filtered = [](const std::string& filter) {
        return renderUnder(writeConfig("lcd-" + filter,
                                       "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
                                       "<edit name=\"lcdfilter\" mode=\"assign\"><const>" + filter +
                                           "</const></edit>"),
                           u"Merry");
    };
    const Rendering none = filtered("lcdnone");
    const Rendering standard = filtered("lcddefault");
    EXPECT_GT(countPixels(none).ink, 0);
    EXPECT_NE(none.rgb, standard.rgb);
    if (HasFailure()) saveCase("lcd-filter", none, standard);
}

}  // namespace
}  // namespace media::text
