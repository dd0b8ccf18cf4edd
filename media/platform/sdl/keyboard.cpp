#include "media/platform/sdl/keyboard.h"

#include "media/platform/sdl/scancodes.h"

namespace media::sdl {

bool keyboardAvailable() {
    int count = 0;
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetKeyboardState(&count) != nullptr && count > 0;
}

bool readKeyboard(SDL_Window* window, uint8_t keys[256]) {
    if (window == nullptr) return false;
    // Brings the key state and focus up to date; the events stay queued for the next pump.
    SDL_PumpEvents();
    if (SDL_GetKeyboardFocus() != window) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    translateKeyState(state, count, keys);
    return true;
}

}  // namespace media::sdl
