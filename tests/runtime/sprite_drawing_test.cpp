// Sprite draws through the runtime on the headless machine: the intensity is clamped where the
// runtime takes it, and what the machine keeps about a sprite follows its pixels as they change.
#include <gtest/gtest.h>

#include <vector>

#include "media/media.h"
#include "media/platform/headless/platform.h"
#include "tests/support/runtime_fixture.h"

namespace tests::runtime {
namespace {

class SpriteDrawing : public support::RuntimeTest {};

constexpr int64_t kSprite = 5;

// A 16 x 16 sprite, transparent but for the texels in [from, to) of row 8, in half-transparent
// white.
void makeSprite(int64_t from, int64_t to) {
    ASSERT_TRUE(media::MakeSprite(kSprite, 16, 16, media::OwnAlphaChannel));
    ASSERT_TRUE(media::BeginSpriteDrawing(kSprite));
    media::FillBox(0, 0, 16, 16, 0);
    media::FillBox(from, 8, to - from, 1, media::PackRGBA(255, 255, 255, 128));
    media::EndDrawing();
}

TEST_F(SpriteDrawing, IntensityIsClampedWhereTheRuntimeTakesIt) {
    startShown();
    makeSprite(0, 16);
    struct Case {
        const char* name;
        int64_t asked, drawnAs;
    };
    const Case cases[] = {
        {"above 255", 300, 255}, {"far above", int64_t{1} << 40, 255}, {"negative", -5, 0}, {"in range", 77, 77}};
    for (const Case& c : cases) {
        media::ClearFrame(0);
        media::DrawSpriteBlended(kSprite, 10, 10, c.drawnAs);
        const std::vector<uint32_t> expected = platform_->captureFrame();
        media::ClearFrame(0);
        media::DrawSpriteBlended(kSprite, 10, 10, c.asked);
        EXPECT_EQ(platform_->captureFrame(), expected) << c.name;
    }
}

TEST_F(SpriteDrawing, ABlendedDrawFollowsPixelsChangedSinceTheSpriteWasShown) {
    startShown();
    makeSprite(6, 7);  // one visible texel: the machine's visible box is that texel
    media::DrawSpriteBlended(kSprite, 10, 10);
    // The context is still open: the pixels change without an upload.
    ASSERT_TRUE(media::BeginSpriteDrawing(kSprite));
    media::FillBox(0, 0, 16, 16, media::PackRGBA(255, 255, 255, 255));
    media::ClearFrame(0);
    media::DrawSpriteBlended(kSprite, 10, 10);
    const std::vector<uint32_t> frame = platform_->captureFrame();
    media::DesktopMode mode = media::QueryDesktopMode(0);
    int64_t white = 0;
    for (int64_t y = 10; y < 26; ++y) {
        for (int64_t x = 10; x < 26; ++x) white += frame[y * mode.width + x] == 0xFFFFFFFFu;
    }
    EXPECT_EQ(white, 16 * 16) << "every texel of the refilled sprite is drawn";
    media::EndDrawing();
}

TEST_F(SpriteDrawing, AClearShowsInTheFrameBeforeAnyDraw) {
    startShown();
    makeSprite(0, 16);
    struct Case {
        const char* name;
        bool opaque;
        bool presentFirst;
    };
    const Case cases[] = {
        {"blended, captured", false, false}, {"opaque, captured", true, false}, {"opaque, presented", true, true}};
    for (const Case& c : cases) {
        media::ClearFrame(0);
        c.opaque ? media::DrawSprite(kSprite, 10, 10) : media::DrawSpriteBlended(kSprite, 10, 10);
        if (c.presentFirst) media::PresentFrame();
        media::ClearFrame(0);  // the first draw of the next pass has not come yet
        const std::vector<uint32_t> frame = platform_->captureFrame();
        EXPECT_EQ(frame, std::vector<uint32_t>(frame.size(), 0xFF000000u)) << c.name;
    }
}

}  // namespace
}  // namespace tests::runtime
