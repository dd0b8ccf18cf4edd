// PC keyboard scan codes (set 1) for SDL's key positions.
#pragma once

#include <cstdint>

namespace media::sdl {

// Writes 256 key states by set-1 scan code into `keys`: 0x80 for a key SDL reports down in
// `sdlState` (indexed by SDL_Scancode, `sdlCount` entries), 0 otherwise. Only the main block,
// function keys and keypad of a PC keyboard are mapped; every other code reads up. A null
// state reads all keys up.
void translateKeyState(const uint8_t* sdlState, int sdlCount, uint8_t keys[256]);

// The set-1 scan code of an SDL scancode, 0 when the key is not mapped.
uint8_t setOneCode(int sdlScancode);

}  // namespace media::sdl
