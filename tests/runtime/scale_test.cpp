// The desktop's scale as the runtime reports it, a picture resampled to the scale, and fonts sized
// for a scale of the greeting's choosing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "media/platform/platform.h"
#include "media/raster/resample.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/trace_capture.h"

namespace tests::runtime {
namespace {

class Scale : public support::RuntimeTest {
protected:
    // Starts the runtime, shown, on a machine of this font dpi.
    void startAt(int64_t dpi) {
        media::headless::Machine m = support::smallMachine();
        m.fontDpi = dpi;
        install(m);
        startShown();
    }
};

constexpr int64_t kSprite = 3;

// A 4 x 2 sprite of distinct opaque colours, given an angle and a drawn size of its own.
std::vector<uint32_t> makeSprite() {
    EXPECT_TRUE(media::MakeSprite(kSprite, 4, 2, media::OwnAlphaChannel));
    media::BeginSpriteDrawing(kSprite);
    for (int64_t x = 0; x < 4; ++x) {
        media::FillBox(x, 0, 1, 1, media::PackRGBA(60 * x, 0, 255, 255));
        media::FillBox(x, 1, 1, 1, media::PackRGBA(0, 60 * x, 0, 255));
    }
    media::EndDrawing();
    media::SetSpriteAngle(kSprite, 30.0f, 0);
    media::SetSpriteSize(kSprite, 9, 9);
    return media::InspectSprite(kSprite)->pixels;
}

TEST_F(Scale, TheDesktopModeCarriesTheScaleOfTheFontDpiAndTheTraceShowsItWhenNotOne) {
    struct Case {
        int64_t dpi;
        double scale;
        const char* traced;
    };
    const Case cases[] = {{96, 1.0, "QueryDesktopMode 0 -> 320 240 32"},
                          {120, 1.25, "QueryDesktopMode 0 -> 320 240 32 1.25"},
                          {192, 2.0, "QueryDesktopMode 0 -> 320 240 32 2"}};
    for (const Case& c : cases) {
        startAt(c.dpi);
        support::TraceCapture capture;
        EXPECT_EQ(media::QueryDesktopMode(0).scale, c.scale);
        EXPECT_EQ(media::QueryDesktopMode(5).scale, 1.0);  // no display there
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{c.traced, "QueryDesktopMode 5 -> 0 0 0"}));
        media::CloseMediaRuntime();
    }
}

TEST_F(Scale, ScaleSpriteResamplesThePictureWhichBecomesItsOwnAndDrawnSize) {
    startAt(96);
    const std::vector<uint32_t> before = makeSprite();
    support::TraceCapture capture;
    ASSERT_EQ(media::ScaleSprite(kSprite, 7, 3), 1);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"ScaleSprite 3 7 3 -> 1"}));
    const media::SpriteData* sprite = media::InspectSprite(kSprite);
    std::vector<uint32_t> expected(21);
    media::raster::resample({before.data(), 4, 2}, {expected.data(), 7, 3});
    EXPECT_EQ(sprite->pixels, expected);
    EXPECT_EQ(sprite->width, 7);
    EXPECT_EQ(sprite->height, 3);
    EXPECT_EQ(sprite->drawWidth, 7);
    EXPECT_EQ(sprite->drawHeight, 3);
    EXPECT_FLOAT_EQ(sprite->angle, float(30.0 * std::numbers::pi / 180.0));
    // Drawn as it now is: a plain copy of the new pixels.
    media::SetSpriteAngle(kSprite, 0.0f, 0);
    media::ClearFrame(0);
    media::DrawSprite(kSprite, 2, 1);
    const std::vector<uint32_t>& frame = platform_->captureFrame();
    for (int64_t y = 0; y < 3; ++y)
        for (int64_t x = 0; x < 7; ++x)
            EXPECT_EQ(frame[size_t((y + 1) * 320 + x + 2)], expected[size_t(y * 7 + x)] | 0xFF000000u);
}

TEST_F(Scale, ScaleSpriteRefusesWhatItCannotDoAndLeavesTheSpriteAsItWas) {
    startAt(96);
    const std::vector<uint32_t> before = makeSprite();
    struct Case {
        const char* name;
        int64_t sprite, width, height;
    };
    const Case cases[] = {{"no sprite there", 99, 8, 4},
                          {"no width", kSprite, 0, 4},
                          {"negative height", kSprite, 8, -1},
                          {"wider than a sprite can be", kSprite, 16385, 4},
                          {"far too tall", kSprite, 8, std::numeric_limits<int64_t>::max()}};
    for (const Case& c : cases) {
        EXPECT_EQ(media::ScaleSprite(c.sprite, c.width, c.height), 0) << c.name;
        const media::SpriteData* sprite = media::InspectSprite(kSprite);
        EXPECT_EQ(sprite->pixels, before) << c.name;
        EXPECT_EQ(sprite->drawWidth, 9) << c.name;
    }
    ASSERT_TRUE(media::BeginSpriteDrawing(kSprite));
    EXPECT_EQ(media::ScaleSprite(kSprite, 8, 4), 0) << "a context is open on it";
    media::EndDrawing();
    EXPECT_EQ(media::InspectSprite(kSprite)->pixels, before);
}

// The advance of "Merry" in font 0, opened at 50 points after the given font scale.
int64_t advanceAtFontScale(double scale) {
    media::SetFontScale(scale);
    EXPECT_TRUE(media::OpenFont(0, u"Times", 50));
    EXPECT_TRUE(media::MakeSprite(9, 8, 8, media::OwnAlphaChannel));
    media::BeginSpriteDrawing(9);
    media::SelectFont(0);
    const int64_t advance = media::DrawTextAt(0, 0, u"Merry", -1, 0);
    media::EndDrawing();
    return advance;
}

TEST_F(Scale, FontsFollowTheFontScaleSetOrElseTheDesktopsDpi) {
    std::vector<int64_t> atDpi;
    for (int64_t dpi : {96, 115, 144}) {
        startAt(dpi);
        atDpi.push_back(advanceAtFontScale(0.0));
        media::CloseMediaRuntime();
    }
    ASSERT_LT(atDpi[0], atDpi[1]);
    ASSERT_LT(atDpi[1], atDpi[2]);
    startAt(144);
    EXPECT_EQ(advanceAtFontScale(1.0), atDpi[0]);
    EXPECT_EQ(advanceAtFontScale(1.2), atDpi[1]);   // 115.2 dpi, to the whole dpi
    EXPECT_EQ(advanceAtFontScale(-1.0), atDpi[2]);  // back to the desktop's
    EXPECT_EQ(advanceAtFontScale(1.0), atDpi[0]);
    EXPECT_EQ(advanceAtFontScale(std::nan("")), atDpi[2]);
}

}  // namespace
}  // namespace tests::runtime
