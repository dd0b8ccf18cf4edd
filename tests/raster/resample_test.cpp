// resample: bilinear when enlarging, a mean over each target pixel's span when shrinking, the
// edges repeated, each channel on its own.
#include <gtest/gtest.h>

#include <vector>

#include "media/raster/resample.h"

namespace tests::raster {
namespace {

using media::raster::Pixel;

std::vector<Pixel> resampled(const std::vector<Pixel>& source, int64_t sw, int64_t sh, int64_t tw, int64_t th) {
    std::vector<Pixel> target(size_t(tw * th), 0x12345678u);
    media::raster::resample({source.data(), sw, sh}, {target.data(), tw, th});
    return target;
}

// A grey of `level` in all three colours, opaque.
constexpr Pixel grey(uint32_t level) { return 0xFF000000u | level * 0x010101u; }

TEST(Resample, FiltersByTheTentOfEachTargetPixel) {
    struct Case {
        const char* name;
        std::vector<Pixel> source;
        int64_t sw, sh, tw, th;
        std::vector<Pixel> expected;
    };
    const Case cases[] = {
        {"same size: the pixels themselves",
         {grey(10), grey(200), grey(30), grey(90)},
         2,
         2,
         2,
         2,
         {grey(10), grey(200), grey(30), grey(90)}},
        // Target centres at source positions -0.25, 0.25, 0.75, 1.25: the outer ones repeat the edge.
        {"doubled across: bilinear", {grey(0), grey(200)}, 2, 1, 4, 1, {grey(0), grey(50), grey(150), grey(200)}},
        {"doubled down", {grey(0), grey(200)}, 1, 2, 1, 4, {grey(0), grey(50), grey(150), grey(200)}},
        // Halving: each target pixel spans two source pixels; its tent of radius 2 weighs them
        // 3/8 and 3/8 and their outer neighbours 1/8 each (the edge repeated).
        {"halved across", {grey(0), grey(80), grey(160), grey(240)}, 4, 1, 2, 1, {grey(50), grey(190)}},
        {"each channel on its own",
         {0x00FF0000u, 0xFF0000FFu},
         2,
         1,
         4,
         1,
         {0x00FF0000u, 0x40BF0040u, 0xBF4000BFu, 0xFF0000FFu}},
        {"a constant stays constant at any size", std::vector<Pixel>(6, 0x80406020u), 3, 2, 7, 5,
         std::vector<Pixel>(35, 0x80406020u)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resampled(c.source, c.sw, c.sh, c.tw, c.th), c.expected) << c.name;
    }
}

TEST(Resample, AnEmptySourceOrTargetDoesNothing) {
    const std::vector<Pixel> source = {grey(1), grey(2)};
    EXPECT_EQ(resampled(source, 0, 1, 2, 1), std::vector<Pixel>(2, 0x12345678u));
    std::vector<Pixel> target(2, 0x12345678u);
    media::raster::resample({source.data(), 2, 1}, {target.data(), 0, 1});
    EXPECT_EQ(target, std::vector<Pixel>(2, 0x12345678u));
}

TEST(Resample, AStrongReductionStillTakesEveryRowsMean) {
    // 1000 source pixels to 3: the taps a target pixel can take run out, and what it takes is
    // still a mean of its neighbourhood: a constant row stays constant.
    const std::vector<Pixel> source(1000, grey(77));
    EXPECT_EQ(resampled(source, 1000, 1, 3, 1), std::vector<Pixel>(3, grey(77)));
}

}  // namespace
}  // namespace tests::raster
