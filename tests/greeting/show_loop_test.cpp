// The show loop: one present per pass, the frame limit, Escape, focus, close requests and the
// display device's troubles.
#include <gtest/gtest.h>

#include "greeting/globals.h"
#include "greeting/run.h"
#include "media/setup.h"
#include "tests/support/headless_show.h"

namespace tests::greeting {
namespace {

using media::headless::Machine;
using support::runShow;
using support::smallMachine;

// What a machine's script does to a whole show: the presents it makes, and the frame the count
// ends at (every pass that began counts one, shown or not).
struct ShowCase {
    const char* name;
    void (*script)(Machine&);
    int64_t framesShown;
    int64_t frameCount;
};

const ShowCase kShows[] = {
    {"AFullShowMakes1920PresentsAndEndsAtFrame1920", [](Machine&) {}, 1920, 1920},
    // Frame 1 was drawn but never shown.
    {"EscapeHeldFromTheStartGivesExactlyOnePresent", [](Machine& m) { m.script.escapeFrom = 1; }, 1, 1},
    {"EscapeEndsThePassWhoseSnapshotSawIt", [](Machine& m) { m.script.escapeFrom = 300; }, 300, 300},
    // Held while away: seen from the first pass back, 21; shown are passes 1-9, then 21.
    {"InTheBackgroundPassesRunWithoutPresentsAndEscapeIsNotSeen",
     [](Machine& m) {
         m.script.focusOut = {{10, 20}};
         m.script.escapeFrom = 15;
     },
     9 + 1, 21},
    {"AShowCanEndWhileTheUserIsAway",
     [](Machine& m) {
         m.script.focusOut = {{1000, 5000}};
     },
     999, 1920},
    {"CloseRequestsChangeNothing",
     [](Machine& m) {
         m.script.closeRequests = {1, 2, 500};
     },
     1920, 1920},
    // The display device's troubles. Lost briefly: the present waits it out and shows the frame.
    {"DeviceLost10ms",
     [](Machine& m) {
         m.script.deviceLost = {{5, 10}};
     },
     1920, 1920},
    // Lost beyond 32 ms: inactive until the window is activated again.
    {"DeviceLost100ms",
     [](Machine& m) {
         m.script.deviceLost = {{5, 100}};
     },
     4, 1920},
    {"DeviceLostThenReactivated",
     [](Machine& m) {
         m.script.deviceLost = {{5, 100}};
         m.script.focusOut = {{50, 59}};
     },
     4 + (1920 - 59), 1920},
    {"DeviceBroken", [](Machine& m) { m.script.deviceBroken = {5}; }, 4, 1920},
    {"DeviceNeedsRestore",
     [](Machine& m) {
         m.script.deviceNeedsRestore = {5, 700};
     },
     1920, 1920},
};

class Shows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(Shows, PresentAndCountAsTheScriptDictates) {
    Machine machine = smallMachine();
    GetParam().script(machine);
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.framesShown, GetParam().framesShown);
    EXPECT_EQ(::greeting::FrameCount, GetParam().frameCount);
    EXPECT_EQ(result.passes, GetParam().frameCount);
}

INSTANTIATE_TEST_SUITE_P(Each, Shows, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowLoop, TheShowGoesOnWhereTheCountGotToAfterFocusReturns) {
    Machine machine = smallMachine();
    machine.script.focusOut = {{100, 199}};
    std::vector<int64_t> passesShown;
    support::ShowResult result =
        runShow(machine, [&](const media::headless::ShownFrame& frame) { passesShown.push_back(frame.pass); });
    EXPECT_EQ(::greeting::FrameCount, 1920);
    EXPECT_EQ(result.framesShown, 1920 - 100);
    ASSERT_GT(passesShown.size(), 100u);
    EXPECT_EQ(passesShown[98], 99);
    EXPECT_EQ(passesShown[99], 200);
}

TEST(ShowLoop, ARestoredDeviceGetsEverySpriteAgain) {
    Machine machine = smallMachine();
    machine.script.deviceNeedsRestore = {5};
    media::headless::HeadlessPlatform& platform = support::installHeadless(machine);
    int64_t uploadsBefore = -1;
    size_t sprites = 0;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        if (frame.pass == 4) {
            uploadsBefore = platform.uploads();
            sprites = media::SpriteNumbers().size();
        }
    };
    ::greeting::RunGreeting();
    EXPECT_EQ(platform.restores(), 1);
    EXPECT_GT(sprites, 0u);
    EXPECT_EQ(platform.uploads(), uploadsBefore + int64_t(sprites));
}

}  // namespace
}  // namespace tests::greeting
