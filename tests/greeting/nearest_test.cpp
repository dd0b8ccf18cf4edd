// nearest() against std::nearbyint, which it stands in for: ties to even either side of zero,
// the doubles next to the ties, and values about 2^52, from where every double is whole.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "greeting/steps.h"

namespace {

TEST(Nearest, RoundsAsNearbyintDoes) {
    const double big = 0x1p52;
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             0.49999999999999994,
                             -0.49999999999999994,
                             -0.7,
                             -2.7,
                             std::nextafter(2.5, 3.0),
                             std::nextafter(2.5, 2.0),
                             std::nextafter(-3.5, -4.0),
                             1e-300,
                             -1e-300,
                             29.999999999999996,
                             16.0 + 14.0 * std::sin(1.0),
                             big - 0.5,
                             -(big - 0.5),
                             big - 1.5,
                             std::nextafter(big, 0.0),
                             big,
                             big + 1.0,
                             -big - 3.0,
                             0x1p62,
                             -0x1p62};
    for (const double v : values) EXPECT_EQ(greeting::nearest(v), int64_t(std::nearbyint(v))) << std::hexfloat << v;
}

}  // namespace
