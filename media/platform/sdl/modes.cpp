// What SDL says about the attached displays and its render drivers.
#include "media/platform/sdl/modes.h"

namespace media::sdl {

int64_t storedDepth(Uint32 format) {
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format) || SDL_ISPIXELFORMAT_INDEXED(format))
        return 0;
    switch (SDL_BYTESPERPIXEL(format)) {
        case 4: return 32;
        case 2: return 16;
        default: return 0;
    }
}

int outputScale(int index) {
    // SDL 2.26 keeps a Wayland output's scale to itself, but lists the output's native mode first
    // and gives its logical size as the desktop mode (measured on weston: 1600 x 900 at scale 2
    // lists 1600 x 900 first, with an 800 x 450 desktop). A compositor that scales by a fraction
    // still gives its clients a whole buffer scale, the next one up, and shrinks what they draw.
    SDL_DisplayMode desktop{};
    SDL_DisplayMode native{};
    if (!videoDriverIs("wayland") || SDL_GetDesktopDisplayMode(index, &desktop) != 0 ||
        SDL_GetDisplayMode(index, 0, &native) != 0 || desktop.w <= 0 || native.w <= desktop.w)
        return 1;
    return (native.w + desktop.w - 1) / desktop.w;
}

std::vector<DesktopMode> desktopModes() {
    std::vector<DesktopMode> modes;
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(index, &mode) != 0) {
            modes.push_back(DesktopMode{});
            continue;
        }
        const int scale = outputScale(index);
        modes.push_back(
            DesktopMode{int64_t(mode.w) * scale, int64_t(mode.h) * scale, storedDepth(mode.format), double(scale)});
    }
    return modes;
}

bool primaryHasSpriteDepth() {
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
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

bool videoDriverIs(std::string_view name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && driver == name;
}

}  // namespace media::sdl
