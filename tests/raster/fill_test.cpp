// fillBox: both modes, clipping, and boxes that cover nothing.
#include <gtest/gtest.h>

#include <vector>

#include "media/raster/raster.h"

namespace tests::raster {
namespace {

using media::raster::DrawMode;
using media::raster::Pixel;

// Alpha is the top byte and red the lowest, so this is opaque with red 0x99, green 0x66 and blue
// 0x33.
constexpr Pixel kGround = 0xFF336699u;
constexpr Pixel kColour = 0x40C08020u;  // alpha 0x40

// Fills a 5 x 4 canvas of kGround and returns it.
std::vector<Pixel> filled(int64_t x, int64_t y, int64_t w, int64_t h, DrawMode mode) {
    std::vector<Pixel> pixels(20, kGround);
    media::raster::fillBox({pixels.data(), 5, 4}, x, y, w, h, kColour, mode);
    return pixels;
}

// True for the pixels of the 5 x 4 canvas inside [x0, x1) x [y0, y1).
std::vector<bool> inside(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    std::vector<bool> mask(20);
    // In the row-by-row layout i % 5 is the column and i / 5 the row: pixel 7 is column 2 of row
    // 1.
    for (int64_t i = 0; i < 20; ++i) mask[i] = i % 5 >= x0 && i % 5 < x1 && i / 5 >= y0 && i / 5 < y1;
    return mask;
}

TEST(FillBox, WritesTheClippedBoxByTheModeRule) {
    // The arguments are kColour's red, green, blue and alpha. The expected value comes from the
    // raster's own blendOver, so this test checks where and in which mode fillBox writes, not the
    // blend formula itself.
    const Pixel blended = media::raster::blendOver(kGround, 0x20, 0x80, 0xC0, 0x40);
    struct Case {
        const char* name;
        int64_t x, y, w, h, x0, y0, x1, y1;
    };
    // The last four numbers are the box expected after clipping. INT64_MIN + INT64_MAX is -1,
    // which ends before column 0 and leaves nothing, while -(2^62) + INT64_MAX reaches far past
    // the canvas. In "huge size" a plain 2 + INT64_MAX would overflow.
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, 1, 1, 3, 3},
        {"over the top-left", -3, -2, 5, 4, 0, 0, 2, 2},
        {"over the bottom-right", 3, 2, 10, 10, 3, 2, 5, 4},
        {"from far outside over everything", -(1LL << 62), -(1LL << 62), INT64_MAX, INT64_MAX, 0, 0, 5, 4},
        {"ends just short of the canvas", INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, 0, 0, 0, 0},
        {"huge size", 2, 3, INT64_MAX, INT64_MAX, 2, 3, 5, 4},
    };
    for (const Case& c : cases) {
        for (DrawMode mode : {DrawMode::Overwrite, DrawMode::Blend}) {
            const std::vector<Pixel> pixels = filled(c.x, c.y, c.w, c.h, mode);
            const std::vector<bool> mask = inside(c.x0, c.y0, c.x1, c.y1);
            for (size_t i = 0; i < pixels.size(); ++i) {
                // Overwrite stores kColour as it is, its alpha of 0x40 included.
                const Pixel want = !mask[i] ? kGround : mode == DrawMode::Overwrite ? kColour : blended;
                EXPECT_EQ(pixels[i], want)
                    << c.name << (mode == DrawMode::Blend ? " blend" : " overwrite") << " pixel " << i;
            }
        }
    }
}

TEST(FillBox, EmptyBoxesAndBadCanvasesDoNothing) {
    const std::vector<Pixel> untouched(20, kGround);
    EXPECT_EQ(filled(1, 1, 0, 3, DrawMode::Overwrite), untouched);
    EXPECT_EQ(filled(1, 1, 3, -1, DrawMode::Overwrite), untouched);
    // Column 5 is the first one past the 5-pixel canvas.
    EXPECT_EQ(filled(5, 0, 3, 3, DrawMode::Overwrite), untouched);
    EXPECT_EQ(filled(INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, DrawMode::Overwrite), untouched);
    std::vector<Pixel> pixels(20, kGround);
    // Under Blend an alpha of 0 must leave the whole pixel as it was, the canvas's own alpha
    // included.
    media::raster::fillBox({pixels.data(), 5, 4}, 0, 0, 5, 4, kColour & 0x00FFFFFFu, DrawMode::Blend);
    EXPECT_EQ(pixels, untouched) << "alpha 0 under Blend";
    media::raster::fillBox({nullptr, 5, 4}, 0, 0, 5, 4, kColour, DrawMode::Overwrite);
    media::raster::fillBox({pixels.data(), -5, 4}, 0, 0, 5, 4, kColour, DrawMode::Overwrite);
    EXPECT_EQ(pixels, untouched);
}

// A frame-sized fill goes past the caches in 16-byte stores: every start and end alignment must
// still fill exactly the box's pixels.
TEST(FillBox, LargeFillsWriteEveryPixelAndNoMore) {
    // About 5.1 MB of pixels. The width is 3 more than a multiple of 4, so consecutive rows start
    // at different places within 16 bytes.
    constexpr int64_t kWidth = 1283, kHeight = 1001;
    // Pixels are 4 bytes, so offsets 0 to 3 shift the canvas through every pixel position in a
    // 16-byte unit.
    for (int64_t offset = 0; offset < 4; ++offset) {
        // The 8 spare pixels leave at least 5 after the canvas even at offset 3, where a store
        // running past the end would show.
        std::vector<Pixel> pixels(kWidth * kHeight + 8, kGround);
        media::raster::fillBox({pixels.data() + offset, kWidth, kHeight}, 0, 0, kWidth, kHeight, kColour,
                               DrawMode::Overwrite);
        for (int64_t i = 0; i < static_cast<int64_t>(pixels.size()); ++i) {
            const bool in = i >= offset && i < offset + kWidth * kHeight;
            ASSERT_EQ(pixels[i], in ? kColour : kGround) << "offset " << offset << ", pixel " << i;
        }
    }
}

}  // namespace
}  // namespace tests::raster
