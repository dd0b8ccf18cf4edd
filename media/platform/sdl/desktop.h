// The desktop settings on SDL: display modes from SDL, the font resolution and smoothing from the
// X resources (Xft.dpi, Xft.antialias, Xft.rgba, Xft.hinting, Xft.hintstyle, Xft.lcdfilter).
#pragma once

#include <cstdint>
#include <vector>

#include "media/platform/platform.h"
#include "media/platform/sdl/display.h"

namespace media::sdl {

class SdlDesktop final : public DesktopSettings {
public:
    // `video` is the platform's: the modes and the scale come from SDL only while its video is up.
    explicit SdlDesktop(const VideoStart& video) : video_(video) {}

    // Every display SDL lists, in real pixels; on X11 each with the scale Xft.dpi gives.
    std::vector<DesktopMode> modes() override;
    // Xft.dpi rounded (96 when unset or unreadable); on Wayland 96 × the primary output's scale.
    int64_t fontDpi() override;
    // The Xft smoothing resources as they are now; nothing said without an X server.
    text::Smoothing fontSmoothing() override;

private:
    const VideoStart& video_;
};

}  // namespace media::sdl
