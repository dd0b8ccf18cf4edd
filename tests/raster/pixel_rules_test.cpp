// The per-pixel rules: coverage to alpha, the blend rule and laying text coverage.
#include <gtest/gtest.h>

#include <vector>

#include "media/raster/pixel.h"
#include "media/raster/raster.h"

namespace tests::raster {
namespace {

using media::raster::Pixel;

// Red sits in the low byte and alpha in the high one, so rgba(255, 0, 0, 255) is 0xFF0000FF. The
// arguments are not masked: a value above 255 would spill into the next channel.
constexpr Pixel rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// The SIMD loops' division of the blend's numerators, against the quotient itself, for all of them.
TEST(BlendDivision, TheRoundedReciprocalGivesTheQuotientForEveryNumerator) {
    using namespace media::raster::detail;
    int64_t wrong = 0, first = -1;
    for (uint32_t x = 0; x < kDivideLimit; ++x) {
        const float exact = static_cast<float>(x);
        // A float holds every integer up to 2^24; a larger numerator could be rounded before the
        // division is even tried. The short-circuit with `wrong++ == 0` counts each failed check
        // but keeps the first failing x alone for the message.
        if (static_cast<uint32_t>(exact) != x && wrong++ == 0) first = x;  // the numerator itself must be exact
        if (static_cast<uint32_t>(exact * kReciprocal) != x / kFullOpacity && wrong++ == 0) first = x;
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
    // Ties the range tried above to the blend: the top numerator is a channel of 255 at full
    // opacity plus the half that rounds. If the two drift apart, the loop no longer tries every
    // value the blend can produce.
    EXPECT_EQ(kDivideLimit - 1, 255 * kFullOpacity + kFullOpacity / 2) << "the largest numerator of mixChannel";
}

TEST(CoverageAlpha, TruncatesTheMeanScaledByFrontAlpha) {
    struct Case {
        uint32_t r, g, b, frontAlpha, expected;
    };
    // The division truncates once, at the end: 100 + 100 + 101 has mean 100.33, giving 100 under
    // alpha 255 and 100.33 * 128 / 255 = 50.4, so 50, under 128.
    const Case cases[] = {
        {0, 0, 0, 255, 0},
        {1, 0, 0, 255, 0},
        {1, 1, 0, 255, 0},
        {1, 1, 1, 255, 1},
        {255, 255, 254, 255, 254},
        {255, 255, 255, 255, 255},
        {200, 180, 160, 255, 180},
        {100, 100, 101, 255, 100},
        {250, 120, 40, 255, 136},
        {255, 255, 255, 128, 128},
        {100, 100, 101, 128, 50},
        {255, 255, 255, 0, 0},
        {1000, 1000, 1000, 1000, 255},  // out-of-range channels clamp to 255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(media::raster::coverageAlpha(c.r, c.g, c.b, c.frontAlpha), c.expected)
            << c.r << "," << c.g << "," << c.b << " under " << c.frontAlpha;
    }
}

TEST(BlendOver, FollowsTheIntegerRule) {
    struct Case {
        const char* name;
        Pixel pixel;
        uint32_t r, g, b, a;
        Pixel expected;
    };
    // In the weighted case the source weighs 64 * 255 = 16320 and the pixel 128 * (255 - 64) =
    // 24448, together 40768. Alpha is 40768 / 255 = 159.9, cut to 159; green is 50 * 24448 / 40768
    // = 29.98, cut to 29, so rounding here would fail.
    const Case cases[] = {
        {"zero alpha leaves the pixel", rgba(1, 2, 3, 4), 200, 100, 50, 0, rgba(1, 2, 3, 4)},
        {"transparent pixel takes the source", rgba(255, 255, 255, 0), 10, 20, 30, 40, rgba(10, 20, 30, 40)},
        {"weighted by both alphas", rgba(100, 50, 0, 128), 200, 0, 255, 64, rgba(140, 29, 102, 159)},
        {"opaque source over opaque", rgba(9, 9, 9, 255), 200, 100, 50, 255, rgba(200, 100, 50, 255)},
        {"half over opaque stays opaque", rgba(0, 0, 0, 255), 255, 255, 255, 128, rgba(128, 128, 128, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(media::raster::blendOver(c.pixel, c.r, c.g, c.b, c.a), c.expected) << c.name;
    }
}

TEST(LayCoverage, CoverageBecomesAlphaInTheFrontColour) {
    // A 3 x 2 rendering laid at (2, 1) on a 4 x 3 transparent canvas: its last column is clipped.
    const uint8_t rgb[] = {250, 120, 40,  1, 1, 0, 255, 255, 255,  //
                           200, 180, 160, 0, 0, 0, 255, 255, 255};
    std::vector<Pixel> pixels(12, 0);
    media::raster::layCoverage({pixels.data(), 4, 3}, 2, 1, {rgb, 3, 2}, rgba(255, 0, 0, 255));
    // Rows of four, wrapped unevenly: index 6 is (2, 1) with (250 + 120 + 40) / 3 = 136, index 10
    // is (2, 2) with 540 / 3 = 180.
    const std::vector<Pixel> expected = {0, 0, 0,
                                         0,  //
                                         0, 0, rgba(255, 0, 0, 136),
                                         0,  // (1, 1, 0) has alpha 0: stays
                                         0, 0, rgba(255, 0, 0, 180),
                                         0};
    EXPECT_EQ(pixels, expected);
}

TEST(LayCoverage, BlendsOverExistingPixelsAndIgnoresBadInput) {
    const uint8_t rgb[] = {255, 255, 255};
    std::vector<Pixel> pixels(4, rgba(0, 0, 255, 255));
    media::raster::layCoverage({pixels.data(), 2, 2}, 1, 1, {rgb, 1, 1}, rgba(255, 0, 0, 128));
    EXPECT_EQ(pixels[3], media::raster::blendOver(rgba(0, 0, 255, 255), 255, 0, 0, 128));
    EXPECT_EQ(pixels[0], rgba(0, 0, 255, 255));

    const std::vector<Pixel> before = pixels;
    media::raster::layCoverage({pixels.data(), 2, 2}, 0, 0, {nullptr, 1, 1}, rgba(255, 0, 0, 255));
    media::raster::layCoverage({pixels.data(), 2, 2}, 0, 0, {rgb, -1, 1}, rgba(255, 0, 0, 255));
    // Adding the width to INT64_MAX would overflow, so clipping has to cope with positions at both
    // ends of the range.
    media::raster::layCoverage({pixels.data(), 2, 2}, INT64_MAX, INT64_MIN, {rgb, 1, 1}, rgba(255, 0, 0, 255));
    media::raster::layCoverage({pixels.data(), 2, 2}, -1, 0, {rgb, 1, 1}, rgba(255, 0, 0, 255));
    EXPECT_EQ(pixels, before);
}

}  // namespace
}  // namespace tests::raster
