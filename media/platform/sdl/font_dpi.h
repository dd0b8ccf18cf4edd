// The desktop's logical font resolution, from the X resource database.
#pragma once

#include <cstdint>

namespace media::sdl {

// The Xft.dpi value in an X resource database string, rounded to a whole number; 96 when the
// string is null, holds no Xft.dpi, or holds one that is not a number from 1 to 10000.
int64_t fontDpiFromResources(const char* resources);

// The Xft.dpi resource of the X server named by DISPLAY, as it is now; 96 when no server
// answers or the resource is not set. Never the monitor's physical resolution.
int64_t readFontDpi();

}  // namespace media::sdl
