// A whole show on the headless machine at 1920x1080, checked frame by frame through its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "assets/data_area.h"
#include "greeting/globals.h"
#include "greeting/run.h"
#include "media/constants.h"
#include "media/platform/platform.h"
#include "media/setup.h"
#include "tests/show/show_pass_log.h"
#include "tests/support/headless_show.h"
#include "tests/support/image_compare.h"
#include "tests/support/trace_capture.h"

namespace tests::show {
namespace {

constexpr int64_t W = 1920, H = 1080;

TEST(Show, AWholeShowFrameByFrame) {
    media::headless::Machine machine = support::smallMachine(W, H);
    machine.recordSound = true;
    media::headless::HeadlessPlatform& platform = support::installHeadless(machine);

    // The first frame shown: the picture alone on black, compared with the sprite's own pixels.
    int64_t pw = 0, ph = 0;
    std::optional<::testing::AssertionResult> firstFrame;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        if (frame.number != 1) return;
        const media::SpriteData* background = media::InspectSprite(1000);
        ASSERT_NE(background, nullptr);
        pw = background->width;
        ph = background->height;
        std::vector<uint32_t> expected(size_t(W * H), 0xFF000000u);
        const int64_t left = W / 2 - 400, top = H / 2 - 300;
        for (int64_t y = std::max<int64_t>(top, 0); y < std::min(top + ph, H); ++y) {
            for (int64_t x = std::max<int64_t>(left, 0); x < std::min(left + pw, W); ++x) {
                expected[size_t(y * W + x)] = background->pixels[size_t((y - top) * pw + (x - left))] | 0xFF000000u;
            }
        }
        const media::raster::ConstCanvas& shown = frame.pixels;
        const std::span<const uint32_t> shownPixels(shown.pixels, size_t(shown.width * shown.height));
        firstFrame = support::imagesMatch("first-frame", {shownPixels, shown.width, shown.height}, {expected, W, H},
                                          {.alpha = true});
    };

    PassLog log;
    int64_t status;
    {
        support::TraceCapture capture([&](std::string_view line) { log.line(line); });
        status = greeting::RunGreeting();
    }

    EXPECT_EQ(status, 0);
    EXPECT_EQ(pw, 800);
    EXPECT_EQ(ph, 600);
    ASSERT_TRUE(firstFrame.has_value()) << "no first frame";
    EXPECT_TRUE(*firstFrame);
    EXPECT_EQ(log.presents, 1920);
    EXPECT_EQ(platform.framesShown(), 1920);
    EXPECT_EQ(greeting::FrameCount, 1920);

    // Before the loop: the picture only, no snow, no caption.
    ASSERT_EQ(log.firstFrame.opaque.size(), 1u);
    EXPECT_EQ(log.firstFrame.opaque[0].sprite, 1000);
    EXPECT_EQ(log.firstFrame.flakes, 0);
    EXPECT_TRUE(log.firstFrame.captions.empty());

    ASSERT_EQ(log.passes.size(), 1920u);
    int64_t odd = 0, even = 0;
    for (size_t k = 0; k < log.passes.size(); ++k) {
        const Pass& pass = log.passes[k];
        SCOPED_TRACE("pass " + std::to_string(k + 1));
        ASSERT_EQ(pass.opaque.size(), 1u);
        EXPECT_EQ(pass.opaque[0].sprite, 1000);
        EXPECT_EQ(pass.opaque[0].x, W / 2 - 400);
        EXPECT_EQ(pass.opaque[0].y, H / 2 - 300);
        EXPECT_EQ(pass.flakes, 512);
        ASSERT_EQ(pass.captions.size(), 1u);  // exactly one caption, drawn last
        EXPECT_EQ(pass.drawsAfterCaption, 0);
        const bool isOdd = pass.musicRow % 2 != 0;
        (isOdd ? odd : even)++;
        EXPECT_EQ(pass.captions[0].sprite, isOdd ? 5 : 6);
        EXPECT_EQ(pass.captions[0].x, isOdd ? W / 2 - 400 : W / 2 + 144);
        EXPECT_EQ(pass.captions[0].y, H / 2 + 220);
    }
    // The tune's tempo makes both captions show regularly through a show.
    EXPECT_GT(odd, 1920 / 4);
    EXPECT_GT(even, 1920 / 4);

    // The row moves only when a block is rendered: about every 0.58 s, 34 or 35 frames apart.
    int64_t lastChange = 1;
    for (size_t k = 2; k < log.passes.size(); ++k) {
        if (log.passes[k].musicRow == log.passes[k - 1].musicRow) continue;
        if (lastChange > 1) {
            EXPECT_GE(int64_t(k) - lastChange, 34) << "pass " << k + 1;
        }
        lastChange = int64_t(k);
    }

    // The music was heard, in step with the frames: 1920 refreshes at 60 Hz.
    const std::vector<int16_t>& sound = platform.soundPlayed();
    EXPECT_NEAR(double(sound.size()) / 2, 1920.0 / 60 * media::kSoundRate, media::kSoundRate / 60.0 * 2);
    int64_t loud = 0;
    for (int16_t sample : sound) loud += sample > 2000 || sample < -2000;
    EXPECT_GT(loud, int64_t(sound.size() / 20));
}

TEST(Show, WithoutMusicEveryFrameShowsXmas) {
    // The music block made unreadable: unpacking fails and no module loads.
    std::span<const char16_t* const> real = assets::DataArea();
    std::vector<const char16_t*> strings(real.begin(), real.end());
    static const std::u16string damaged(76, u'\u5FFF');
    for (size_t i = size_t(assets::MusicBlock); i < strings.size(); ++i) strings[i] = damaged.c_str();

    media::headless::Machine machine = support::smallMachine(640, 480);
    machine.script.escapeFrom = 200;
    support::installHeadless(machine);
    media::InstallDataArea(strings);
    PassLog log;
    {
        support::TraceCapture capture([&](std::string_view line) { log.line(line); });
        greeting::RunGreeting();
    }
    media::InstallDataArea(real);
    ASSERT_EQ(log.passes.size(), 200u);
    for (const Pass& pass : log.passes) {
        EXPECT_EQ(pass.musicRow, 0);
        ASSERT_EQ(pass.captions.size(), 1u);
        EXPECT_EQ(pass.captions[0].sprite, 6);
    }
}

}  // namespace
}  // namespace tests::show
