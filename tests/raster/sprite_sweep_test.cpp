// drawSprite over a seeded sweep of placements: every pixel-loop version against the per-pixel
// reference, the box a draw reports against the pixels it changed, and the visible box.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "media/raster/pixel_loops.h"
#include "media/raster/raster.h"
#include "tests/raster/box_check.h"
#include "tests/raster/forced_loops.h"
#include "tests/support/image_compare.h"
#include "tests/support/sprite_reference.h"

namespace tests::raster {
namespace {

using media::raster::Pixel;
using media::raster::PixelBox;
using media::raster::Placement;
using media::raster::TexelBox;
using media::raster::detail::PixelLoops;

constexpr int64_t kFrameWidth = 120;
constexpr int64_t kFrameHeight = 90;

constexpr Pixel rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// A sprite whose texels all differ, with alphas 0 to 255 and a transparent margin of
// `margin` texels on every side, so that visible boxes smaller than the sprite are drawn too;
// `round`, transparent outside the ellipse within the margin too, so that the visible texels'
// diagonals bound them more tightly than their box.
std::vector<Pixel> sprite(int64_t width, int64_t height, int64_t margin, uint64_t seed, bool round = false) {
    std::mt19937_64 random(seed);
    std::vector<Pixel> pixels;
    const double a = static_cast<double>(width - 2 * margin) / 2.0, b = static_cast<double>(height - 2 * margin) / 2.0;
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            const double across = (static_cast<double>(x) + 0.5 - static_cast<double>(width) / 2.0) / a;
            const double down = (static_cast<double>(y) + 0.5 - static_cast<double>(height) / 2.0) / b;
            const bool inside = x >= margin && x < width - margin && y >= margin && y < height - margin &&
                                (!round || across * across + down * down <= 1.0);
            const uint32_t alpha = inside ? static_cast<uint32_t>(random() % 257) : 0;
            pixels.push_back(rgba(random() & 255, random() & 255, random() & 255, alpha > 255 ? 255 : alpha));
        }
    }
    return pixels;
}

std::vector<Pixel> ground() {
    std::vector<Pixel> pixels;
    // Neighbouring pixels differ in each colour, so a draw that is off by one shows up. Pixel 100
    // is (188, 44, 100): 700 and 300 are cut to their low eight bits.
    for (int64_t i = 0; i < kFrameWidth * kFrameHeight; ++i)
        pixels.push_back(rgba(i * 7 & 255, i * 3 & 255, i & 255, 255));
    return pixels;
}

struct Draw {
    std::string name;
    int64_t spriteWidth, spriteHeight, margin;
    bool round;
    Placement where;
    bool blended;
    uint32_t intensity;
};

// Sizes from one pixel to larger than the frame, every angle, positions that clip on each side.
std::vector<Draw> sweep() {
    std::mt19937_64 random(20261218);
    std::vector<Draw> draws;
    const int64_t sides[] = {1, 2, 3, 7, 16, 31, 32, 33, 48, 64, 130};
    for (int i = 0; i < 400; ++i) {
        Draw d;
        d.spriteWidth = sides[random() % 9];
        d.spriteHeight = random() % 4 == 0 ? sides[random() % 9] : d.spriteWidth;
        d.margin = random() % 3 == 0 ? std::min(d.spriteWidth, d.spriteHeight) / 4 : 0;
        d.round = random() % 2 == 0;
        const bool ownSize = random() % 2 == 0;
        const int64_t width = ownSize ? d.spriteWidth : sides[random() % 11];
        const int64_t height = ownSize ? d.spriteHeight : (random() % 3 == 0 ? sides[random() % 11] : width);
        const float angle =
            random() % 5 == 0 ? 0.0f : static_cast<float>(static_cast<double>(random() % 7200) / 20.0 * M_PI / 180.0);
        const int64_t x = static_cast<int64_t>(random() % (kFrameWidth + width + 20)) - width - 10;
        const int64_t y = static_cast<int64_t>(random() % (kFrameHeight + height + 20)) - height - 10;
        d.where = {x, y, width, height, angle};
        d.blended = random() % 4 != 0;
        d.intensity = random() % 3 == 0 ? static_cast<uint32_t>(random() % 256) : 255;
        d.name = "draw " + std::to_string(i) + ": " + std::to_string(d.spriteWidth) + "x" +
                 std::to_string(d.spriteHeight) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") as " +
                 std::to_string(width) + "x" + std::to_string(height) + " turned " + std::to_string(angle) +
                 (d.round ? " round" : "") + (d.blended ? " blended " : " opaque ") + std::to_string(d.intensity);
        draws.push_back(d);
    }
    return draws;
}

std::vector<Pixel> drawn(const Draw& d, const std::vector<Pixel>& pixels, PixelBox* changed = nullptr) {
    // Each draw starts from a fresh ground, so draws cannot affect one another and any difference
    // from ground() is this draw's work.
    std::vector<Pixel> frame = ground();
    const PixelBox box =
        media::raster::drawSprite({frame.data(), kFrameWidth, kFrameHeight},
                                  {pixels.data(), d.spriteWidth, d.spriteHeight}, d.where, d.blended, d.intensity);
    if (changed) *changed = box;
    return frame;
}

// Every draw of the sweep by the loops in force, `version`, against the per-pixel reference.
void expectTheReferenceSweep(PixelLoops version) {
    const std::string loops = media::raster::detail::pixelLoopsName(version);
    for (const Draw& d : sweep()) {
        const std::vector<Pixel> pixels =
            sprite(d.spriteWidth, d.spriteHeight, d.margin, d.where.x * 31 + d.where.y, d.round);
        std::vector<Pixel> expected = ground();
        support::referenceDrawSprite({expected.data(), kFrameWidth, kFrameHeight},
                                     {pixels.data(), d.spriteWidth, d.spriteHeight}, d.where, d.blended, d.intensity);
        EXPECT_TRUE(support::imagesMatch(d.name + ", " + loops + " loops",
                                         {drawn(d, pixels), kFrameWidth, kFrameHeight},
                                         {expected, kFrameWidth, kFrameHeight}, {.alpha = true}));
    }
}

using SweepWithLoops = ForcedLoops;

TEST_P(SweepWithLoops, DrawsWhatTheReferenceDoes) { expectTheReferenceSweep(GetParam()); }

// Rows whose runs are hundreds of pixels long, which the loops go along in stretches.
TEST_P(SweepWithLoops, DrawsLongRunsAsTheReferenceDoes) {
    constexpr int64_t kWide = 700, kHigh = 60;
    const std::vector<Pixel> pixels = sprite(50, 10, 0, 3);
    for (const bool blended : {false, true}) {
        for (const float angle : {0.0f, 0.02f, -0.05f}) {
            const Placement where{-20, 10, 640, 36, angle};
            std::vector<Pixel> frame(kWide * kHigh, rgba(9, 80, 200, 255)), expected = frame;
            media::raster::drawSprite({frame.data(), kWide, kHigh}, {pixels.data(), 50, 10}, where, blended, 180);
            support::referenceDrawSprite({expected.data(), kWide, kHigh}, {pixels.data(), 50, 10}, where, blended, 180);
            EXPECT_TRUE(
                support::imagesMatch(std::string(blended ? "blended" : "opaque") + " turned " + std::to_string(angle),
                                     {frame, kWide, kHigh}, {expected, kWide, kHigh}, {.alpha = true}));
        }
    }
}

// Turns at which a run's bound by the window's edges or diagonals is just not left out as
// negligible, where the bounds divide by the least and their roundings grow most: the runs must
// still hold every pixel that paints, at the visible texels' edges as well as the sprite's.
TEST_P(SweepWithLoops, DrawsTheEdgesOfNearlyUprightSpritesAsTheReferenceDoes) {
    const double near = 1.0005e-3, diagonal = std::asin(2.001e-3 / std::sqrt(2.0));
    const double turns[] = {std::acos(near),        std::acos(-near),        std::asin(near),
                            M_PI - std::asin(near), -std::asin(near),        M_PI / 4 + diagonal,
                            M_PI / 4 - diagonal,    3 * M_PI / 4 + diagonal, -M_PI / 4 - diagonal};
    const struct {
        int64_t spriteWidth, spriteHeight, margin;
        bool round;
        int64_t width, height;
    } shapes[] = {{130, 9, 2, false, 130, 9}, {9, 130, 2, true, 9, 130},  {64, 64, 16, false, 64, 64},
                  {64, 64, 4, true, 64, 64},  {64, 64, 0, true, 100, 37}, {31, 7, 1, true, 3, 90}};
    for (const auto& shape : shapes) {
        const std::vector<Pixel> pixels =
            sprite(shape.spriteWidth, shape.spriteHeight, shape.margin, shape.width, shape.round);
        for (const double turn : turns) {
            for (const int64_t shift : {-70, -3, 10, 41}) {
                const Draw d{"",
                             shape.spriteWidth,
                             shape.spriteHeight,
                             shape.margin,
                             shape.round,
                             Placement{shift, shift / 2, shape.width, shape.height, static_cast<float>(turn)},
                             true,
                             200};
                std::vector<Pixel> expected = ground();
                support::referenceDrawSprite({expected.data(), kFrameWidth, kFrameHeight},
                                             {pixels.data(), d.spriteWidth, d.spriteHeight}, d.where, true, 200);
                EXPECT_TRUE(support::imagesMatch(std::to_string(shape.spriteWidth) + "x" +
                                                     std::to_string(shape.spriteHeight) + " as " +
                                                     std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                                     " at " + std::to_string(shift) + " turned " + std::to_string(turn),
                                                 {drawn(d, pixels), kFrameWidth, kFrameHeight},
                                                 {expected, kFrameWidth, kFrameHeight}, {.alpha = true}));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, SweepWithLoops,
                         ::testing::Values(PixelLoops::Plain, PixelLoops::Avx2, PixelLoops::Avx512), loopsTestName);

// The loops this processor draws with when nothing is forced (the widest it has): never skipped.
TEST(SpriteSweep, TheProcessorsOwnLoopsDrawWhatTheReferenceDoes) {
    expectTheReferenceSweep(media::raster::detail::choosePixelLoops(PixelLoops::Avx512));
}

TEST(SpriteSweep, TheReportedBoxHoldsEveryChangedPixelAndLiesInTheFrame) {
    int64_t tight = 0, changing = 0;
    for (const Draw& d : sweep()) {
        const std::vector<Pixel> pixels =
            sprite(d.spriteWidth, d.spriteHeight, d.margin, d.where.x * 31 + d.where.y, d.round);
        PixelBox box;
        const std::vector<Pixel> frame = drawn(d, pixels, &box);
        const std::vector<Pixel> before = ground();
        PixelBox changed{kFrameWidth, kFrameHeight, 0, 0};
        for (int64_t y = 0; y < kFrameHeight; ++y) {
            for (int64_t x = 0; x < kFrameWidth; ++x) {
                if (frame[y * kFrameWidth + x] == before[y * kFrameWidth + x]) continue;
                changed = {std::min(changed.left, x), std::min(changed.top, y), std::max(changed.right, x + 1),
                           std::max(changed.bottom, y + 1)};
            }
        }
        if (changed.empty()) continue;
        ++changing;
        EXPECT_TRUE(box.left <= changed.left && box.top <= changed.top && box.right >= changed.right &&
                    box.bottom >= changed.bottom)
            << d.name;
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= kFrameWidth && box.bottom <= kFrameHeight) << d.name;
        // A box only a few pixels wider than the change: it is what the next clear rewrites.
        tight += box.right - box.left <= changed.right - changed.left + 4 &&
                 box.bottom - box.top <= changed.bottom - changed.top + 4;
    }
    EXPECT_GT(changing, 200);
    EXPECT_GT(tight, changing * 9 / 10);
}

TEST(VisibleBox, BoundsTheTexelsWithAlphaAboveZero) {
    struct Case {
        const char* name;
        int64_t width, height;
        std::vector<std::pair<int64_t, int64_t>> visible;
        TexelBox expected;  // with the ranges of x + y and x - y
    };
    const Case cases[] = {
        {"none", 8, 8, {}, {}},
        {"one in the middle", 8, 8, {{3, 5}}, {3, 5, 4, 6, 8, 8, -2, -2}},
        {"corners", 9, 7, {{0, 0}, {8, 6}}, {0, 0, 9, 7, 0, 14, 0, 2}},
        {"past the groups of four", 7, 3, {{6, 1}}, {6, 1, 7, 2, 7, 7, 5, 5}},
        {"a column", 5, 9, {{2, 1}, {2, 7}}, {2, 1, 3, 8, 3, 9, -5, 1}},
        {"a diamond", 9, 9, {{4, 1}, {1, 4}, {4, 7}, {7, 4}, {4, 4}}, {1, 1, 8, 8, 5, 11, -3, 3}},
        {"one texel sprite", 1, 1, {{0, 0}}, {0, 0, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Pixel> pixels(static_cast<size_t>(c.width * c.height), rgba(255, 255, 255, 0));
        for (auto [x, y] : c.visible) pixels[y * c.width + x] = rgba(1, 2, 3, 1);
        const TexelBox box = media::raster::visibleBox({pixels.data(), c.width, c.height});
        EXPECT_TRUE(sameBox(box, c.expected)) << c.name;
        if (c.expected.empty()) continue;
        EXPECT_EQ(box.sumLow, c.expected.sumLow) << c.name;
        EXPECT_EQ(box.sumHigh, c.expected.sumHigh) << c.name;
        EXPECT_EQ(box.differenceLow, c.expected.differenceLow) << c.name;
        EXPECT_EQ(box.differenceHigh, c.expected.differenceHigh) << c.name;
    }
}

}  // namespace
}  // namespace tests::raster
