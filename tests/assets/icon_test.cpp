// The launcher icon maker: area means in linear light, fractional footprints, rounded corners and
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "tools/assets/icon.h"

namespace tests::assets {
namespace {

using media::image::RgbImage;
using ::tools::assets::IconCrop;
using ::tools::assets::makeIcon;
using ::tools::assets::RgbaImage;

// The sRGB transfer curve as its standard defines it, for the expected values.
double decode(int value) {
    // The two branches meet at 0.04045: value 10 is 0.0392 and takes the straight line, value 11
    // is 0.0431 and takes the power curve.
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
int encode(double linear) {
    // The inverse of decode, rounded to the nearest byte. Half the light, 0.5, comes out as 188; a
    // mean taken over the stored values 0 and 255 would give about 128, so the two ways of
    // averaging are easy to tell apart.
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(c * 255));
}

// A picture whose pixel (x, y) gets the grey `shade(x, y)`.
template <typename Shade>
RgbImage greys(int width, int height, Shade shade) {
    // Three bytes a pixel, row after row without padding; the same shade goes into all three, so
    // one expected value serves red, green and blue.
    RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) image.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = shade(x, y);
    return image;
}

// Channels count from the lowest byte of the pixel word: 0 to 2 are the colours and 3 is alpha.
int channel(const RgbaImage& icon, int x, int y, int c) {
    return (icon.pixels[static_cast<size_t>(y) * icon.width + x] >> (8 * c)) & 0xFF;
}

TEST(Icon, MeansAreTakenInLinearLightOverEachFootprint) {
    struct Case {
        const char* what;
        RgbImage picture;
        IconCrop crop;
        int size;
        int x, y;       // an opaque icon pixel
        double linear;  // the mean light its footprint holds
    };
    // Halving 64 to 32 gives footprints of 2 by 2 pixels, each with two white and two black ones,
    // hence exactly 0.5.
    const auto checker = greys(64, 64, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    // Columns 0, 3, 6 ... white: with 1.5 columns a pixel, even pixels hold 1 of 1.5 white.
    const auto stripes = greys(48, 48, [](int x, int) { return x % 3 ? 0 : 255; });
    // Steps of 4 a column, at most 63 * 4 = 252, so a crop that is off by one column shows up as a
    // wrong grey.
    const auto ramp = greys(64, 64, [](int x, int) { return x * 4; });
    // The stripes worked through: icon column 16 covers source columns 24 to 25.5, all of white 24
    // and half of black 25, so 1 / 1.5. Column 17 covers 25.5 to 27, which is black only. On the
    // ramp the scale is 1, so icon column 8 reads source column 32 + 8 = 40, grey 160.
    const Case cases[] = {
        {"uniform grey stays itself", greys(40, 40, [](int, int) { return 77; }), {0, 0, 40}, 16, 8, 8, decode(77)},
        {"black and white checks give half the light", checker, {0, 0, 64}, 32, 16, 16, 0.5},
        {"a fractional footprint counts its partial pixels", stripes, {0, 0, 48}, 32, 16, 16, 1 / 1.5},
        {"a fractional footprint's other phase", stripes, {0, 0, 48}, 32, 17, 16, 0.0},
        {"the crop's offset picks the source pixels", ramp, {32, 8, 16}, 16, 8, 8, decode(160)},
    };
    for (const Case& c : cases) {
        const RgbaImage icon = makeIcon(c.picture, c.crop, c.size);
        ASSERT_EQ(icon.width, c.size) << c.what;
        ASSERT_EQ(icon.height, c.size) << c.what;
        // The sampled pixels lie well inside the rounded corners, so their colour can be compared
        // without regard to coverage.
        EXPECT_EQ(channel(icon, c.x, c.y, 3), 255) << c.what;
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(channel(icon, c.x, c.y, ch), encode(c.linear)) << c.what;
    }
}

TEST(Icon, CornersAreRoundedAlikeAndTheInsideIsOpaque) {
    const auto picture = greys(100, 100, [](int, int) { return 200; });
    for (const int size : ::tools::assets::kIconSizes) {
        const RgbaImage icon = makeIcon(picture, {0, 0, 100}, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(size) * size);
        EXPECT_LT(channel(icon, 0, 0, 3), 128) << size << ": the corner pixel lies mostly outside";
        EXPECT_EQ(channel(icon, size / 2, 0, 3), 255) << size;
        EXPECT_EQ(channel(icon, 0, size / 2, 3), 255) << size;
        EXPECT_EQ(channel(icon, size / 2, size / 2, 3), 255) << size;
        int partial = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int alpha = channel(icon, x, y, 3);
                // The four corners mirror each other.
                ASSERT_EQ(alpha, channel(icon, size - 1 - x, y, 3)) << size << " at " << x << "," << y;
                ASSERT_EQ(alpha, channel(icon, x, size - 1 - y, 3)) << size << " at " << x << "," << y;
                partial += alpha > 0 && alpha < 255;
            }
        }
        EXPECT_GT(partial, 0) << size << ": the corners' edges are not smoothed";
    }
}

TEST(Icon, RefusesCropsOutsideThePictureAndEmptySizes) {
    const auto picture = greys(50, 40, [](int, int) { return 1; });
    // Against a picture of 50 by 40: a side of 41 is too tall, 10 + 40.5 passes the right edge by
    // half a pixel, then come a negative offset, an empty crop and an empty icon.
    const struct {
        IconCrop crop;
        int size;
    } refused[] = {{{0, 0, 41}, 16}, {{10, 0, 40.5}, 16}, {{-1, 0, 20}, 16}, {{0, 0, 0}, 16}, {{0, 0, 40}, 0}};
    for (const auto& r : refused) EXPECT_TRUE(makeIcon(picture, r.crop, r.size).pixels.empty());
    // This crop ends exactly on the right and bottom edges, 10 + 40 = 50 and 0 + 40 = 40, so the
    // bounds are inclusive.
    EXPECT_FALSE(makeIcon(picture, {10, 0, 40}, 16).pixels.empty());
}

TEST(CardIcon, IsASheetWithAFoldedCornerHoldingTheLauncherIcon) {
    // A red picture: the paper and its edge are near greys, so every reddish pixel is the picture's.
    RgbImage picture{100, 100, std::vector<uint8_t>(100 * 100 * 3, 0)};
    for (size_t i = 0; i < picture.rgb.size(); i += 3) picture.rgb[i] = 220;
    const auto sheet = ::tools::assets::kCardSheet;
    for (const int size : ::tools::assets::kIconSizes) {
        const RgbaImage icon = ::tools::assets::makeCardIcon(picture, {0, 0, 100}, size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(size) * size);
        const auto at = [&](double fx, double fy) { return std::pair{int(fx * size), int(fy * size)}; };
        const auto alpha = [&](std::pair<int, int> p) { return channel(icon, p.first, p.second, 3); };
        // Outside the sheet, and the corner the fold took away.
        EXPECT_EQ(alpha({0, 0}), 0) << size;
        EXPECT_EQ(alpha({0, size / 2}), 0) << size;
        EXPECT_EQ(alpha({size - 1, size - 1}), 0) << size;
        EXPECT_EQ(alpha(at(sheet.right - 0.02, sheet.top + 0.02)), 0) << size << ": the folded corner is there";
        // The flap, below the fold's diagonal, and the paper beside the picture are opaque, near grey.
        for (const auto& p :
             {at(sheet.right - sheet.fold + 0.03, sheet.top + sheet.fold - 0.03), at(sheet.left + 0.05, 0.5)}) {
            EXPECT_EQ(alpha(p), 255) << size << " at " << p.first << "," << p.second;
            EXPECT_LE(std::abs(channel(icon, p.first, p.second, 0) - channel(icon, p.first, p.second, 2)), 24) << size;
        }
        // The picture: the launcher icon at half the side, whole, on the sheet below the fold.
        const RgbaImage inset = makeIcon(picture, {0, 0, 100}, size / 2);
        int left = size, top = size, right = -1, bottom = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (channel(icon, x, y, 0) <= channel(icon, x, y, 2) + 40) continue;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(right - left + 1, inset.width) << size;
        EXPECT_EQ(bottom - top + 1, inset.height) << size;
        EXPECT_GE(top, int((sheet.top + sheet.fold) * size)) << size;
        EXPECT_LE(bottom, int(sheet.bottom * size)) << size;
        const int cx = (left + right) / 2, cy = (top + bottom) / 2;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(channel(icon, cx, cy, c), channel(inset, cx - left, cy - top, c)) << size << " channel " << c;
    }
}

TEST(CardIcon, RefusesWhatTheLauncherIconRefuses) {
    const auto picture = greys(50, 40, [](int, int) { return 1; });
    EXPECT_TRUE(::tools::assets::makeCardIcon(picture, {0, 0, 41}, 32).pixels.empty());
    EXPECT_TRUE(::tools::assets::makeCardIcon(picture, {0, 0, 40}, 0).pixels.empty());
    EXPECT_FALSE(::tools::assets::makeCardIcon(picture, {0, 0, 40}, 1).pixels.empty());
}

}  // namespace
}  // namespace tests::assets
