// Where the picture and the captions go on screens of other sizes.
#include <gtest/gtest.h>

#include "greeting/run.h"
#include "tests/show/show_pass_log.h"
#include "tests/support/headless_show.h"
#include "tests/support/trace_capture.h"

namespace tests::show {
namespace {

// A screen size and the positions expected on it; captionY serves both captions.
struct Screen {
    int64_t width, height;
    int64_t pictureX, pictureY, merryX, xmasX, captionY;
};

// The picture's corner is at width / 2 - 400 and height / 2 - 300, which goes negative on a screen
// smaller than the picture. For 1366 × 768 that is 283 and 84. The captions keep their place on
// the picture: one starts at its left edge, the other 544 further right (827), both 520 down
// (604).
const Screen kScreens[] = {
    {1366, 768, 283, 84, 283, 827, 604},
    {800, 600, 0, 0, 0, 544, 520},
    {640, 480, -80, -60, -80, 464, 460},
    {1920, 1080, 560, 240, 560, 1104, 760},
};

class Placement : public ::testing::TestWithParam<Screen> {};

TEST_P(Placement, PictureCentredAndCaptionsOnItsBottomRows) {
    const Screen s = GetParam();
    media::headless::Machine machine = support::smallMachine(s.width, s.height);
    machine.script.escapeFrom = 80;  // long enough for both captions
    support::installHeadless(machine);
    PassLog log;
    {
        support::TraceCapture capture([&](std::string_view line) { log.line(line); });
        greeting::RunGreeting();
    }
    ASSERT_EQ(log.passes.size(), 80u);
    bool sawMerry = false, sawXmas = false;
    for (const Pass& pass : log.passes) {
        ASSERT_EQ(pass.opaque.size(), 1u);
        EXPECT_EQ(pass.opaque[0].x, s.pictureX);
        EXPECT_EQ(pass.opaque[0].y, s.pictureY);
        ASSERT_EQ(pass.captions.size(), 1u);
        const Draw& caption = pass.captions[0];
        EXPECT_EQ(caption.y, s.captionY);
        if (caption.sprite == 5) {
            sawMerry = true;
            EXPECT_EQ(caption.x, s.merryX);
        } else {
            sawXmas = true;
            EXPECT_EQ(caption.x, s.xmasX);
        }
    }
    EXPECT_TRUE(sawMerry);
    EXPECT_TRUE(sawXmas);
}

// Names each case by its size, such as 1366x768, instead of its index.
INSTANTIATE_TEST_SUITE_P(Screens, Placement, ::testing::ValuesIn(kScreens), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
}  // namespace tests::show
