/*
 * Checks emPixels, which turns a size in points into pixels as points × dpi / 72, rounded to the
 * nearest whole pixel with halves going up: 50 points at 96 dpi is 66.67 and so 67. One table
 * holds ordinary and halfway sizes, the other the limits of the input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "media/text/font.h"

namespace tests::text {
namespace {

using media::text::emPixels;

struct EmCase {
    int64_t points, dpi, pixels;
};

TEST(EmPixels, RoundsPointsAtDpiHalvesAwayFromZero) {
    const EmCase cases[] = {
        {24, 96, 32},  {50, 96, 67},   {24, 120, 40}, {50, 120, 83},
        {24, 144, 48}, {50, 144, 100}, {3, 12, 1},  // 0.5 exactly rounds up
        {1, 35, 0},                                 // 0.486 rounds down to nothing
        {1, 36, 1},                                 // 0.5
        {15, 12, 3},                                // 2.5 rounds to 3, not to the even 2
    };
    for (const EmCase& c : cases)
        EXPECT_EQ(emPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi << " dpi";
}

TEST(EmPixels, NonPositiveAndOverflowingInputsGiveZero) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // Two negatives must not cancel out: -24 × -96 would pass for 24 × 96 and give 32.
    const EmCase cases[] = {
        {0, 96, 0},   {24, 0, 0},      {-24, 96, 0},         {24, -96, 0}, {-24, -96, 0},
        {kMax, 2, 0}, {kMin, kMin, 0}, {kMax, 1, kMax / 72},  // the largest product still works (remainder 7: rounds
                                                              // down)
    };
    for (const EmCase& c : cases)
        EXPECT_EQ(emPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi << " dpi";
}

}  // namespace
}  // namespace tests::text
