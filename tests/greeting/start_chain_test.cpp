// A start-up that fails part way ends quietly: later calls are not made, what started is closed,
// nothing is shown, and the status is 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "greeting/run.h"
#include "tests/support/headless_show.h"
#include "tests/support/trace_capture.h"

namespace tests::greeting {
namespace {

using media::headless::Machine;
using support::callName;

struct FailingStart {
    const char* name;
    void (*breakMachine)(Machine&);
    const char* lastCall;                 // the call of the chain that fails
    std::vector<std::string> machineLog;  // what the machine was asked to do
};

const FailingStart kCases[] = {
    {"no-sound-device", [](Machine& m) { m.sound = false; }, "StartSoundOutput", {"start", "openSound", "stop"}},
    {"no-renderer",
     [](Machine& m) { m.renderer = false; },
     "StartSpriteEngine",
     {"start", "openSound", "startSpriteEngine", "closeSound", "stop"}},
    {"no-keyboard",
     [](Machine& m) { m.keyboard = false; },
     "StartKeyboardInput",
     {"start", "openSound", "startSpriteEngine", "startKeyboard", "closeSound", "stop"}},
    {"desktop-depth-24",
     [](Machine& m) { m.displays[0].depth = 24; },
     "OpenFullScreen",
     {"start", "openSound", "startSpriteEngine", "startKeyboard", "closeSound", "stopKeyboard", "stop"}},
    {"desktop-depth-8",
     [](Machine& m) { m.displays[0].depth = 8; },
     "OpenFullScreen",
     {"start", "openSound", "startSpriteEngine", "startKeyboard", "closeSound", "stopKeyboard", "stop"}},
    {"no-display-recorded",
     [](Machine& m) { m.displays.clear(); },
     "OpenFullScreen",
     {"start", "openSound", "startSpriteEngine", "startKeyboard", "closeSound", "stopKeyboard", "stop"}},
};

class StartChainFails : public ::testing::TestWithParam<FailingStart> {};

TEST_P(StartChainFails, EndsQuietlyAfterTheFailingCall) {
    const FailingStart& c = GetParam();
    Machine machine = support::smallMachine();
    c.breakMachine(machine);
    support::TraceCapture capture;
    support::ShowResult result = support::runShow(machine);
    std::vector<std::string> calls = capture.lines();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.framesShown, 0);
    EXPECT_EQ(result.log, c.machineLog);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(callName(calls[calls.size() - 2]), c.lastCall);
    EXPECT_EQ(calls[calls.size() - 2].substr(calls[calls.size() - 2].size() - 5), " -> 0");
    EXPECT_EQ(calls.back(), "CloseMediaRuntime");
}

INSTANTIATE_TEST_SUITE_P(Each, StartChainFails, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST(StartChain, OpensTheDisplayAtTheDesktopModeTitledMerryXmas) {
    Machine machine = support::smallMachine(640, 480);
    machine.script.escapeFrom = 1;
    support::TraceCapture capture;
    support::runShow(machine);
    std::vector<std::string> calls = capture.lines();
    std::vector<std::string> head(calls.begin(), calls.begin() + 7);
    EXPECT_EQ(head,
              (std::vector<std::string>{"SetDataCursor 0 -> 1", "StartMediaRuntime", "QueryDesktopMode 0 -> 640 480 32",
                                        "StartSoundOutput -> 1", "StartSpriteEngine -> 1", "StartKeyboardInput -> 1",
                                        "QueryDesktopMode 0 -> 640 480 32"}));
    EXPECT_EQ(calls[7], "OpenFullScreen 640 480 32 \"Merry Xmas\" 1 -> 1");
}

}  // namespace
}  // namespace tests::greeting
