// Sprites drawn by the GPU, read back and compared with the plain reference.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <numbers>
#include <string>

#include "reference.h"
#include "sdl_fixture.h"
#include "tools/png/png_file.h"

namespace media::test {
namespace {

constexpr uint32_t kBackground = 0xFF204060u;

// A sprite whose every pixel differs from its neighbours, with alpha rising across it.
SpriteData patternSprite(int64_t width, int64_t height) {
    SpriteData sprite;
    sprite.width = width;
    sprite.height = height;
    for (int64_t y = 0; y < height; ++y)
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t alpha = static_cast<uint32_t>(40 + 215 * x / std::max<int64_t>(1, width - 1));
            sprite.pixels.push_back(alpha << 24 | static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                                    static_cast<uint32_t>((y * 53) & 0xFF) << 8 | static_cast<uint32_t>((x * 29 + 7) & 0xFF));
        }
    return sprite;
}

// Counts pixels off by more than `tolerance` in any channel; writes both frames as PNGs when any are.
int64_t compareFrames(const std::string& name, const std::vector<uint32_t>& drawn, const Frame& expected,
                      int tolerance) {
    if (drawn.size() != expected.pixels.size()) return -1;
    int64_t wrong = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((drawn[i] >> shift) & 0xFF);
            const int e = static_cast<int>((expected.pixels[i] >> shift) & 0xFF);
            if (std::abs(d - e) > tolerance) {
                ++wrong;
                break;
            }
        }
    if (wrong != 0) {
        tools::writePng(name + "-drawn.png", drawn.data(), expected.width, expected.height, false);
        tools::writePng(name + "-expected.png", expected.pixels.data(), expected.width, expected.height, false);
    }
    return wrong;
}

struct DrawCase {
    const char* name;
    int64_t spriteWidth, spriteHeight;
    SpritePlacement where;
    bool blended;
    int64_t intensity;
    int tolerance;  // GL blends within ±1 of the exact rounding; copies are exact
};

class SdlDrawing : public SdlPlatformTest {
protected:
    void SetUp() override {
        SdlPlatformTest::SetUp();
        ASSERT_TRUE(openDesktop());
    }
    Frame backgroundFrame() const {
        return Frame{desktop_.width, desktop_.height,
                     std::vector<uint32_t>(static_cast<size_t>(desktop_.width * desktop_.height), kBackground)};
    }
    // Draws case `c`'s pattern sprite on the background; `wrong` gets the pixels off the reference.
    void drawPatternCase(const DrawCase& c, int64_t& wrong) {
        SpriteData sprite = patternSprite(c.spriteWidth, c.spriteHeight);
        ASSERT_TRUE(platform_->uploadSprite(sprite));
        platform_->clearFrame(kBackground);
        platform_->drawSprite(sprite, c.where, c.blended, c.intensity);
        Frame expected = backgroundFrame();
        drawReference(expected, sprite, c.where, c.blended, c.intensity);
        wrong = compareFrames(c.name, platform_->captureFrame(), expected, c.tolerance);
    }
};

constexpr float kDegree = static_cast<float>(std::numbers::pi / 180.0);
const DrawCase kDrawCases[] = {
    {"opaque-unturned", 8, 6, {10, 20, 8, 6, 0.0f}, false, 255, 0},
    {"opaque-enlarged-3x", 8, 6, {100, 50, 24, 18, 0.0f}, false, 255, 0},
    {"opaque-clipped-top-left", 8, 6, {-3, -2, 8, 6, 0.0f}, false, 255, 0},
    {"opaque-clipped-bottom-right", 8, 6, {1276, 716, 16, 12, 0.0f}, false, 255, 0},
    {"blended-full-intensity", 8, 6, {300, 40, 16, 12, 0.0f}, true, 255, 1},
    {"blended-half-intensity", 8, 6, {300, 40, 16, 12, 0.0f}, true, 128, 1},
    {"blended-zero-intensity", 8, 6, {300, 40, 16, 12, 0.0f}, true, 0, 0},
    {"opaque-turned-37", 16, 16, {400, 300, 32, 32, 37.0f * kDegree}, false, 255, 0},
    {"opaque-turned-minus-20-oblong", 12, 5, {600, 300, 48, 20, -20.0f * kDegree}, false, 255, 0},
};

TEST_F(SdlDrawing, SpritesMatchTheReference) {
    for (const auto& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        int64_t wrong = -1;
        ASSERT_NO_FATAL_FAILURE(drawPatternCase(c, wrong));
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SdlDrawing, TurnedCoverageMatchesTheReference) {
    // One opaque colour: only which pixels are covered can differ.
    SpriteData sprite;
    sprite.width = 5;
    sprite.height = 3;
    sprite.pixels.assign(15, 0xFF00FFFFu);
    ASSERT_TRUE(platform_->uploadSprite(sprite));
    for (const float degrees : {10.0f, 45.0f, 90.0f, 133.0f, -71.0f}) {
        SCOPED_TRACE(degrees);
        const SpritePlacement where{200, 200, 61, 23, degrees * kDegree};
        platform_->clearFrame(kBackground);
        platform_->drawSprite(sprite, where, true, 255);
        Frame expected = backgroundFrame();
        drawReference(expected, sprite, where, true, 255);
        EXPECT_EQ(compareFrames("coverage-" + std::to_string(static_cast<int>(degrees)), platform_->captureFrame(),
                                expected, 0),
                  0);
    }
}

TEST_F(SdlDrawing, FarReachingRectanglesSampleAsTheWholeRectangleWould) {
    struct FarCase {
        DrawCase draw;
        int64_t budget;  // pixels allowed off: float texture coordinates place a texel edge
                         // 200,000 pixels long only to within about 0.02 of a pixel
    };
    const FarCase cases[] = {
        {{"far-enlarged", 8, 6, {-1'000'000'000'000, -50'000, 1'000'000'001'000, 100'000}, false, 255, 0}, 0},
        {{"far-blended", 8, 6, {-300'000, -200'000, 600'000, 400'000}, true, 128, 1}, 0},
        {{"far-turned", 4, 4, {-100'000, -100'000, 200'000, 200'000, 0.3f}, false, 255, 0}, 64},
        {{"far-right-edge", 2, 2, {1000, 300, INT64_MAX, 100}, false, 255, 0}, 0},
        {{"far-both-ways", 1, 1, {INT64_MIN / 2, -5, INT64_MAX, INT64_MAX}, false, 255, 0}, 0},
    };
    for (const auto& [c, budget] : cases) {
        SCOPED_TRACE(c.name);
        int64_t wrong = -1;
        ASSERT_NO_FATAL_FAILURE(drawPatternCase(c, wrong));
        EXPECT_GE(wrong, 0);
        EXPECT_LE(wrong, budget);
    }
}

TEST_F(SdlDrawing, UploadRefusesBadSpritesAndFollowsSizeChanges) {
    SpriteData bad = patternSprite(4, 4);
    bad.pixels.pop_back();
    EXPECT_FALSE(platform_->uploadSprite(bad));
    EXPECT_EQ(bad.texture, nullptr);
    SpriteData empty;
    EXPECT_FALSE(platform_->uploadSprite(empty));
    SpriteData huge;
    huge.width = 1 << 20;
    huge.height = 1;
    huge.pixels.assign(1 << 20, 0);
    EXPECT_FALSE(platform_->uploadSprite(huge));

    SpriteData sprite = patternSprite(4, 4);
    ASSERT_TRUE(platform_->uploadSprite(sprite));
    SpriteData grown = patternSprite(6, 2);
    grown.texture = std::move(sprite.texture);
    ASSERT_TRUE(platform_->uploadSprite(grown));
    const SpritePlacement where{0, 0, 6, 2, 0.0f};
    platform_->clearFrame(kBackground);
    platform_->drawSprite(grown, where, false, 255);
    Frame expected = backgroundFrame();
    drawReference(expected, grown, where, false, 255);
    EXPECT_EQ(compareFrames("resized", platform_->captureFrame(), expected, 0), 0);
}

TEST_F(SdlDrawing, RenderResetsNeedARestoreAndReuploadedSpritesDraw) {
    struct Case { const char* name; Uint32 type; };
    const Case cases[] = {{"targets-reset", SDL_RENDER_TARGETS_RESET}, {"device-reset", SDL_RENDER_DEVICE_RESET}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteData sprite = patternSprite(8, 8);
        ASSERT_TRUE(platform_->uploadSprite(sprite));
        EXPECT_EQ(platform_->deviceCondition(), DeviceCondition::Usable);
        SDL_Event event{};
        event.type = c.type;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        platform_->pumpEvents();
        EXPECT_EQ(platform_->deviceCondition(), DeviceCondition::NeedsRestore);
        ASSERT_TRUE(platform_->restoreDevice());
        EXPECT_EQ(platform_->deviceCondition(), DeviceCondition::Usable);
        ASSERT_TRUE(platform_->uploadSprite(sprite));
        const SpritePlacement where{50, 60, 16, 16, 0.0f};
        platform_->clearFrame(kBackground);
        platform_->drawSprite(sprite, where, false, 255);
        Frame expected = backgroundFrame();
        drawReference(expected, sprite, where, false, 255);
        EXPECT_EQ(compareFrames(c.name, platform_->captureFrame(), expected, 0), 0);
    }
}

}  // namespace
}  // namespace media::test
