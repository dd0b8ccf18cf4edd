// RedrawClear: a clear after noted draws leaves the frame as a full clear does, and writes no
// more than the noted boxes while it knows the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "media/raster/raster.h"
#include "media/raster/redraw_clear.h"

namespace tests::raster {
namespace {

using media::raster::Canvas;
using media::raster::Pixel;
using media::raster::PixelBox;
using media::raster::RedrawClear;

constexpr int64_t kWidth = 200, kHeight = 120;
constexpr Pixel kBlack = 0xFF000000u, kBlue = 0xFFFF0000u, kCanary = 0xFF123456u;

struct Pass {
    std::vector<Pixel> frame = std::vector<Pixel>(kWidth * kHeight, 0);
    RedrawClear clear;
    Canvas canvas() { return {frame.data(), kWidth, kHeight}; }
};

// `count` white sprites turned and blended at random places, the picture-like opaque one first
// when `withPicture`; each draw noted.
void drawSome(Pass& p, std::mt19937_64& random, int count, bool withPicture) {
    const std::vector<Pixel> sprite(16 * 16, 0xC0FFFFFFu);
    if (withPicture)
        p.clear.drawn(
            media::raster::drawSprite(p.canvas(), {sprite.data(), 16, 16}, {40, 30, 16, 16, 0.0f}, false, 255));
    for (int i = 0; i < count; ++i) {
        const media::raster::Placement where{
            static_cast<int64_t>(random() % 240) - 20, static_cast<int64_t>(random() % 160) - 20,
            static_cast<int64_t>(random() % 30) + 1, static_cast<int64_t>(random() % 30) + 1,
            static_cast<float>(random() % 628) / 100.0f};
        p.clear.drawn(media::raster::drawSprite(p.canvas(), {sprite.data(), 16, 16}, where, true, 200));
    }
}

bool allOf(const std::vector<Pixel>& frame, Pixel colour) {
    for (Pixel p : frame)
        if (p != colour) return false;
    return true;
}

TEST(RedrawClear, LeavesTheFrameAsAFullClearDoes) {
    struct Case {
        const char* name;
        int draws;
        bool withPicture;
        Pixel second;
    };
    const Case cases[] = {
        {"a few draws", 5, false, kBlack},    {"snow over a picture", 60, true, kBlack},
        {"another colour", 20, false, kBlue}, {"more draws than boxes kept", 3000, false, kBlack},
        {"nothing drawn", 0, false, kBlack},
    };
    for (const Case& c : cases) {
        std::mt19937_64 random(7);
        Pass p;
        p.clear.clear(p.canvas(), kBlack);
        EXPECT_TRUE(allOf(p.frame, kBlack)) << c.name << ": the first clear";
        for (int pass = 0; pass < 3; ++pass) {
            drawSome(p, random, c.draws, c.withPicture);
            p.clear.clear(p.canvas(), pass == 2 ? c.second : kBlack);
            EXPECT_TRUE(allOf(p.frame, pass == 2 ? c.second : kBlack)) << c.name << ", pass " << pass;
        }
    }
}

TEST(RedrawClear, WritesOnlyTheNotedBoxesWhileItKnowsTheFrame) {
    std::mt19937_64 random(11);
    Pass p;
    p.clear.clear(p.canvas(), kBlack);
    drawSome(p, random, 10, true);
    // Pixel (0, 119) lies outside every box this seed draws; an unnoted write there stays.
    p.frame[(kHeight - 1) * kWidth] = kCanary;
    p.clear.clear(p.canvas(), kBlack);
    EXPECT_EQ(p.frame[(kHeight - 1) * kWidth], kCanary) << "a clear of the noted boxes only";
    p.clear.forget();
    p.clear.clear(p.canvas(), kBlack);
    EXPECT_TRUE(allOf(p.frame, kBlack)) << "after forget(), every pixel";
    p.frame[0] = kCanary;
    p.clear.clear({p.frame.data(), kWidth / 2, kHeight}, kBlack);
    EXPECT_NE(p.frame[0], kCanary) << "a frame of another size is cleared whole";
}

}  // namespace
}  // namespace tests::raster
