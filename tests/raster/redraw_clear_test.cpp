// RedrawClear: a clear after noted draws leaves the frame as a full clear does, and writes no
// more than the noted boxes while it knows the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "media/raster/raster.h"
#include "media/raster/redraw_clear.h"
#include "tests/raster/box_check.h"

namespace tests::raster {
namespace {

using media::raster::Canvas;
using media::raster::Pixel;
using media::raster::PixelBox;
using media::raster::RedrawClear;

constexpr int64_t kWidth = 200, kHeight = 120;
// Red is the low byte, so 0xFFFF0000 is opaque blue. kCanary differs from both clear colours, so a
// surviving one shows that a clear did not write there.
constexpr Pixel kBlack = 0xFF000000u, kBlue = 0xFFFF0000u, kCanary = 0xFF123456u;

struct Pass {
    // Starts as 0, which is not kBlack, so a first clear that misses a pixel is noticed. The frame
    // and its RedrawClear belong together from pass to pass: the boxes noted in one describe what
    // was drawn in the other.
    std::vector<Pixel> frame = std::vector<Pixel>(kWidth * kHeight, 0);
    RedrawClear clear;
    Canvas canvas() { return {frame.data(), kWidth, kHeight}; }
};

// One draw, as a user of RedrawClear makes it, of unnamed pixels.
void draw(Pass& p, const std::vector<Pixel>& sprite, const media::raster::Placement& where, bool blended) {
    const media::raster::ConstCanvas pixels{sprite.data(), 16, 16};
    media::raster::NextDraw next;
    next.covers = media::raster::coveredBox(p.canvas(), pixels, where, blended);
    // This has to run before the sprite is written: part of the last clear may still be
    // outstanding, and it would otherwise land on top of the new pixels. The result can be ignored
    // here because an unnamed draw is not left out.
    p.clear.beforeDraw(p.canvas(), next);
    // The box drawSprite reports is what the next clear has to rewrite; a draw that is not noted
    // can survive that clear.
    p.clear.drawn(media::raster::drawSprite(p.canvas(), pixels, where, blended, 200));
}

// `count` white sprites turned and blended at random places, the picture-like opaque one first
// when `withPicture`; each draw noted.
void drawSome(Pass& p, std::mt19937_64& random, int count, bool withPicture) {
    const std::vector<Pixel> sprite(16 * 16, 0xC0FFFFFFu);
    if (withPicture) draw(p, sprite, {40, 30, 16, 16, 0.0f}, false);
    for (int i = 0; i < count; ++i) {
        // x runs from -20 to 219 and y from -20 to 139 on a 200 x 120 frame, so some sprites are
        // clipped or miss it; the angle is 0 to 6.27 radians. Braces evaluate their items left to
        // right, so a seed gives the same placements each time.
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
        // Checked without settle(): a RedrawClear that knows nothing about the frame yet has to
        // write all of it in clear() itself.
        EXPECT_TRUE(allOf(p.frame, kBlack)) << c.name << ": the first clear";
        for (int pass = 0; pass < 3; ++pass) {
            drawSome(p, random, c.draws, c.withPicture);
            // The last pass may change colour. Rewriting the noted boxes is then not enough, since
            // the pixels between them still hold the old black and must turn blue as well.
            p.clear.clear(p.canvas(), pass == 2 ? c.second : kBlack);
            // No draw follows this clear, so settle() has to write whatever was put off; without
            // it the check could still see the last pass's sprites.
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
    // The canary was written behind RedrawClear's back, so it tells the two kinds of clear apart:
    // a whole clear would wipe it, a clear of the noted boxes leaves it.
    p.clear.clear(p.canvas(), kBlack);
    p.clear.settle(p.canvas());
    EXPECT_EQ(p.frame[(kHeight - 1) * kWidth], kCanary) << "a clear of the noted boxes only";
    p.clear.forget();
    p.clear.clear(p.canvas(), kBlack);
    p.clear.settle(p.canvas());
    EXPECT_TRUE(allOf(p.frame, kBlack)) << "after forget(), every pixel";
    p.frame[0] = kCanary;
    // The narrower canvas reads the same memory with 100 pixels to a row, and index 0 is its top
    // left pixel too. With no settle() before the check, the change of size must make clear()
    // write at once.
    p.clear.clear({p.frame.data(), kWidth / 2, kHeight}, kBlack);
    EXPECT_NE(p.frame[0], kCanary) << "a frame of another size is cleared whole";
}

TEST(RedrawClear, PastTheBoxesKeptClearsTheTilesTheyLieInAndNoMore) {
    Pass p;
    p.clear.clear(p.canvas(), kBlack);
    p.clear.beforeDraw(p.canvas(), {});
    // 3000 one-pixel draws over the frame's top left 150 x 100, far more than the boxes kept;
    // and a pixel far from them written unnoted.
    for (int64_t i = 0; i < 3000; ++i) {
        const int64_t x = i * 7 % 150, y = i / 30 % 100;
        p.frame[y * kWidth + x] = kBlue;
        p.clear.drawn({x, y, x + 1, y + 1});
    }
    p.frame[kWidth * kHeight - 1] = kCanary;
    p.clear.clear(p.canvas(), kBlack);
    p.clear.settle(p.canvas());
    EXPECT_EQ(p.frame[kWidth * kHeight - 1], kCanary) << "the frame is still known: only the noted parts are written";
    p.frame[kWidth * kHeight - 1] = kBlack;
    EXPECT_TRUE(allOf(p.frame, kBlack));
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
    media::raster::NextDraw next;
    // Given by hand and with no sprite drawn afterwards, so that the gap the clear leaves stays
    // visible to the loop below.
    next.covers = {44, 34, 60, 50};
    const PixelBox& covers = next.covers;
    p.clear.beforeDraw(p.canvas(), next);
    for (int64_t y = 0; y < kHeight; ++y) {
        for (int64_t x = 0; x < kWidth; ++x) {
            const bool inCovers = x >= covers.left && x < covers.right && y >= covers.top && y < covers.bottom;
            // The two sprites share one colour, so their overlap needs no case of its own. Boxes
            // are half-open: a 16 pixel sprite at 40 ends before 56.
            const Pixel drawnLastPass =
                (x >= 40 && x < 56 && y >= 30 && y < 46) || (x >= 50 && x < 66 && y >= 40 && y < 56) ? 0xFF00FF00u
                                                                                                     : kBlack;
            // For example (44, 34) is still green, (42, 32) was green and is now black, and (58,
            // 36) lies inside `covers` but was black all along.
            ASSERT_EQ(p.frame[y * kWidth + x], inCovers ? drawnLastPass : kBlack) << x << ", " << y;
        }
    }
}

// A pass's first draw, an opaque picture at its own size, as a scene gives it.
struct Picture {
    int64_t width, height, x, y;
    uint64_t name;  // 0: unnamed
    uint64_t seed;  // of its pixels
};

std::vector<Pixel> picturePixels(const Picture& picture) {
    std::mt19937_64 random(picture.seed);
    std::vector<Pixel> pixels(static_cast<size_t>(picture.width * picture.height));
    // One seed gives the same pixels each time, so a picture can be built anew for each pass and
    // still be the same picture. The high byte is forced to 255 to keep it opaque.
    for (Pixel& p : pixels) p = static_cast<Pixel>(random()) | 0xFF000000u;
    return pixels;
}

// A pass of a scene: the clear's colour, the picture first (when it has a size), then snow.
struct ScenePass {
    Pixel colour;
    Picture picture;
    int snow;
    // When false, both frames keep the last pass's pixels and the new draws go on top. The default
    // lets most cases leave it out.
    bool clearFirst = true;
};

// Draws the pass into `p` through its RedrawClear and into `whole` from a full clear; says
// whether the picture's draw was left out.
bool drawPass(Pass& p, std::vector<Pixel>& whole, const ScenePass& pass, std::mt19937_64& random) {
    const Canvas wholeCanvas{whole.data(), kWidth, kHeight};
    if (pass.clearFirst) {
        p.clear.clear(p.canvas(), pass.colour);
        media::raster::fillBox(wholeCanvas, 0, 0, kWidth, kHeight, pass.colour, media::raster::DrawMode::Overwrite);
    }
    bool leftOut = false;
    const Picture& picture = pass.picture;
    if (picture.width > 0) {
        const std::vector<Pixel> pixels = picturePixels(picture);
        const media::raster::ConstCanvas sprite{pixels.data(), picture.width, picture.height};
        const media::raster::Placement where{picture.x, picture.y, picture.width, picture.height, 0.0f};
        // The name says which pixels these are, the box and position say where they go; all of
        // them decide whether the picture can be found in place.
        const media::raster::NextDraw next{media::raster::coveredBox(p.canvas(), sprite, where, false), picture.name,
                                           sprite, picture.x, picture.y};
        // A true result means the frame already shows the picture, so both the draw and its note
        // are skipped. Any of the last pass's snow on it must be gone by then too, which the
        // comparison with `whole` checks.
        leftOut = p.clear.beforeDraw(p.canvas(), next);
        if (!leftOut) p.clear.drawn(media::raster::drawSprite(p.canvas(), sprite, where, false, 255));
        media::raster::drawSprite(wholeCanvas, sprite, where, false, 255);
    }
    const std::vector<Pixel> flake(16 * 16, 0xC0FFFFFFu);
    for (int i = 0; i < pass.snow; ++i) {
        // Worked out once and used for both frames, so they get the same snow. The reference draw
        // below must also keep to the intensity of 200 that draw() uses, or the frames would
        // differ.
        const media::raster::Placement where{
            static_cast<int64_t>(random() % 240) - 20, static_cast<int64_t>(random() % 160) - 20,
            static_cast<int64_t>(random() % 30) + 1, static_cast<int64_t>(random() % 30) + 1,
            static_cast<float>(random() % 628) / 100.0f};
        draw(p, flake, where, true);
        media::raster::drawSprite(wholeCanvas, {flake.data(), 16, 16}, where, true, 200);
    }
    // A pass may have no draws at all, so the clear is finished here before the caller compares
    // the frames.
    p.clear.settle(p.canvas());
    return leftOut;
}

TEST(RedrawClear, LeavesOutTheFirstDrawWhenItFindsItInPlace) {
    const Picture still{80, 60, 50, 30, 1, 1};
    const Picture changed{80, 60, 50, 30, 2, 2};  // the same sprite with other pixels: another name
    const Picture moved{80, 60, 51, 30, 1, 1};
    // Reaches to x 220 and y 140, so just [150, 200) x [90, 120) of it is on the frame.
    const Picture clipped{70, 50, 150, 90, 3, 3};
    // From -30 to 230 and, moved, from -31 to 229: both clip to [0, 200) x [20, 60) under the same
    // name, yet each column shows another texel. The position has to be compared, not just the
    // box.
    const Picture wide{260, 40, -30, 20, 4, 4};  // wider than the frame: moved, it covers the same box
    const Picture wideMoved{260, 40, -31, 20, 4, 4};
    // Has the seed of `still`, so its pixels do match; without a name there is nothing to
    // recognise them by, and it must be drawn.
    const Picture unnamed{80, 60, 50, 30, 0, 1};
    const Picture none{0, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<ScenePass> passes;
        std::vector<bool> leftOut;  // for each pass
    };
    // A pass's result depends on the passes before it. With 3000 flakes the second pass still
    // leaves the picture out, as that is decided before its own snow; the third must draw it,
    // because the boxes noted were too many to keep.
    const Case cases[] = {
        {"the same picture",
         {{kBlack, still, 40}, {kBlack, still, 40}, {kBlack, still, 40}, {kBlack, still, 0}, {kBlack, still, 40}},
         {false, true, true, true, true}},
        {"its pixels change",
         {{kBlack, still, 40}, {kBlack, changed, 40}, {kBlack, changed, 40}, {kBlack, still, 40}},
         {false, false, true, false}},
        {"it moves", {{kBlack, still, 40}, {kBlack, moved, 40}, {kBlack, moved, 40}}, {false, false, true}},
        {"clipped", {{kBlack, clipped, 40}, {kBlack, clipped, 40}}, {false, true}},
        {"the same box from another place", {{kBlack, wide, 30}, {kBlack, wideMoved, 30}}, {false, false}},
        {"a pass without it", {{kBlack, still, 40}, {kBlack, none, 40}, {kBlack, still, 40}}, {false, false, false}},
        {"unnamed pixels", {{kBlack, unnamed, 40}, {kBlack, unnamed, 40}}, {false, false}},
        {"another colour", {{kBlack, still, 40}, {kBlue, still, 40}, {kBlue, still, 40}}, {false, false, true}},
        {"snow with no clear between",
         {{kBlack, still, 15}, {kBlack, none, 15, false}, {kBlack, still, 40}},
         {false, false, true}},
        {"more snow than boxes kept",
         {{kBlack, still, 40}, {kBlack, still, 3000}, {kBlack, still, 40}},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        std::mt19937_64 random(5);
        Pass p;
        std::vector<Pixel> whole(kWidth * kHeight, 0);
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const bool leftOut = drawPass(p, whole, c.passes[i], random);
            EXPECT_EQ(leftOut, c.leftOut[i]) << c.name << ", pass " << i;
            EXPECT_EQ(p.frame, whole) << c.name << ", pass " << i;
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
    // The box promises that the draw replaces each pixel in it, which lets the clear skip them.
    // Blending would let old pixels show through and turning would leave the corners bare, so
    // these give an empty box. The clipped cases keep the part on the frame: -4 + 16 = 12 and -6 +
    // 16 = 10.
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
        EXPECT_TRUE(sameBox(box, c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace tests::raster
