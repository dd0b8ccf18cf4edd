// What SDL says about the attached displays, in the runtime's terms.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "media/platform/platform.h"

namespace media::sdl {

// Bits stored per pixel of an SDL pixel format: 32 for 4-byte formats (XRGB8888, which SDL
// calls 24 bits), 16 for 2-byte ones (RGB565), 0 for every other (indexed, packed 24, unknown).
int64_t storedDepth(Uint32 format);

// The desktop mode of every display SDL lists, display 0 (the primary) first. Empty when SDL
// video is not up.
std::vector<DisplayMode> desktopModes();

// True when display 0 lists a mode of 16 or 32 stored bits.
bool primaryHasSpriteDepth();

// True when some render driver says it is hardware accelerated.
bool acceleratedDriverExists();

}  // namespace media::sdl
