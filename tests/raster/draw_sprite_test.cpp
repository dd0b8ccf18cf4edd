// drawSprite against the per-pixel reference, and its behaviour on bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "media/raster/pixel_loops.h"
#include "media/raster/raster.h"
#include "tests/raster/forced_loops.h"
#include "tests/support/image_compare.h"
#include "tests/support/sprite_reference.h"

namespace tests::raster {
namespace {

using media::raster::Canvas;
using media::raster::ConstCanvas;
using media::raster::Pixel;
using media::raster::Placement;

// Red sits in the lowest byte and alpha in the highest: rgba(1, 2, 3, 0) is 0x00030201. Nothing is
// masked, so an argument above 255 would spill into the next channel.
constexpr Pixel rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// Width and height differ, so swapping them, or using the wrong one as the row length, shows up in
// the comparison.
constexpr int64_t kFrameWidth = 96;
constexpr int64_t kFrameHeight = 80;

float radians(double degrees) { return static_cast<float>(M_PI * degrees / 180.0); }

// Every texel a different colour, so a wrong sample shows; alphas from 0 to 255.
std::vector<Pixel> patternSprite(int64_t width, int64_t height) {
    // The index (x * 5 + y * 3) % 8 uses steps coprime to 8, so any eight neighbours in a row or
    // column meet all eight alphas, fully transparent and fully opaque included. Texel (1, 0)
    // takes entry 5, alpha 1.
    static const uint32_t kAlphas[] = {0, 255, 17, 128, 200, 1, 254, 90};
    std::vector<Pixel> pixels;
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            // The factor 7 is odd, so red does not repeat within 256 columns, nor green within 256
            // rows.
            pixels.push_back(rgba(static_cast<uint32_t>(x * 7 + 3) & 255, static_cast<uint32_t>(y * 7 + 5) & 255,
                                  static_cast<uint32_t>(x * y * 13) & 255, kAlphas[(x * 5 + y * 3) % 8]));
        }
    }
    return pixels;
}

// An opaque background that changes with both x and y, so a blend that reads the wrong frame pixel
// gives a different result from the reference.
std::vector<Pixel> patternFrame() {
    std::vector<Pixel> pixels;
    for (int64_t y = 0; y < kFrameHeight; ++y) {
        for (int64_t x = 0; x < kFrameWidth; ++x) {
            pixels.push_back(rgba(static_cast<uint32_t>(x * 3) & 255, static_cast<uint32_t>(y * 5) & 255,
                                  static_cast<uint32_t>((x + y) * 2) & 255, 255));
        }
    }
    return pixels;
}

// One draw: the sprite's size in texels, the rectangle it goes to in the frame, the angle in
// degrees, and the mode and intensity. The table below fills the fields by position, so a
// reordering here must be repeated there.
struct Case {
    const char* name;
    int64_t spriteWidth, spriteHeight;
    int64_t x, y, width, height;
    double degrees;
    bool blended;
    int64_t intensity;
};

// The rectangles are chosen against the 96 x 80 frame. "clip-right" starts at column 80 and keeps
// 16 of its 32 columns, "clip-bottom" starts at row 65 and keeps 15 rows, and "clip-left" loses
// its first 10 columns. Each name, with a visibility's suffix added, labels the failure message.
const Case kCases[] = {
    {"unturned", 32, 32, 10, 12, 32, 32, 0, true, 255},
    {"unturned-opaque", 32, 32, 10, 12, 32, 32, 0, false, 255},
    {"enlarged-48", 32, 32, 5, 6, 48, 48, 0, true, 200},
    {"enlarged-33", 32, 32, 5, 6, 33, 33, 0, true, 255},
    {"reduced-16-ties", 32, 32, 20, 20, 16, 16, 0, true, 255},
    {"reduced-16-opaque", 32, 32, 20, 20, 16, 16, 0, false, 255},
    {"reduced-20", 32, 32, 20, 20, 20, 20, 0, true, 180},
    {"stretched-24x40", 32, 16, 10, 10, 24, 40, 0, true, 255},
    {"turned-37", 32, 32, 30, 20, 32, 32, 37, true, 255},
    {"turned-45", 32, 32, 30, 20, 32, 32, 45, true, 255},
    {"turned-90", 32, 32, 30, 20, 32, 32, 90, true, 255},
    {"turned-180", 32, 32, 30, 20, 32, 32, 180, true, 255},
    {"turned-minus-30", 32, 32, 30, 20, 32, 32, -30, true, 255},
    {"turned-90-odd-33", 32, 32, 30, 20, 33, 33, 90, true, 255},
    // Along a row, u or v stays within a hair of whole numbers: what stepping in fixed point
    // cannot tell apart is left to the formula.
    {"turned-a-hair", 32, 32, 30, 20, 32, 32, 1e-5, true, 255},
    {"turned-270-odd-31", 31, 31, 30, 20, 31, 31, 270, true, 255},
    {"turned-minus-90-odd-17x9", 17, 9, 30, 20, 17, 9, -90, true, 200},
    {"turned-180-odd-opaque", 31, 17, 30, 20, 31, 17, 180, false, 255},
    {"turned-own-size-512", 512, 512, -220, -230, 512, 512, 33, true, 255},  // the largest stepped in fixed point
    {"turned-own-size-513", 513, 512, -220, -230, 513, 512, 33, true, 255},
    {"turned-37-reduced-20", 32, 32, 30, 20, 20, 20, 37, true, 160},
    {"turned-37-reduced-16", 32, 32, 30, 20, 16, 16, 37, true, 255},
    {"turned-37-enlarged-60", 32, 32, 20, 10, 60, 60, 37, true, 255},
    {"turned-37-opaque", 32, 32, 30, 20, 32, 32, 37, false, 255},
    {"turned-stretched", 32, 16, 30, 20, 40, 20, 123, true, 255},
    {"clip-left", 32, 32, -10, 20, 32, 32, 0, true, 255},
    {"clip-right", 32, 32, 80, 20, 32, 32, 0, true, 255},
    {"clip-top", 32, 32, 30, -12, 32, 32, 0, false, 255},
    {"clip-bottom", 32, 32, 30, 65, 32, 32, 0, true, 255},
    {"clip-left-turned", 32, 32, -10, 20, 32, 32, 37, true, 255},
    {"clip-right-turned", 32, 32, 80, 20, 32, 32, 37, true, 255},
    {"clip-top-turned", 32, 32, 30, -12, 32, 32, 37, true, 255},
    {"clip-bottom-turned", 32, 32, 30, 65, 32, 32, 37, true, 255},
    {"negative-position", 32, 32, -20, -25, 32, 32, 200, true, 255},
    {"corner-only", 32, 32, -40, -40, 32, 32, 45, true, 255},
    {"larger-than-frame", 32, 32, -50, -40, 200, 150, 10, true, 255},
    {"tiny-2px", 32, 32, 40, 40, 2, 2, 77, true, 255},
    {"one-texel-sprite", 1, 1, 40, 40, 10, 10, 20, true, 255},
    {"intensity-0", 32, 32, 30, 20, 32, 32, 37, true, 0},
    {"intensity-128", 32, 32, 30, 20, 32, 32, 37, true, 128},
    {"intensity-128-unturned", 32, 32, 30, 20, 32, 32, 0, true, 128},
    {"intensity-1", 32, 32, 30, 20, 32, 32, 37, true, 1},
    {"intensity-254-unturned", 32, 32, 30, 20, 32, 32, 0, true, 254},
};

// Which texels of the pattern stay visible: a blended draw skips the transparent rest, so the
// cases are drawn with sprites whose visible texels sit in smaller and smaller boxes.
struct Visibility {
    const char* suffix;
    // Left and top are inclusive, right and bottom exclusive, except that equal edges above zero
    // mean a single texel.
    double left, top, right, bottom;  // the visible box as fractions of the sprite's size
};
// On a 32 x 32 sprite "-margins" leaves columns 4 to 21 and rows 3 to 24 visible, and "-one-texel"
// leaves only texel (16, 9).
const Visibility kVisibilities[] = {
    {"", 0.0, 0.0, 1.0, 1.0},
    {"-margins", 0.15, 0.1, 0.7, 0.8},
    {"-one-texel", 0.5, 0.3, 0.5, 0.3},
    {"-transparent", 0.0, 0.0, 0.0, 0.0},
};

// The pattern with alpha 0 outside the visibility's box; a one-texel box gets alpha 200.
std::vector<Pixel> spriteFor(const Case& c, const Visibility& visible) {
    std::vector<Pixel> pixels = patternSprite(c.spriteWidth, c.spriteHeight);
    // The cast truncates: 0.15 of 32 is 4.8 and gives 4.
    const auto at = [](double fraction, int64_t size) { return static_cast<int64_t>(fraction * size); };
    const int64_t left = at(visible.left, c.spriteWidth), right = at(visible.right, c.spriteWidth);
    const int64_t top = at(visible.top, c.spriteHeight), bottom = at(visible.bottom, c.spriteHeight);
    for (int64_t y = 0; y < c.spriteHeight; ++y) {
        for (int64_t x = 0; x < c.spriteWidth; ++x) {
            Pixel& p = pixels[y * c.spriteWidth + x];
            // Both "-one-texel" and "-transparent" have equal edges; the test on visible.right
            // keeps the second from gaining a visible texel. A 1 x 1 sprite under "-margins" also
            // truncates to equal edges, so it too gets its one texel with alpha 200.
            if (left == right && top == bottom && visible.right > 0.0 && x == left && y == top) {
                // The alpha is replaced because the pattern's own value at this texel may be 0,
                // which would leave nothing visible.
                p = (p & 0xFFFFFFu) | rgba(0, 0, 0, 200);
            } else if (x < left || x >= right || y < top || y >= bottom) {
                // Only alpha is cleared. The colour stays, so an opaque draw, which ignores alpha,
                // must still show these texels while a blended one must leave them out.
                p &= 0xFFFFFFu;
            }
        }
    }
    return pixels;
}

// The drawn frame is to equal the expected one exactly, alpha included.
::testing::AssertionResult sameFrames(const std::string& name, const std::vector<Pixel>& drawn,
                                      const std::vector<Pixel>& expected) {
    return support::imagesMatch(name, {drawn, kFrameWidth, kFrameHeight}, {expected, kFrameWidth, kFrameHeight},
                                {.alpha = true});
}

// Draws onto a fresh background with whichever pixel loops were chosen last, so a caller comparing
// versions must choose one before each call.
std::vector<Pixel> drawnCase(const Case& c, const std::vector<Pixel>& sprite) {
    std::vector<Pixel> frame = patternFrame();
    media::raster::drawSprite({frame.data(), kFrameWidth, kFrameHeight}, {sprite.data(), c.spriteWidth, c.spriteHeight},
                              {c.x, c.y, c.width, c.height, radians(c.degrees)}, c.blended, c.intensity);
    return frame;
}

TEST(DrawSprite, AgreesWithThePerPixelReference) {
    for (const Case& c : kCases) {
        for (const Visibility& visible : kVisibilities) {
            const std::vector<Pixel> sprite = spriteFor(c, visible);
            std::vector<Pixel> expected = patternFrame();
            // The reference gets the same background, sprite and float angle as drawSprite, so a
            // mismatch comes from the drawing and not from rounding the angle differently.
            support::referenceDrawSprite({expected.data(), kFrameWidth, kFrameHeight},
                                         {sprite.data(), c.spriteWidth, c.spriteHeight},
                                         {c.x, c.y, c.width, c.height, radians(c.degrees)}, c.blended, c.intensity);
            EXPECT_TRUE(sameFrames(std::string(c.name) + visible.suffix, drawnCase(c, sprite), expected));
        }
    }
}

// The plain per-pixel loop stands in for the AVX2 and AVX-512 ones on processors without them;
// each version must draw what the plain one does.
using CasesWithLoops = ForcedLoops;

TEST_P(CasesWithLoops, DrawWhatThePlainLoopsDo) {
    using media::raster::detail::choosePixelLoops;
    using media::raster::detail::PixelLoops;
    for (const Case& c : kCases) {
        for (const Visibility& visible : kVisibilities) {
            const std::vector<Pixel> sprite = spriteFor(c, visible);
            choosePixelLoops(GetParam());
            const std::vector<Pixel> wide = drawnCase(c, sprite);
            choosePixelLoops(PixelLoops::Plain);
            const std::vector<Pixel> plain = drawnCase(c, sprite);
            EXPECT_TRUE(sameFrames(std::string(c.name) + visible.suffix + "-plain", plain, wide));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WideVersions, CasesWithLoops,
                         ::testing::Values(media::raster::detail::PixelLoops::Avx2,
                                           media::raster::detail::PixelLoops::Avx512),
                         loopsTestName);

// Draws a one-colour 8 x 8 sprite turned 37 degrees at (4, 4) into a 16 x 16 frame of `ground`.
std::vector<Pixel> drawnOver(Pixel ground, Pixel spriteColour, bool blended, int64_t intensity) {
    // One colour throughout makes the result independent of which texel is sampled; only coverage
    // and blending can change it.
    const std::vector<Pixel> sprite(64, spriteColour);
    std::vector<Pixel> frame(256, ground);
    media::raster::drawSprite({frame.data(), 16, 16}, {sprite.data(), 8, 8}, {4, 4, 8, 8, radians(37)}, blended,
                              intensity);
    return frame;
}

TEST(DrawSprite, IntensityScalesOpacityNeverColour) {
    const Pixel colour = rgba(200, 120, 40, 255);
    // Blending a colour over itself changes nothing at any opacity, so a draw that darkened the
    // colour by the intensity, instead of the opacity, would fail here.
    EXPECT_EQ(drawnOver(colour, colour, true, 128), std::vector<Pixel>(256, colour)) << "same colour underneath";
    const std::vector<Pixel> half = drawnOver(rgba(0, 0, 0, 255), colour, true, 128);
    const std::vector<Pixel> full = drawnOver(rgba(0, 0, 0, 255), colour, true, 255);
    // Index 8 * 16 + 8 is pixel (8, 8), in the middle of the rectangle from 4 to 12. Over black,
    // 128 / 255 of 200, 120 and 40 rounds to 100, 60 and 20.
    EXPECT_EQ(half[8 * 16 + 8], rgba(100, 60, 20, 255));
    EXPECT_EQ(full[8 * 16 + 8], colour);
}

TEST(DrawSprite, OpaqueIgnoresAlphaAndIntensity) {
    // Alpha 0 and intensity 0 would each make a blended draw invisible; the opaque draw must still
    // write the colour, with alpha 255.
    const std::vector<Pixel> frame = drawnOver(rgba(0, 0, 0, 255), rgba(10, 20, 30, 0), false, 0);
    int64_t covered = 0;
    for (Pixel p : frame) covered += p == rgba(10, 20, 30, 255);
    // The turned square still has an area of 64 pixels; the lower bound leaves room for how its
    // slanted edges fall on pixel centres.
    EXPECT_GT(covered, 50);
    EXPECT_EQ(frame[8 * 16 + 8], rgba(10, 20, 30, 255));
}

TEST(DrawSprite, SetsFrameAlphaTo255WhereItDraws) {
    // The ground starts with alpha 0, so an alpha of 255 in the middle can only come from the
    // draw, while the corner pixel must keep its 0.
    const std::vector<Pixel> frame = drawnOver(rgba(1, 2, 3, 0), rgba(200, 120, 40, 255), true, 200);
    EXPECT_EQ(frame[8 * 16 + 8] >> 24, 255u);
    EXPECT_EQ(frame[0], rgba(1, 2, 3, 0)) << "outside the sprite";
}

TEST(DrawSprite, BadInputDrawsNothingAndStaysInBounds) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int64_t kMax = INT64_MAX, kMin = INT64_MIN;
    struct Bad {
        const char* name;
        Placement where;
        // False means only that the guard rows are checked; it does not demand that anything is
        // drawn.
        bool drawsNothing;
    };
    // The extreme positions make a plain x + width or y + height overflow: kMax - 4 plus 8 passes
    // INT64_MAX. A start of kMin / 2 with size kMax ends at 2^62 - 1, so before turning that
    // rectangle covers the whole frame.
    const Bad cases[] = {
        {"zero width", {4, 4, 0, 8, 0}, true},
        {"negative height", {4, 4, 8, -8, 0}, true},
        {"NaN angle", {4, 4, 8, 8, kNan}, true},
        {"infinite angle", {4, 4, 8, 8, -kInf}, true},
        {"far right", {kMax, 4, 8, 8, 0.5f}, true},
        {"far left", {kMin, 4, 8, 8, 0.5f}, true},
        {"far below, unturned", {4, kMax - 4, 8, 8, 0}, true},
        {"huge rectangle at the far corner", {kMax, kMax, kMax, kMax, 1.0f}, true},
        {"huge rectangle from far left", {kMin, kMin, kMax, kMax, 0.3f}, false},
        {"huge rectangle over the frame", {kMin / 2, kMin / 2, kMax, kMax, 0.0f}, false},
        {"huge turned rectangle", {kMin / 2, kMin / 2, kMax, kMax, 2.0f}, false},
        {"huge angle", {4, 4, 8, 8, 1e30f}, false},
    };
    const std::vector<Pixel> sprite = patternSprite(8, 8);
    // The 16 x 16 frame sits between guard rows, so a stray write above or below it shows.
    const std::vector<Pixel> untouched(16 * 18, rgba(9, 9, 9, 255));
    for (const Bad& c : cases) {
        for (bool blended : {false, true}) {
            std::vector<Pixel> buffer = untouched;
            // The canvas starts one row into the 18-row buffer, so buffer rows 0 and 17 are the
            // guards.
            media::raster::drawSprite({buffer.data() + 16, 16, 16}, {sprite.data(), 8, 8}, c.where, blended, 255);
            for (int64_t i = 0; i < 16; ++i) {
                EXPECT_EQ(buffer[i], untouched[i]) << c.name;
                EXPECT_EQ(buffer[17 * 16 + i], untouched[i]) << c.name;
            }
            if (c.drawsNothing) {
                EXPECT_EQ(buffer, untouched) << c.name;
            }
        }
    }
    std::vector<Pixel> frame(256, rgba(9, 9, 9, 255));
    const std::vector<Pixel> before = frame;
    // A placement that would draw with a valid sprite and canvas, so each call below has just one
    // thing wrong with it: a null pointer, or a zero or negative size.
    const Placement fine{4, 4, 8, 8, 0.5f};
    media::raster::drawSprite({frame.data(), 16, 16}, {nullptr, 8, 8}, fine, true, 255);
    media::raster::drawSprite({frame.data(), 16, 16}, {sprite.data(), 0, 8}, fine, true, 255);
    media::raster::drawSprite({frame.data(), 16, 16}, {sprite.data(), 8, -1}, fine, false, 255);
    media::raster::drawSprite({frame.data(), -16, 16}, {sprite.data(), 8, 8}, fine, false, 255);
    media::raster::drawSprite({nullptr, 16, 16}, {sprite.data(), 8, 8}, fine, false, 255);
    // One comparison covers all five calls, so a failure does not say which of them drew.
    EXPECT_EQ(frame, before);
}

}  // namespace
}  // namespace tests::raster
