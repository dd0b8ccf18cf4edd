// Frames and the keyboard: clearing the frame, drawing sprites into it by the clip rule on the
// unturned rectangle, presenting it with the display's active mark, and the keyboard snapshot.
#include <algorithm>

#include "media/media.h"
#include "media/runtime/diagnostics.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {

using runtime::KeyboardState;
using runtime::platform;
using runtime::state;

namespace {

// True when [start, start + length) overlaps [0, limit) by at least one pixel, without overflow.
bool overlaps(int64_t start, int64_t length, int64_t limit) {
    if (length <= 0 || start >= limit) return false;
    return start >= 0 || length > -start;
}

void draw(int64_t spriteNo, int64_t x, int64_t y, bool blended, int64_t intensity) {
    runtime::Runtime& rt = runtime::state();
    if (!rt.displayOpen) return;
    SpriteData* sprite = runtime::findSprite(spriteNo);
    if (!sprite) return;
    if (!overlaps(x, sprite->drawWidth, rt.displayWidth) || !overlaps(y, sprite->drawHeight, rt.displayHeight)) return;
    raster::Placement where{x, y, sprite->drawWidth, sprite->drawHeight, sprite->angle};
    // The one clamp of the intensity: the displays and the rasterizer below rely on it.
    runtime::platform()->display().drawSprite(*sprite, where, blended, std::clamp<int64_t>(intensity, 0, 255));
}

// How long a lost device is waited for before the display counts as inactive.
constexpr int64_t kLostWaitNanoseconds = 32'000'000;

// Waits, asking about once a millisecond, until the device is no longer lost or the wait is over.
DeviceCondition waitWhileLost(Display& display, Clock& clock) {
    const int64_t start = clock.nowNanoseconds();
    DeviceCondition condition = DeviceCondition::Lost;
    while (condition == DeviceCondition::Lost && clock.nowNanoseconds() - start < kLostWaitNanoseconds) {
        clock.sleepMilliseconds(1);
        condition = display.condition();
    }
    return condition;
}

// Makes the device usable for this present; false (and the display inactive) when it is not.
bool readyDevice(Display& display, Clock& clock) {
    DeviceCondition condition = display.condition();
    if (condition == DeviceCondition::Lost) condition = waitWhileLost(display, clock);
    if (condition == DeviceCondition::Lost || condition == DeviceCondition::Broken) return false;
    if (condition == DeviceCondition::NeedsRestore) {
        if (!display.restore()) return false;
        runtime::uploadAll(display);
    }
    return true;
}

int64_t present(runtime::Runtime& rt, Platform& platform) {
    Display& display = platform.display();
    for (WindowEvent event : display.pumpEvents()) {
        if (event == WindowEvent::Activated) rt.active = true;
        if (event == WindowEvent::Deactivated) rt.active = false;
        // A close request is ignored: only Escape or the frame limit ends the show.
    }
    if (platform.sound().takeLoss())
        runtime::noticed(Diagnostic::SoundOutputLost,
                         "the sound output went away during the show, which goes on without its music");
    if (!rt.active) {
        display.discardFrame();
        return 1;
    }
    if (!readyDevice(display, platform.clock())) {
        rt.active = false;
        display.discardFrame();
        return 0;
    }
    if (!display.present()) rt.active = false;
    return 1;
}

}  // namespace

void ClearFrame(int64_t colour) {
    runtime::trace("ClearFrame", colour);
    if (state().displayOpen) platform()->display().clearFrame(uint32_t(colour));
}

void DrawSprite(int64_t sprite, int64_t x, int64_t y) {
    runtime::trace("DrawSprite", sprite, x, y);
    draw(sprite, x, y, false, 255);
}

void DrawSpriteBlended(int64_t sprite, int64_t x, int64_t y, int64_t intensity) {
    runtime::trace("DrawSpriteBlended", sprite, x, y, intensity);
    draw(sprite, x, y, true, intensity);
}

void DrawSpriteBlended(int64_t sprite, int64_t x, int64_t y) {
    runtime::trace("DrawSpriteBlended", sprite, x, y);
    draw(sprite, x, y, true, 255);
}

int64_t PresentFrame() {
    runtime::Runtime& rt = state();
    int64_t result = rt.displayOpen ? present(rt, *platform()) : 0;
    return runtime::traced(result, "PresentFrame");
}

int64_t SampleKeyboard() {
    runtime::Runtime& rt = state();
    int64_t result = 0;
    if (rt.keyboard != KeyboardState::NotStarted) {
        // An unclaimed keyboard is claimed by reading it; a failed read drops the claim, so the
        // next snapshot claims it anew.
        bool read = runtime::platform()->keyboard().read(rt.keys.data());
        rt.keyboard = read ? KeyboardState::Claimed : KeyboardState::NotClaimed;
        result = read;
    }
    return runtime::traced(result, "SampleKeyboard");
}

int64_t IsKeyDown(int64_t keyCode) {
    const runtime::Runtime& rt = state();
    bool down = rt.keyboard == KeyboardState::Claimed && keyCode >= 0 && keyCode < 256 &&
                (rt.keys[size_t(keyCode)] & 0x80) != 0;
    return runtime::traced(int64_t(down), "IsKeyDown", keyCode);
}

}  // namespace media
