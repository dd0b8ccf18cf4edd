/*
 * Queries SDL afresh on every call and keeps no state; when SDL reports an error as a negative
 * count, the loops never run and the answer is empty or false.
 */
#include "media/platform/sdl/display_modes.h"

namespace media::sdl {

int64_t storedDepth(Uint32 format) {
    // Packed YUV FourCC formats such as YUY2 also report 2 bytes per pixel, so without this test
    // they would pass for 16-bit modes.
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format) || SDL_ISPIXELFORMAT_INDEXED(format))
        return 0;
    switch (SDL_BYTESPERPIXEL(format)) {
        case 4: return 32;
        case 2: return 16;
        default: return 0;
    }
}

std::vector<DisplayMode> desktopModes() {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(index, &mode) != 0) {
            // A failed query still takes a slot, so that position in the result stays equal to
            // SDL's display index.
            modes.push_back(DisplayMode{});
            continue;
        }
        modes.push_back(DisplayMode{mode.w, mode.h, storedDepth(mode.format)});
    }
    return modes;
}

bool primaryHasSpriteDepth() {
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        // A mode that cannot be read is skipped, not taken as a no.
        if (SDL_GetDisplayMode(0, index, &mode) == 0 && storedDepth(mode.format) != 0) return true;
    }
    return false;
}

bool acceleratedDriverExists() {
    const int count = SDL_GetNumRenderDrivers();
    for (int index = 0; index < count; ++index) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0) return true;
    }
    return false;
}

}  // namespace media::sdl
