#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "media/text/font.h"
#include "tests/support/fontconfig_file.h"
#include "tests/text/ink.h"
#include "tests/text/rendering_png.h"

namespace tests::text {
namespace {

using media::text::Font;
using media::text::FontLibrary;
using media::text::HintStyle;
using media::text::LcdFilter;
using media::text::Rendering;
using media::text::Smoothing;
using media::text::SubpixelOrder;
using support::ScopedFontconfigFile;
using support::writeFontconfigFile;

// Renders the caption word under a configuration (none: the test's own) and the desktop's
// smoothing (none stated by default).
Rendering renderUnder(const std::optional<std::string>& config, const std::u16string& text,
                      const Smoothing& desktop = {}) {
    ScopedFontconfigFile scoped(config);
    const std::unique_ptr<FontLibrary> library = FontLibrary::start();
    if (!library) return {};
    const std::unique_ptr<Font> font = library->open("Times", 67, desktop);
    return font ? font->render(text) : Rendering{};
}

struct PixelCounts {
    // Each count is of pixels, so a pixel adds at most 1 to it however many of its channels
    // qualify.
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
            // Of the byte values only 0 and 255 leave no remainder by 255; 128 leaves 128 and
            // counts as partial.
            counts.partial += (p[0] % 255 != 0) || (p[1] % 255 != 0) || (p[2] % 255 != 0);
            counts.unequal += p[0] != p[1] || p[1] != p[2];
            counts.redBeyondBlue += p[0] > p[2];
        }
    return counts;
}

// The image with red and blue exchanged in every pixel.
Rendering swapRedBlue(Rendering image) {
    // Written as i + 2 < size, not i < size - 2, which would wrap around for an empty image.
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) std::swap(image.rgb[i], image.rgb[i + 2]);
    return image;
}

// Each pixel the mean of its channels, as the sprite's alpha will see it.
Rendering greyOf(Rendering image) {
    // The sum is an int, at most 765, so nothing overflows; 10, 20 and 33 become 21 three times
    // over.
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        std::fill_n(image.rgb.begin() + i, 3, (image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2]) / 3);
    return image;
}

// The snowflake comes from a fallback face, so the settings have to reach that face as well as the
// primary one.
const std::u16string kWord = u" Merry \u2744";

TEST(Smoothing, SystemDefaultIsGreyscale) {
    const Rendering image = renderUnder(std::nullopt, kWord);
    const PixelCounts counts = countPixels(image);
    EXPECT_GT(counts.ink, 0);
    EXPECT_GT(counts.partial, 0) << "no soft edges";
    // Greyscale gives red, green and blue the same coverage, so one coloured pixel is enough to
    // show subpixel smoothing.
    EXPECT_EQ(counts.unequal, 0) << "coloured pixels in greyscale smoothing";
    if (HasFailure()) saveCase("smoothing-default", image, greyOf(image));
}

TEST(Smoothing, AntialiasOffGivesOnlyBlackAndWhite) {
    const std::string config =
        writeFontconfigFile("mono", "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>");
    const Rendering image = renderUnder(config, kWord);
    const PixelCounts counts = countPixels(image);
    EXPECT_GT(counts.ink, 0);
    EXPECT_EQ(counts.partial, 0);
    EXPECT_EQ(counts.unequal, 0);
    if (HasFailure()) {
        Rendering expected = image;
        // The picture to compare with is the drawn one cut at the middle: 127 goes to 0, 128 to
        // 255.
        for (uint8_t& v : expected.rgb) v = v >= 128 ? 255 : 0;
        saveCase("smoothing-mono", image, expected);
    }
}

TEST(Smoothing, SubpixelOrdersGiveColouredFringesInTheirOrder) {
    const auto subpixelConfig = [](const std::string& order) {
        return writeFontconfigFile("rgba-" + order,
                                   "<edit name=\"rgba\" mode=\"assign\"><const>" + order + "</const></edit>");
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
        // A tenth of the inked pixels is the bar: 1000 inked need more than 100 coloured, as a few
        // odd pixels would not prove subpixel smoothing.
        EXPECT_GT(counts.unequal, counts.ink / 10) << c.name << ": few coloured pixels";
        if (failures.any()) saveCase(std::string("smoothing-") + c.name, c.image, greyOf(c.image));
    }
    // The reversed orders are the same rendering with red and blue exchanged.
    EXPECT_TRUE(sameRenderings("smoothing-bgr-vs-rgb", bgr, swapRedBlue(rgb)));
    EXPECT_TRUE(sameRenderings("smoothing-vbgr-vs-vrgb", vbgr, swapRedBlue(vrgb)));
    // Horizontal and vertical orders split pixels along different axes, so equal bytes would mean
    // the direction was ignored.
    EXPECT_NE(rgb.rgb, vrgb.rgb);
    if (rgb.rgb == vrgb.rgb) saveCase("smoothing-rgb-vs-vrgb", rgb, vrgb);
}

TEST(Smoothing, LcdFiltersChangeTheSubpixelRendering) {
    const auto filtered = [](const std::string& filter) {
        // Both rules are needed: the filter works on subpixel rendering, so without the rgb order
        // there would be nothing for it to change.
        return renderUnder(writeFontconfigFile("lcd-" + filter,
                                               "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
                                               "<edit name=\"lcdfilter\" mode=\"assign\"><const>" +
                                                   filter + "</const></edit>"),
                           u"Merry");
    };
    const Rendering none = filtered("lcdnone");
    const Rendering standard = filtered("lcddefault");
    EXPECT_GT(countPixels(none).ink, 0);
    EXPECT_NE(none.rgb, standard.rgb);
    if (HasFailure()) saveCase("lcd-filter", none, standard);
}

// A fontconfig edit in a pattern match, in the given mode.
std::string editOf(const std::string& property, const std::string& mode, const std::string& value) {
    // The value goes in as it stands, so it must be a complete bool or const element.
    return "<edit name=\"" + property + "\" mode=\"" + mode + "\">" + value + "</edit>";
}

TEST(DesktopSmoothing, EachSettingSmoothsAsFontconfigsOwnWould) {
    // The desktop's setting and the same setting assigned in fontconfig's configuration give the
    // same pixels; each also differs from the system's default rendering (greyscale, slight
    // hinting, the default LCD filter).
    struct Case {
        const char* name;
        Smoothing desktop;
        std::string edits;  // the same in fontconfig's terms
    };
    const Case cases[] = {
        {"antialias-off", {.antialias = false}, editOf("antialias", "assign", "<bool>false</bool>")},
        {"subpixels-rgb", {.subpixels = SubpixelOrder::Rgb}, editOf("rgba", "assign", "<const>rgb</const>")},
        {"subpixels-vbgr", {.subpixels = SubpixelOrder::VerticalBgr}, editOf("rgba", "assign", "<const>vbgr</const>")},
        {"hinting-off", {.hinting = false}, editOf("hinting", "assign", "<bool>false</bool>")},
        {"hintstyle-full", {.hintStyle = HintStyle::Full}, editOf("hintstyle", "assign", "<const>hintfull</const>")},
        {"hintstyle-none",
         {.hintStyle = HintStyle::Unhinted},
         editOf("hintstyle", "assign", "<const>hintnone</const>")},
        {"subpixels-with-lcd-filter-off",
         {.subpixels = SubpixelOrder::Rgb, .lcdFilter = LcdFilter::Off},
         editOf("rgba", "assign", "<const>rgb</const>") + editOf("lcdfilter", "assign", "<const>lcdnone</const>")},
    };
    const Rendering system = renderUnder(std::nullopt, kWord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting takes one route at a time: first from the desktop with no configuration of
        // the test's, then from a rule with nothing stated by the desktop.
        const Rendering desktop = renderUnder(std::nullopt, kWord, c.desktop);
        const Rendering configured = renderUnder(writeFontconfigFile(c.name, c.edits), kWord);
        EXPECT_GT(countPixels(desktop).ink, 0);
        EXPECT_TRUE(sameRenderings(std::string("desktop-") + c.name, desktop, configured));
        // Equality alone would also hold if both routes ignored the setting.
        EXPECT_NE(desktop.rgb, system.rgb) << "the setting changed nothing";
    }
}

TEST(DesktopSmoothing, SettingsTheDesktopLeavesOpenStayFontconfigs) {
    // Nothing stated: today's rendering. Grey stated: what the system does anyway.
    const Rendering system = renderUnder(std::nullopt, kWord);
    EXPECT_TRUE(sameRenderings("desktop-nothing", renderUnder(std::nullopt, kWord, {}), system));
    EXPECT_TRUE(
        sameRenderings("desktop-grey", renderUnder(std::nullopt, kWord, {.subpixels = SubpixelOrder::Grey}), system));
    // A subpixel order stated, the filter not: fontconfig's default filter applies.
    const std::string rgb = editOf("rgba", "assign", "<const>rgb</const>");
    EXPECT_TRUE(sameRenderings("desktop-rgb-default-filter", renderUnder(writeFontconfigFile("rgb-only", rgb), kWord),
                               renderUnder(std::nullopt, kWord, {.subpixels = SubpixelOrder::Rgb})));
}

// In fontconfig an assign replaces the values in the pattern, a prepend goes before them and an
// append after them, and the first value counts. With the desktop's rgb in the pattern, a
// prepended bgr gives bgr, rgb and so bgr; with antialias false there, an appended true gives
// false, true and so false.
TEST(DesktopSmoothing, ConfigurationRulesThatAssignWinRulesThatAppendLose) {
    struct Case {
        const char* name;
        Smoothing desktop;
        std::string edits;       // the configuration's rule
        std::string equivalent;  // what the outcome must equal, as an assignment
    };
    const Case cases[] = {
        // The user's own rules assign or prepend: they win over the desktop.
        {"assigned-antialias-wins",
         {.antialias = false},
         editOf("antialias", "assign", "<bool>true</bool>"),
         editOf("antialias", "assign", "<bool>true</bool>")},
        {"prepended-rgba-wins",
         {.subpixels = SubpixelOrder::Rgb},
         editOf("rgba", "prepend", "<const>bgr</const>"),
         editOf("rgba", "assign", "<const>bgr</const>")},
        // Defaults supplied by appending (as the system's shipped rules are) lose to the desktop.
        {"appended-antialias-loses",
         {.antialias = false},
         editOf("antialias", "append", "<bool>true</bool>"),
         editOf("antialias", "assign", "<bool>false</bool>")},
        {"appended-hintstyle-loses",
         {.hintStyle = HintStyle::Full},
         editOf("hintstyle", "append", "<const>hintslight</const>"),
         editOf("hintstyle", "assign", "<const>hintfull</const>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule and the desktop's setting meet here; the expected rendering has the winner
        // alone, as an assignment with nothing from the desktop.
        const Rendering outcome = renderUnder(writeFontconfigFile(c.name, c.edits), kWord, c.desktop);
        const Rendering expected =
            renderUnder(writeFontconfigFile(std::string(c.name) + "-expected", c.equivalent), kWord);
        EXPECT_TRUE(sameRenderings(std::string("precedence-") + c.name, outcome, expected));
    }
}

}  // namespace
}  // namespace tests::text
