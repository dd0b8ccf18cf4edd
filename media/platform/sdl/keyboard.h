// The keyboard through SDL's key state.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace media::sdl {

// True when SDL keeps a keyboard state (SDL video is up).
bool keyboardAvailable();

// Reads 256 set-1 key states into `keys` after taking SDL's waiting input. False, and `keys`
// left alone, when `window` is null or does not have the keyboard focus.
bool readKeyboard(SDL_Window* window, uint8_t keys[256]);

}  // namespace media::sdl
