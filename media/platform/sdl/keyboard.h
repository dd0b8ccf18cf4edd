// The keyboard through SDL's key state, translated to PC keyboard scan codes (set 1).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "media/platform/platform.h"
#include "media/platform/sdl/display.h"

namespace media::sdl {

// Writes 256 key states by set-1 scan code into `keys`: 0x80 for a key SDL reports down in
// `sdlState` (indexed by SDL_Scancode, `sdlCount` entries), 0 otherwise. Only the main block,
// function keys and keypad of a PC keyboard are mapped; every other code reads up. A null
// state reads all keys up.
void translateKeyState(const uint8_t* sdlState, int sdlCount, uint8_t keys[256]);

// The set-1 scan code of an SDL scancode, 0 when the key is not mapped.
uint8_t setOneCode(int sdlScancode);

// The keyboard device: SDL's key state, read while the display's window has the focus.
class SdlKeyboard final : public Keyboard {
public:
    // `video` and `display` are the platform's: the keyboard needs SDL's video up, and reads only
    // for the display's window.
    SdlKeyboard(const VideoStart& video, const SdlDisplay& display) : video_(video), display_(display) {}

    // True when SDL keeps a keyboard state (SDL video is up).
    bool start() override;
    void stop() override { started_ = false; }
    // Reads 256 set-1 key states into `keys` after taking SDL's waiting input. False, and `keys`
    // left alone, when not started, or when no window is open or it does not have the focus.
    bool read(uint8_t keys[256]) override;

private:
    const VideoStart& video_;
    const SdlDisplay& display_;
    bool started_ = false;
};

}  // namespace media::sdl
