// The same scenes drawn by the CPU rasterizer (media::raster, which the headless platform draws
// with) and by the SDL platform on the GPU, read back and compared pixel by pixel. GL blends within
// ±1 of the exact rounding, so a pixel counts as different when any channel is off by more than 1.
// Both sides take the lower texel at exact ties (the rasterizer follows GL there), so the "-ties"
// cases agree exactly; the pixel budgets are what remains, measured with llvmpipe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "media/raster/raster.h"
#include "tests/support/image_compare.h"
#include "tests/support/sdl_fixture.h"

namespace tests::gpu {
namespace {

using media::SpriteData;
using media::raster::Placement;

constexpr uint32_t kBackground = 0xFF503018u;
constexpr float kDegree = static_cast<float>(std::numbers::pi / 180.0);

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

SpriteData spriteOf(int64_t width, int64_t height, std::vector<uint32_t> pixels) {
    SpriteData sprite;
    sprite.width = width;
    sprite.height = height;
    sprite.pixels = std::move(pixels);
    return sprite;
}

// Every texel its own colour, so a texel sampled off by one shows; alphas from 0 to 255.
SpriteData patternSprite(int64_t width, int64_t height) {
    static const uint32_t kAlphas[] = {0, 255, 17, 128, 200, 1, 254, 90};
    std::vector<uint32_t> pixels;
    for (int64_t y = 0; y < height; ++y)
        for (int64_t x = 0; x < width; ++x)
            pixels.push_back(
                rgba((x * 37 + 3) & 255, (y * 53 + 5) & 255, (x * y * 13 + 80) & 255, kAlphas[(x * 5 + y * 3) % 8]));
    return spriteOf(width, height, std::move(pixels));
}

// A white six-armed star with soft edges, drawn the way the snow draws its flakes: `side` pixels
// across (32 at scale 1), arms as wide for their length at any side, edges two pixels soft, as
// text is rendered at any size.
SpriteData flakeSprite(int side = 32) {
    std::vector<uint32_t> pixels;
    const double half = side / 2.0, scale = side / 32.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - half, dy = y + 0.5 - half;
            const double radius = std::hypot(dx, dy);
            const double phase = std::fmod(std::atan2(dy, dx) + 2 * std::numbers::pi, std::numbers::pi / 3);
            const double offArm = radius * std::sin(std::min(phase, std::numbers::pi / 3 - phase));
            const double alpha = radius > 14.0 * scale ? 0.0 : std::clamp(2.0 * scale - offArm, 0.0, 1.0);
            pixels.push_back(alpha > 0 ? 0x00FFFFFFu | static_cast<uint32_t>(alpha * 255) << 24 : 0);
        }
    return spriteOf(side, side, std::move(pixels));
}

struct Draw {
    Placement where;
    bool blended;
    int64_t intensity;
};

class GpuAgreement : public support::SdlPlatformTest {
protected:
    void SetUp() override {
        SdlPlatformTest::SetUp();
        ASSERT_TRUE(openDesktop());
    }

    // Draws `draws` of `sprite` both ways over the background and compares the frames: at most
    // `budget` pixels may differ by more than 1 in a channel.
    ::testing::AssertionResult drawnAlike(const std::string& name, SpriteData& sprite, const std::vector<Draw>& draws,
                                          int64_t budget) {
        if (!platform_->display().uploadSprite(sprite))
            return ::testing::AssertionFailure() << name << ": upload refused";
        platform_->display().clearFrame(kBackground);
        const int64_t width = desktop_.width, height = desktop_.height;
        std::vector<uint32_t> expected(static_cast<size_t>(width * height), kBackground);
        for (const Draw& d : draws) {
            platform_->display().drawSprite(sprite, d.where, d.blended, d.intensity);
            media::raster::drawSprite({expected.data(), width, height},
                                      {sprite.pixels.data(), sprite.width, sprite.height}, d.where, d.blended,
                                      d.intensity);
        }
        const std::vector<uint32_t> drawn = platform_->captureFrame();
        return support::imagesMatch(name, {drawn, width, height}, {expected, width, height},
                                    {.channel = 1, .pixels = budget});
    }
};

TEST_F(GpuAgreement, SingleSprites) {
    const int64_t w = desktop_.width, h = desktop_.height;
    struct Case {
        const char* name;
        int64_t spriteWidth, spriteHeight;
        Placement where;
        bool blended;
        int64_t intensity;
        // Pixels off by more than 1, as measured with llvmpipe. Nonzero only where a turn puts
        // sample positions within float rounding of texel edges (45°, where the reference's
        // float angle decides the side, and a few clipped pixels): GL cannot tell those apart.
        int64_t budget;
    };
    const Case cases[] = {
        {"unturned", 32, 32, {100, 100, 32, 32, 0}, true, 255, 0},
        {"unturned-opaque", 32, 32, {100, 100, 32, 32, 0}, false, 255, 0},
        {"enlarged-48", 32, 32, {100, 100, 48, 48, 0}, true, 255, 0},
        {"enlarged-100x70", 32, 32, {100, 100, 100, 70, 0}, false, 255, 0},
        {"reduced-16-ties", 32, 32, {100, 100, 16, 16, 0}, false, 255, 0},
        {"reduced-13", 32, 32, {100, 100, 13, 13, 0}, false, 255, 0},
        {"enlarged-33-ties", 32, 32, {100, 100, 33, 33, 0}, false, 255, 0},
        {"turned-37", 32, 32, {200, 150, 32, 32, 37 * kDegree}, true, 255, 0},
        {"turned-45", 32, 32, {200, 150, 32, 32, 45 * kDegree}, true, 255, 21},
        {"turned-90", 32, 32, {200, 150, 32, 32, 90 * kDegree}, true, 255, 0},
        {"turned-180", 32, 32, {200, 150, 32, 32, 180 * kDegree}, true, 255, 0},
        {"turned-minus-30", 32, 32, {200, 150, 32, 32, -30 * kDegree}, true, 255, 0},
        {"turned-37-opaque", 32, 32, {200, 150, 32, 32, 37 * kDegree}, false, 255, 0},
        {"turned-37-reduced-20", 32, 32, {200, 150, 20, 20, 37 * kDegree}, true, 255, 0},
        {"turned-37-enlarged-60", 32, 32, {200, 150, 60, 60, 37 * kDegree}, true, 255, 0},
        {"clipped-left", 32, 32, {-12, 150, 32, 32, 20 * kDegree}, true, 255, 0},
        {"clipped-right", 32, 32, {w - 20, 150, 32, 32, 20 * kDegree}, true, 255, 1},
        {"clipped-top", 32, 32, {200, -12, 32, 32, 20 * kDegree}, true, 255, 0},
        {"clipped-bottom", 32, 32, {200, h - 20, 32, 32, 20 * kDegree}, true, 255, 0},
        {"corner-reaching-in", 32, 32, {-33, -33, 32, 32, 45 * kDegree}, true, 255, 0},
        {"intensity-192", 32, 32, {200, 150, 32, 32, 37 * kDegree}, true, 192, 0},
        {"intensity-136", 32, 32, {200, 150, 32, 32, 37 * kDegree}, true, 136, 0},
        {"stretched-24x40", 32, 16, {200, 150, 24, 40, 0}, true, 255, 0},
        {"reduced-16-far-corner", 32, 32, {w - 17, h - 17, 16, 16, 0}, false, 255, 0},
        {"reduced-256-to-128", 256, 256, {w - 300, h - 300, 128, 128, 0}, false, 255, 0},
        {"turned-37-64-texels", 64, 64, {200, 150, 64, 64, 37 * kDegree}, true, 255, 0},  // a glyph at scale 2
        {"turned-37-64-texels-to-60", 64, 64, {200, 150, 60, 60, 37 * kDegree}, true, 255, 0},
    };
    for (const Case& c : cases) {
        SpriteData sprite = patternSprite(c.spriteWidth, c.spriteHeight);
        EXPECT_TRUE(drawnAlike(c.name, sprite, {{c.where, c.blended, c.intensity}}, c.budget));
    }
}

TEST_F(GpuAgreement, FlakeSprite) {
    struct Case {
        const char* name;
        Placement where;
        int64_t intensity;
        int64_t budget;
    };
    const Case cases[] = {
        {"flake-unturned", {300, 200, 32, 32, 0}, 255, 0},
        {"flake-turned-37", {300, 200, 32, 32, 37 * kDegree}, 192, 0},
        {"flake-reduced-13", {300, 200, 13, 13, 70 * kDegree}, 136, 0},
        {"flake-reduced-16", {300, 200, 16, 16, 0}, 255, 0},
    };
    for (const Case& c : cases) {
        SpriteData flake = flakeSprite();
        EXPECT_TRUE(drawnAlike(c.name, flake, {{c.where, true, c.intensity}}, c.budget));
    }
}

// The snow as the show draws it: 512 flakes turned, swaying and pulsing, from a fixed seed.
std::vector<Draw> snowFrame(int64_t width, int64_t height, int64_t frame) {
    std::mt19937_64 random(1225);
    std::vector<Draw> draws;
    for (int i = 0; i < 512; ++i) {
        const double restX = static_cast<double>(random() % (width + 257)) - 256.0;
        const double depth = static_cast<double>(random() % 161) / 10.0;
        const auto y = static_cast<int64_t>(random() % (height + 32)) - 32;
        const auto size = static_cast<int64_t>(std::nearbyint(std::sin(frame / (depth * 5 + 50)) * 14 + 16));
        const double degrees = std::sin((i + frame) / 100.0) * 360.0;
        const auto x = static_cast<int64_t>(std::nearbyint(restX + std::sin(frame / (depth * 10 + 80)) * 256));
        draws.push_back({{x, y, size, size, static_cast<float>(degrees) * kDegree}, true, size * 4 + 128});
    }
    return draws;
}

TEST_F(GpuAgreement, SnowFrames) {
    // Pixels off by more than 1 per frame, as measured: turned flakes whose sample positions
    // fall within float rounding of texel edges (see SingleSprites).
    const struct { int64_t frame, budget; } cases[] = {{1, 47}, {400, 0}, {2021, 48}};
    for (const auto& c : cases) {
        SpriteData flake = flakeSprite();
        const std::string name = "snow-" + std::to_string(c.frame);
        EXPECT_TRUE(drawnAlike(name, flake, snowFrame(desktop_.width, desktop_.height, c.frame), c.budget));
    }
}

TEST_F(GpuAgreement, SnowFramesAtScale2) {
    // The snow of a show at scale 2: glyph sprites of 64 pixels, every size, sway and fall twice
    // as large. Measured budgets, as for SnowFrames: about as many near-tie pixels per flake edge
    // (the edges are twice as long), none elsewhere.
    const struct { int64_t frame, budget; } cases[] = {{1, 10}, {400, 3}, {2021, 91}};
    for (const auto& c : cases) {
        SpriteData flake = flakeSprite(64);
        std::vector<Draw> draws = snowFrame(desktop_.width / 2, desktop_.height / 2, c.frame);
        for (Draw& d : draws) {
            d.where.x *= 2;
            d.where.y *= 2;
            d.where.width *= 2;
            d.where.height *= 2;
        }
        EXPECT_TRUE(drawnAlike("snow-scale2-" + std::to_string(c.frame), flake, draws, c.budget));
    }
}

}  // namespace
}  // namespace tests::gpu
