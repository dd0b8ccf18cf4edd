// What SDL says about the attached displays and its render drivers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "media/media.h"

namespace media::sdl {

// Bits stored per pixel of an SDL pixel format: 32 for 4-byte formats (XRGB8888, which SDL
// calls 24 bits), 16 for 2-byte ones (RGB565), 0 for every other (indexed, packed 24, unknown).
int64_t storedDepth(Uint32 format);

// How many real pixels one of display `index`'s desktop pixels is drawn with: the output's scale
// on Wayland, where SDL's desktop mode is in the compositor's logical pixels; 1 elsewhere.
int outputScale(int index);

// The desktop mode of every display SDL lists, display 0 (the primary) first, in real pixels:
// on Wayland SDL's logical mode times the output's scale, which is then the mode's scale too.
// Empty when SDL video is not up.
std::vector<DesktopMode> desktopModes();

// True when display 0 lists a mode of 16 or 32 stored bits.
bool primaryHasSpriteDepth();

// True when some render driver says it is hardware accelerated.
bool acceleratedDriverExists();

// True when SDL video is up on the video driver called `name` ("x11", "wayland", "dummy", ...).
bool videoDriverIs(std::string_view name);

}  // namespace media::sdl
