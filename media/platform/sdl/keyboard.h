// The keyboard through SDL's key state, translated to PC keyboard scan codes (set 1).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace media::sdl {

// Writes 256 key states by set-1 scan code into `keys`: 0x80 for a key SDL reports down in
// `sdlState` (indexed by SDL_Scancode, `sdlCount` entries), 0 otherwise. Only the main block,
// function keys and keypad of a PC keyboard are mapped; every other code reads up. A null
// state reads all keys up.
void translateKeyState(const uint8_t* sdlState, int sdlCount, uint8_t keys[256]);

// The set-1 scan code of an SDL scancode, 0 when the key is not mapped.
uint8_t setOneCode(int sdlScancode);

// True when SDL keeps a keyboard state (SDL video is up).
bool keyboardAvailable();

// Reads 256 set-1 key states into `keys` after taking SDL's waiting input. False, and `keys`
// left alone, when `window` is null or does not have the keyboard focus.
bool readKeyboard(SDL_Window* window, uint8_t keys[256]);

}  // namespace media::sdl
