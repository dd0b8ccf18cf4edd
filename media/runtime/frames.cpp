// Clearing and presenting frames, and the display's active mark.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {

using runtime::machine;
using runtime::state;

namespace {

// How long a lost device is waited for before the display counts as inactive.
constexpr int64_t kLostWaitNanoseconds = 32'000'000;

// Waits, asking about once a millisecond, until the device is no longer lost or the wait is over.
DeviceCondition waitWhileLost(Platform& platform) {
    const int64_t start = platform.nowNanoseconds();
    DeviceCondition condition = DeviceCondition::Lost;
    while (condition == DeviceCondition::Lost && platform.nowNanoseconds() - start < kLostWaitNanoseconds) {
        platform.sleepMilliseconds(1);
        condition = platform.deviceCondition();
    }
    return condition;
}

// Makes the device usable for this present; false (and the display inactive) when it is not.
bool readyDevice(runtime::Runtime& rt, Platform& platform) {
    DeviceCondition condition = platform.deviceCondition();
    if (condition == DeviceCondition::Lost) condition = waitWhileLost(platform);
    if (condition == DeviceCondition::Lost || condition == DeviceCondition::Broken) return false;
    if (condition == DeviceCondition::NeedsRestore) {
        if (!platform.restoreDevice()) return false;
        for (auto& [number, sprite] : rt.sprites) platform.uploadSprite(*sprite);
    }
    return true;
}

int64_t present(runtime::Runtime& rt, Platform& platform) {
    for (WindowEvent event : platform.pumpEvents()) {
        if (event == WindowEvent::Activated) rt.active = true;
        if (event == WindowEvent::Deactivated) rt.active = false;
        // A close request is ignored: only Escape or the frame limit ends the show.
    }
    if (!rt.active) {
        platform.discardFrame();
        return 1;
    }
    if (!readyDevice(rt, platform)) {
        rt.active = false;
        platform.discardFrame();
        return 0;
    }
    if (!platform.present()) rt.active = false;
    return 1;
}

}  // namespace

void ClearFrame(int64_t colour) {
    runtime::trace("ClearFrame", colour);
    if (state().displayOpen) machine()->clearFrame(uint32_t(colour));
}

int64_t PresentFrame() {
    runtime::Runtime& rt = state();
    int64_t result = rt.displayOpen ? present(rt, *machine()) : 0;
    return runtime::traced(result, "PresentFrame");
}

}  // namespace media
