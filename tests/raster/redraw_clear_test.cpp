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
// One draw, as a user of RedrawClear makes it.
void draw(Pass& p, const std::vector<Pixel>& sprite, const media::raster::Placement& where, bool blended) {
    const media::raster::ConstCanvas pixels{sprite.data(), 16, 16};
    p.clear.beforeDraw(p.canvas(), media::raster::coveredBox(p.canvas(), pixels, where, blended));
    p.clear.drawn(media::raster::drawSprite(p.canvas(), pixels, where, blended, 200));
}

void drawSome(Pass& p, std::mt19937_64& random, int count, bool withPicture) {
    const std::vector<Pixel> sprite(16 * 16, 0xC0FFFFFFu);
    if (withPicture) draw(p, sprite, {40, 30, 16, 16, 0.0f}, false);
    for (int i = 0; i < count; ++i) {
        const media::raster::Placement where{
            static_cast<int64_t>(random() % 240) - 20, static_cast<int64_t>(random() % 160) - 20,
            static_cast<int64_t>(random() % 30) + 1, static_cast<int64_t>(random() % 30) + 1,
            static_cast<float>(random() % 628) / 100.0f};
        draw(p, sprite, where, true);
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
            p.clear.settle(p.canvas());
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
    p.clear.settle(p.canvas());
    EXPECT_EQ(p.frame[(kHeight - 1) * kWidth], kCanary) << "a clear of the noted boxes only";
    p.clear.forget();
    p.clear.clear(p.canvas(), kBlack);
    p.clear.settle(p.canvas());
    EXPECT_TRUE(allOf(p.frame, kBlack)) << "after forget(), every pixel";
    p.frame[0] = kCanary;
    p.clear.clear({p.frame.data(), kWidth / 2, kHeight}, kBlack);
    EXPECT_NE(p.frame[0], kCanary) << "a frame of another size is cleared whole";
}

TEST(RedrawClear, LeavesOutWhatTheFirstDrawCovers) {
    const std::vector<Pixel> sprite(16 * 16, 0xFF00FF00u);
    Pass p;
    p.clear.clear(p.canvas(), kBlack);
    draw(p, sprite, {40, 30, 16, 16, 0.0f}, false);
    draw(p, sprite, {50, 40, 16, 16, 0.0f}, false);
    // The next pass's first draw covers [44, 60) x [34, 50): inside it the clear writes nothing,
    // around it everything the last pass drew.
    p.clear.clear(p.canvas(), kBlack);
    const PixelBox covers{44, 34, 60, 50};
    p.clear.beforeDraw(p.canvas(), covers);
    for (int64_t y = 0; y < kHeight; ++y) {
        for (int64_t x = 0; x < kWidth; ++x) {
            const bool inCovers = x >= covers.left && x < covers.right && y >= covers.top && y < covers.bottom;
            const Pixel drawnLastPass =
                (x >= 40 && x < 56 && y >= 30 && y < 46) || (x >= 50 && x < 66 && y >= 40 && y < 56) ? 0xFF00FF00u
                                                                                                     : kBlack;
            ASSERT_EQ(p.frame[y * kWidth + x], inCovers ? drawnLastPass : kBlack) << x << ", " << y;
        }
    }
}

TEST(CoveredBox, IsTheClippedRectangleOfOpaqueUnturnedDrawsAtTheSpritesSize) {
    struct Case {
        const char* name;
        media::raster::Placement where;
        bool blended;
        PixelBox expected;
    };
    const Case cases[] = {
        {"inside", {10, 20, 16, 16, 0.0f}, false, {10, 20, 26, 36}},
        {"clipped at the top left", {-4, -6, 16, 16, 0.0f}, false, {0, 0, 12, 10}},
        {"clipped at the bottom right", {190, 110, 16, 16, 0.0f}, false, {190, 110, 200, 120}},
        {"off the frame", {300, 20, 16, 16, 0.0f}, false, {}},
        {"blended", {10, 20, 16, 16, 0.0f}, true, {}},
        {"turned", {10, 20, 16, 16, 0.5f}, false, {}},
        {"scaled", {10, 20, 32, 32, 0.0f}, false, {}},
        {"empty rectangle", {10, 20, 0, 16, 0.0f}, false, {}},
    };
    const std::vector<Pixel> sprite(16 * 16, 0xFF00FF00u);
    Pass p;
    for (const Case& c : cases) {
        const PixelBox box = media::raster::coveredBox(p.canvas(), {sprite.data(), 16, 16}, c.where, c.blended);
        if (c.expected.empty()) {
            EXPECT_TRUE(box.empty()) << c.name;
        } else {
            EXPECT_EQ(std::vector<int64_t>({box.left, box.top, box.right, box.bottom}),
                      std::vector<int64_t>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace tests::raster
