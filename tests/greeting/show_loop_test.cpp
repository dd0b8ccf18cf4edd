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

TEST(ShowLoop, AFullShowMakes1920PresentsAndEndsAtFrame1920) {
    support::ShowResult result = runShow(smallMachine());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.framesShown, 1920);
    EXPECT_EQ(result.passes, 1920);
    EXPECT_EQ(::greeting::FrameCount, 1920);
}

TEST(ShowLoop, EscapeHeldFromTheStartGivesExactlyOnePresent) {
    Machine machine = smallMachine();
    machine.script.escapeFrom = 1;
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(result.framesShown, 1);
    EXPECT_EQ(::greeting::FrameCount, 1);  // frame 1 was drawn but never shown
    EXPECT_EQ(result.status, 0);
}

TEST(ShowLoop, EscapeEndsThePassWhoseSnapshotSawIt) {
    Machine machine = smallMachine();
    machine.script.escapeFrom = 300;
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(result.framesShown, 300);
    EXPECT_EQ(::greeting::FrameCount, 300);
}

TEST(ShowLoop, InTheBackgroundPassesRunWithoutPresentsAndEscapeIsNotSeen) {
    Machine machine = smallMachine();
    machine.script.focusOut = {{10, 20}};
    machine.script.escapeFrom = 15;  // held while away: seen from the first pass back, 21
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(result.passes, 21);
    EXPECT_EQ(::greeting::FrameCount, 21);
    EXPECT_EQ(result.framesShown, 9 + 1);  // passes 1-9, then 21
}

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

TEST(ShowLoop, AShowCanEndWhileTheUserIsAway) {
    Machine machine = smallMachine();
    machine.script.focusOut = {{1000, 5000}};
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(::greeting::FrameCount, 1920);
    EXPECT_EQ(result.framesShown, 999);
}

TEST(ShowLoop, CloseRequestsChangeNothing) {
    Machine machine = smallMachine();
    machine.script.closeRequests = {1, 2, 500};
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(result.framesShown, 1920);
    EXPECT_EQ(::greeting::FrameCount, 1920);
}

struct DeviceTrouble {
    const char* name;
    void (*script)(Machine&);
    int64_t framesShown;
};

const DeviceTrouble kTroubles[] = {
    // Lost briefly: the present waits it out and shows the frame.
    {"lost-10ms",
     [](Machine& m) {
         m.script.deviceLost = {{5, 10}};
     },
     1920},
    // Lost beyond 32 ms: inactive until the window is activated again.
    {"lost-100ms",
     [](Machine& m) {
         m.script.deviceLost = {{5, 100}};
     },
     4},
    {"lost-then-reactivated",
     [](Machine& m) {
         m.script.deviceLost = {{5, 100}};
         m.script.focusOut = {{50, 59}};
     },
     4 + (1920 - 59)},
    {"broken", [](Machine& m) { m.script.deviceBroken = {5}; }, 4},
    {"needs-restore",
     [](Machine& m) {
         m.script.deviceNeedsRestore = {5, 700};
     },
     1920},
};

class DeviceTroubles : public ::testing::TestWithParam<DeviceTrouble> {};

TEST_P(DeviceTroubles, PresentsFollowTheDevice) {
    Machine machine = smallMachine();
    GetParam().script(machine);
    support::ShowResult result = runShow(machine);
    EXPECT_EQ(result.framesShown, GetParam().framesShown);
    EXPECT_EQ(::greeting::FrameCount, 1920);
}

INSTANTIATE_TEST_SUITE_P(Each, DeviceTroubles, ::testing::ValuesIn(kTroubles), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

TEST(ShowLoop, ARestoredDeviceGetsEverySpriteAgain) {
    Machine machine = smallMachine();
    machine.script.deviceNeedsRestore = {5};
    media::headless::HeadlessPlatform& platform = support::installMachine(machine);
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
