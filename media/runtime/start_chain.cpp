// The start chain: sound output, sprite engine, keyboard, and the full-screen display.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/runtime/utf.h"

namespace media {

using runtime::machine;
using runtime::state;

int64_t StartSoundOutput() {
    runtime::Runtime& rt = state();
    // Sound is opened once: later calls give 1 without asking the machine again, while a failed
    // attempt can be repeated.
    if (rt.started && !rt.soundOpen) rt.soundOpen = machine()->openSound();
    return runtime::traced(int64_t(rt.soundOpen), "StartSoundOutput");
}

int64_t StartSpriteEngine() {
    runtime::Runtime& rt = state();
    if (rt.started && !rt.spriteEngine) rt.spriteEngine = machine()->startSpriteEngine();
    return runtime::traced(int64_t(rt.spriteEngine), "StartSpriteEngine");
}

int64_t StartKeyboardInput() {
    runtime::Runtime& rt = state();
    // The machine is asked last, and only from NotStarted, so a repeated call cannot put a claimed
    // keyboard back to NotClaimed.
    if (rt.started && rt.keyboard == runtime::KeyboardState::NotStarted && machine()->startKeyboard())
        rt.keyboard = runtime::KeyboardState::NotClaimed;
    return runtime::traced(int64_t(rt.keyboard != runtime::KeyboardState::NotStarted), "StartKeyboardInput");
}

int64_t OpenFullScreen(int64_t width, int64_t height, int64_t depth, std::u16string_view title,
                       int64_t waitForVerticalBlank) {
    runtime::Runtime& rt = state();
    bool opened = false;
    // The sprite engine must be running first, and a display that is already open makes the call
    // give 0 rather than replacing it.
    if (rt.spriteEngine && !rt.displayOpen && width > 0 && height > 0 && (depth == 16 || depth == 32)) {
        opened = machine()->openDisplay(width, height, depth, runtime::toUtf8(title), waitForVerticalBlank != 0);
    }
    if (opened) {
        rt.displayOpen = true;
        rt.active = true;
        rt.displayWidth = width;
        rt.displayHeight = height;
        // Sprites made before now were skipped by uploadIfShown because no display was open, so
        // all of them are sent here; later ones are uploaded as they are made.
        for (auto& [number, sprite] : rt.sprites) machine()->uploadSprite(*sprite);
    }
    return runtime::traced(int64_t(opened), "OpenFullScreen", width, height, depth, title, waitForVerticalBlank);
}

}  // namespace media
