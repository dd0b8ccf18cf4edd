// Sprites drawn by the GPU, read back and compared with the plain reference.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <numbers>
#include <string>

#include "tests/support/image_compare.h"
#include "tests/support/sdl_fixture.h"
#include "tests/support/sprite_reference.h"

namespace tests::sdl {
namespace {

using media::DeviceCondition;
using media::SpriteData;
using media::raster::Placement;

// The three colour channels differ, so swapped channels show up in the background as well.
constexpr uint32_t kBackground = 0xFF204060u;

// A sprite whose every pixel differs from its neighbours, with alpha rising across it.
SpriteData patternSprite(int64_t width, int64_t height) {
    SpriteData sprite;
    sprite.width = width;
    sprite.height = height;
    for (int64_t y = 0; y < height; ++y)
        for (int64_t x = 0; x < width; ++x) {
            // Alpha runs from 40 in the first column to 255 in the last: with a width of 8, column
            // 1 gets 40 + 215 / 7 = 70. The max keeps a sprite one pixel wide from dividing by
            // zero; its single column gets 40.
            const uint32_t alpha = static_cast<uint32_t>(40 + 215 * x / std::max<int64_t>(1, width - 1));
            // Packed as alpha, red, green, blue from the top byte down. In an 8-pixel-wide sprite
            // the pixel at (1, 0) has alpha 70, red 37, green 0 and blue 36, which is 0x46250024.
            sprite.pixels.push_back(alpha << 24 | static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                                    static_cast<uint32_t>((y * 53) & 0xFF) << 8 |
                                    static_cast<uint32_t>((x * 29 + 7) & 0xFF));
        }
    return sprite;
}

// One draw to compare: the sprite's own size, the rectangle and angle it is drawn with, and how it
// is combined with the background.
struct DrawCase {
    const char* name;
    int64_t spriteWidth, spriteHeight;
    Placement where;
    bool blended;
    int64_t intensity;
    int tolerance;  // GL blends within ±1 of the exact rounding; copies are exact
};

class SdlDrawing : public support::SdlPlatformTest {
protected:
    void SetUp() override {
        SdlPlatformTest::SetUp();
        ASSERT_TRUE(openDesktop());
    }
    // Draws the (uploaded) sprite over the background on the GPU and reads the frame back; the
    // reference draws it over the same background; the two are compared.
    ::testing::AssertionResult drawsAsTheReference(const std::string& name, const SpriteData& sprite,
                                                   const Placement& where, bool blended, int64_t intensity,
                                                   const support::Tolerance& tolerance) {
        platform_->display().clearFrame(kBackground);
        platform_->display().drawSprite(sprite, where, blended, intensity);
        const std::vector<uint32_t> drawn = platform_->captureFrame();
        const int64_t width = desktop_.width, height = desktop_.height;
        std::vector<uint32_t> expected(static_cast<size_t>(width * height), kBackground);
        support::referenceDrawSprite({expected.data(), width, height},
                                     {sprite.pixels.data(), sprite.width, sprite.height},
                                     {where.x, where.y, where.width, where.height, where.angle}, blended, intensity);
        return support::imagesMatch(name, {drawn, width, height}, {expected, width, height}, tolerance);
    }
    // Case `c`'s pattern sprite, uploaded, drawn both ways and compared; at most `budget` pixels
    // may be off by more than the case's tolerance.
    ::testing::AssertionResult patternDrawsAsTheReference(const DrawCase& c, int64_t budget = 0) {
        SpriteData sprite = patternSprite(c.spriteWidth, c.spriteHeight);
        if (!platform_->display().uploadSprite(sprite))
            return ::testing::AssertionFailure() << c.name << ": upload refused";
        return drawsAsTheReference(c.name, sprite, c.where, c.blended, c.intensity,
                                   {.channel = c.tolerance, .pixels = budget});
    }
};

// Angles are given to the platform in radians; the tables state them in degrees.
constexpr float kDegree = static_cast<float>(std::numbers::pi / 180.0);
// The clipped cases reach over the screen's edges: 1276 + 16 is 1292 on a screen 1280 wide, which
// leaves 4 of 16 columns visible. At half size the centre of target pixel 0 falls at 0.5 x 2 = 1,
// right between texels 0 and 1. Zero intensity has tolerance 0 because the background must come
// through untouched.
const DrawCase kDrawCases[] = {
    {"opaque-unturned", 8, 6, {10, 20, 8, 6, 0.0f}, false, 255, 0},
    {"opaque-enlarged-3x", 8, 6, {100, 50, 24, 18, 0.0f}, false, 255, 0},
    {"opaque-clipped-top-left", 8, 6, {-3, -2, 8, 6, 0.0f}, false, 255, 0},
    {"opaque-clipped-bottom-right", 8, 6, {1276, 716, 16, 12, 0.0f}, false, 255, 0},
    {"opaque-halved-ties", 8, 6, {500, 100, 4, 3, 0.0f}, false, 255, 0},  // every sample on a texel edge
    {"blended-full-intensity", 8, 6, {300, 40, 16, 12, 0.0f}, true, 255, 1},
    {"blended-half-intensity", 8, 6, {300, 40, 16, 12, 0.0f}, true, 128, 1},
    {"blended-zero-intensity", 8, 6, {300, 40, 16, 12, 0.0f}, true, 0, 0},
    {"opaque-turned-37", 16, 16, {400, 300, 32, 32, 37.0f * kDegree}, false, 255, 0},
    {"opaque-turned-minus-20-oblong", 12, 5, {600, 300, 48, 20, -20.0f * kDegree}, false, 255, 0},
};

TEST_F(SdlDrawing, SpritesMatchTheReference) {
    for (const auto& c : kDrawCases) {
        EXPECT_TRUE(patternDrawsAsTheReference(c));
    }
}

TEST_F(SdlDrawing, TurnedCoverageMatchesTheReference) {
    // One opaque colour: only which pixels are covered can differ.
    SpriteData sprite;
    sprite.width = 5;
    sprite.height = 3;
    sprite.pixels.assign(15, 0xFF00FFFFu);
    ASSERT_TRUE(platform_->display().uploadSprite(sprite));
    for (const float degrees : {10.0f, 45.0f, 90.0f, 133.0f, -71.0f}) {
        SCOPED_TRACE(degrees);
        const Placement where{200, 200, 61, 23, degrees * kDegree};
        EXPECT_TRUE(
            drawsAsTheReference("coverage-" + std::to_string(static_cast<int>(degrees)), sprite, where, true, 255, {}));
    }
}

TEST_F(SdlDrawing, FarReachingRectanglesSampleAsTheWholeRectangleWould) {
    struct FarCase {
        DrawCase draw;
        // Given to the comparison as the number of pixels that may exceed the tolerance; the cases
        // that are not turned allow none.
        int64_t budget;  // pixels allowed off: float texture coordinates place a texel edge
                         // 200,000 pixels long only to within about 0.02 of a pixel (far-turned
                         // measures 11 with llvmpipe)
    };
    // Positions and sizes far beyond the screen test that clipping keeps the sampling right. In
    // far-enlarged, -1,000,000,000,000 + 1,000,000,001,000 puts the right edge at 1000, and each
    // of the 8 texels is about 125,000,000,000 pixels wide, so the last texel column fills what is
    // visible. In far-right-edge, 1000 + INT64_MAX does not fit in an int64_t, so the right edge
    // cannot simply be added up.
    const FarCase cases[] = {
        {{"far-enlarged", 8, 6, {-1'000'000'000'000, -50'000, 1'000'000'001'000, 100'000}, false, 255, 0}, 0},
        {{"far-blended", 8, 6, {-300'000, -200'000, 600'000, 400'000}, true, 128, 1}, 0},
        {{"far-turned", 4, 4, {-100'000, -100'000, 200'000, 200'000, 0.3f}, false, 255, 0}, 64},
        {{"far-right-edge", 2, 2, {1000, 300, INT64_MAX, 100}, false, 255, 0}, 0},
        {{"far-both-ways", 1, 1, {INT64_MIN / 2, -5, INT64_MAX, INT64_MAX}, false, 255, 0}, 0},
    };
    for (const auto& [c, budget] : cases) {
        EXPECT_TRUE(patternDrawsAsTheReference(c, budget));
    }
}

TEST_F(SdlDrawing, OneSpriteDrawnManyWaysInAFrameMatchesTheReference) {
    // The platform gives SDL a texture's blend mode and alpha modulation only when they change:
    // every change of mode, intensity and path (turned or not) between two draws of the same
    // texture must still reach the frame.
    struct Draw {
        Placement where;
        bool blended;
        int64_t intensity;
    };
    const Draw draws[] = {
        {{20, 20, 16, 12, 0.0f}, true, 128},
        {{60, 20, 16, 12, 0.0f}, true, 128},
        {{100, 20, 16, 12, 0.0f}, false, 255},
        {{140, 20, 16, 12, 0.0f}, true, 40},
        {{200, 200, 32, 24, 30.0f * kDegree}, true, 40},
        {{260, 200, 32, 24, 30.0f * kDegree}, true, 200},
        {{320, 200, 32, 24, 30.0f * kDegree}, false, 255},
        {{380, 200, 32, 24, -50.0f * kDegree}, true, 200},
        {{440, 20, 16, 12, 0.0f}, true, 200},
        {{480, 20, 16, 12, 0.0f}, true, 255},
    };
    SpriteData sprite = patternSprite(8, 6);
    ASSERT_TRUE(platform_->display().uploadSprite(sprite));
    const int64_t width = desktop_.width, height = desktop_.height;
    std::vector<uint32_t> expected(static_cast<size_t>(width * height), kBackground);
    platform_->display().clearFrame(kBackground);
    for (const Draw& d : draws) {
        platform_->display().drawSprite(sprite, d.where, d.blended, d.intensity);
        support::referenceDrawSprite(
            {expected.data(), width, height}, {sprite.pixels.data(), sprite.width, sprite.height},
            {d.where.x, d.where.y, d.where.width, d.where.height, d.where.angle}, d.blended, d.intensity);
    }
    EXPECT_TRUE(support::imagesMatch("many-ways", {platform_->captureFrame(), width, height}, {expected, width, height},
                                     {.channel = 1}));
}

TEST_F(SdlDrawing, TexturesOfAClosedDisplayAreNotDrawnOnTheNextOne) {
    SpriteData sprite = patternSprite(8, 8);
    ASSERT_TRUE(platform_->display().uploadSprite(sprite));
    platform_->display().close();
    ASSERT_TRUE(openDesktop());
    const Placement where{50, 60, 16, 16, 0.0f};
    platform_->display().clearFrame(kBackground);
    platform_->display().drawSprite(sprite, where, false, 255);
    const int64_t width = desktop_.width, height = desktop_.height;
    const std::vector<uint32_t> background(static_cast<size_t>(width * height), kBackground);
    EXPECT_TRUE(
        support::imagesMatch("stale", {platform_->captureFrame(), width, height}, {background, width, height}, {}));

    ASSERT_TRUE(platform_->display().uploadSprite(sprite));
    EXPECT_TRUE(drawsAsTheReference("uploaded-again", sprite, where, false, 255, {}));
}

TEST_F(SdlDrawing, UploadRefusesBadSpritesAndFollowsSizeChanges) {
    SpriteData bad = patternSprite(4, 4);
    bad.pixels.pop_back();
    EXPECT_FALSE(platform_->display().uploadSprite(bad));
    EXPECT_EQ(bad.texture, nullptr);
    SpriteData empty;
    EXPECT_FALSE(platform_->display().uploadSprite(empty));
    SpriteData huge;
    huge.width = 1 << 20;
    huge.height = 1;
    huge.pixels.assign(1 << 20, 0);
    EXPECT_FALSE(platform_->display().uploadSprite(huge));

    SpriteData sprite = patternSprite(4, 4);
    ASSERT_TRUE(platform_->display().uploadSprite(sprite));
    SpriteData grown = patternSprite(6, 2);
    grown.texture = std::move(sprite.texture);
    ASSERT_TRUE(platform_->display().uploadSprite(grown));
    EXPECT_TRUE(drawsAsTheReference("resized", grown, {0, 0, 6, 2, 0.0f}, false, 255, {}));
}

TEST_F(SdlDrawing, RenderResetsNeedARestoreAndReuploadedSpritesDraw) {
    struct Case {
        const char* name;
        Uint32 type;
    };
    const Case cases[] = {{"targets-reset", SDL_RENDER_TARGETS_RESET}, {"device-reset", SDL_RENDER_DEVICE_RESET}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteData sprite = patternSprite(8, 8);
        ASSERT_TRUE(platform_->display().uploadSprite(sprite));
        EXPECT_EQ(platform_->display().condition(), DeviceCondition::Usable);
        SDL_Event event{};
        event.type = c.type;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        platform_->display().pumpEvents();
        EXPECT_EQ(platform_->display().condition(), DeviceCondition::NeedsRestore);
        ASSERT_TRUE(platform_->display().restore());
        EXPECT_EQ(platform_->display().condition(), DeviceCondition::Usable);
        ASSERT_TRUE(platform_->display().uploadSprite(sprite));
        EXPECT_TRUE(drawsAsTheReference(c.name, sprite, {50, 60, 16, 16, 0.0f}, false, 255, {}));
    }
}

}  // namespace
}  // namespace tests::sdl
