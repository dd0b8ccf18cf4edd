// The show at the desktop's scale: the text sprites made at the scale with the fonts sized for
// it, every glyph and caption whole inside its sprite, and the picture, the captions and the
// flakes laid out at the scale, which is lowered where the picture would not fit the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "greeting/globals.h"
#include "greeting/run.h"
#include "media/platform/platform.h"
#include "media/setup.h"
#include "tests/show/show_pass_log.h"
#include "tests/support/fontconfig_file.h"
#include "tests/support/headless_show.h"
#include "tests/support/ink_box.h"
#include "tests/support/trace_capture.h"

namespace tests::show {
namespace {

struct ScaleCase {
    const char* name;
    int64_t width, height;
    int64_t dpi;   // the desktop's: Xft.dpi, or 96 times a Wayland output's scale
    double scale;  // the show's: the desktop's, lowered so that the picture fits
};

const ScaleCase kCases[] = {
    {"dpi96_1280x720", 1280, 720, 96, 1.0},      {"dpi120_1280x720", 1280, 720, 120, 1.2},
    {"dpi120_1920x1080", 1920, 1080, 120, 1.25}, {"dpi144_1280x720", 1280, 720, 144, 1.2},
    {"dpi144_1920x1080", 1920, 1080, 144, 1.5},  {"dpi192_1280x720", 1280, 720, 192, 1.2},
    {"dpi192_1920x1080", 1920, 1080, 192, 1.8},  {"scale2_3200x1800", 3200, 1800, 192, 2.0},
    {"dpi72_1280x720", 1280, 720, 72, 0.75},
};

int64_t scaled(int64_t pixels, double scale) { return int64_t(std::nearbyint(double(pixels) * scale)); }

// The faces the package depends on and no others, whatever else the machine has installed.
std::string writePinnedFonts() {
    const std::filesystem::path dir = std::filesystem::current_path() / "scale-fonts";
    std::filesystem::create_directories(dir / "cache");
    const std::filesystem::path file = dir / "fonts.conf";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n"
                           "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
                           "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                           "  <cachedir>"
                        << (dir / "cache").string()
                        << "</cachedir>\n"
                           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                           "</fontconfig>\n";
    return file.string();
}

// A sprite as the show made it, read while its first frame was shown.
struct MadeSprite {
    int64_t number = -1;
    int64_t width = 0, height = 0;
    std::optional<support::InkBox> ink;
};

class ShowAtScale : public ::testing::TestWithParam<ScaleCase> {
protected:
    void TearDown() override { greeting::ZeroGlobals(); }
};

std::string caseName(const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; }

// Runs the show on a machine of this size and dpi for `passes` passes, keeping the sprites as the
// first frame found them and feeding every trace line to `onLine`.
std::vector<MadeSprite> runShow(const ScaleCase& c, int64_t dpi, int64_t passes,
                                const std::function<void(std::string_view)>& onLine) {
    media::headless::Machine machine = support::smallMachine(c.width, c.height);
    machine.fontDpi = dpi;
    machine.script.escapeFrom = passes;
    media::headless::HeadlessPlatform& platform = support::installHeadless(machine);
    std::vector<MadeSprite> made;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        if (frame.number != 1) return;
        for (int64_t number : {0, 1, 2, 3, 4, 5, 6, 1000}) {
            const media::SpriteData* sprite = media::InspectSprite(number);
            if (sprite == nullptr) continue;
            MadeSprite m{number, sprite->width, sprite->height, {}};
            m.ink = support::inkBoxWhere(sprite->width, sprite->height, [&](int64_t x, int64_t y) {
                return (sprite->pixels[size_t(y * sprite->width + x)] >> 24) != 0;
            });
            made.push_back(m);
        }
    };
    support::TraceCapture capture([&](std::string_view line) { onLine(line); });
    greeting::RunGreeting();
    return made;
}

int64_t inkWidth(const MadeSprite& m) { return m.ink ? m.ink->right - m.ink->left + 1 : 0; }

TEST_P(ShowAtScale, TextWholeInSpritesMadeAtTheScaleAndTheLayoutFitsTheScreen) {
    const ScaleCase c = GetParam();
    const support::ScopedFontconfigFile fonts(writePinnedFonts());
    const std::vector<MadeSprite> atOne = runShow(c, 96, 1, [](std::string_view) {});
    PassLog log;
    std::vector<int64_t> flakeSizes;
    const std::vector<MadeSprite> made = runShow(c, c.dpi, 80, [&](std::string_view line) {  // both captions
        log.line(line);
        long long sprite = 0, width = 0, height = 0;
        if (line.starts_with("SetSpriteSize ") &&
            std::sscanf(std::string(line).c_str(), "SetSpriteSize %lld %lld %lld", &sprite, &width, &height) == 3)
            flakeSizes.push_back(width);
    });
    EXPECT_DOUBLE_EQ(greeting::Scale, c.scale);

    // The sprites: made at the scale, every glyph and caption with at least one clear column and
    // row on each side of its ink, so none of it was cut at an edge.
    ASSERT_EQ(made.size(), 8u) << "a sprite is missing";
    ASSERT_EQ(atOne.size(), 8u) << "a sprite is missing at 96 dpi";
    for (size_t k = 0; k < made.size(); ++k) {
        const MadeSprite& m = made[k];
        SCOPED_TRACE("sprite " + std::to_string(m.number));
        const bool glyph = m.number < 5;
        const int64_t w = m.number == 1000 ? 800 : glyph ? 32 : 256;
        const int64_t h = m.number == 1000 ? 600 : glyph ? 32 : 80;
        EXPECT_EQ(m.width, scaled(w, c.scale));
        EXPECT_EQ(m.height, scaled(h, c.scale));
        if (m.number == 1000) continue;
        ASSERT_TRUE(m.ink.has_value()) << "no ink";
        EXPECT_GE(m.ink->left, 1);
        EXPECT_GE(m.ink->top, 1);
        EXPECT_LE(m.ink->right, m.width - 2);
        EXPECT_LE(m.ink->bottom, m.height - 2);
        // The text grew with the scale: its ink is as wide as at 96 dpi times the scale, give or
        // take what hinting moves at the edges.
        const double expected = double(inkWidth(atOne[k])) * c.scale;
        EXPECT_NEAR(double(inkWidth(m)), expected, 2.0 + 0.05 * expected);
    }

    // The layout: the picture centred and inside the screen, the captions flush with its bottom
    // corners, every pass.
    const int64_t pw = scaled(800, c.scale), ph = scaled(600, c.scale);
    const int64_t cw = scaled(256, c.scale), ch = scaled(80, c.scale);
    const int64_t px = c.width / 2 - pw / 2, py = c.height / 2 - ph / 2;
    EXPECT_GE(px, 0);
    EXPECT_GE(py, 0);
    EXPECT_LE(px + pw, c.width);
    EXPECT_LE(py + ph, c.height);
    ASSERT_EQ(log.passes.size(), 80u);
    bool sawMerry = false, sawXmas = false;
    for (const Pass& pass : log.passes) {
        ASSERT_EQ(pass.opaque.size(), 1u);
        EXPECT_EQ(pass.opaque[0].x, px);
        EXPECT_EQ(pass.opaque[0].y, py);
        ASSERT_EQ(pass.captions.size(), 1u);
        const Draw& caption = pass.captions[0];
        EXPECT_EQ(caption.y + ch, py + ph);
        if (caption.sprite == 5) {
            sawMerry = true;
            EXPECT_EQ(caption.x, px);
        } else {
            sawXmas = true;
            EXPECT_EQ(caption.x + cw, px + pw);
        }
    }
    EXPECT_TRUE(sawMerry);
    EXPECT_TRUE(sawXmas);

    // The flakes drawn with sprite 0 pulse between 2 and 30 pixels of the layout, at the scale;
    // in the first pass every one is 16.
    ASSERT_EQ(flakeSizes.size(), 80u * 512u);
    EXPECT_EQ(flakeSizes.front(), scaled(16, c.scale));
    for (int64_t size : flakeSizes) {
        ASSERT_GE(size, scaled(2, c.scale));
        ASSERT_LE(size, scaled(30, c.scale));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, ShowAtScale, ::testing::ValuesIn(kCases), caseName);

}  // namespace
}  // namespace tests::show
