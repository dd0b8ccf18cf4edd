// The real platform: the Linux desktop through SDL2.
//
// What it is for: the greeting as people see it, on X11 or natively on a Wayland compositor
// (WAYLAND_DISPLAY set; SDL_VIDEODRIVER in the environment still chooses). One borderless
// full-screen window on the primary display at the desktop's own mode, drawn by SDL_Renderer on the GPU (sprites are
// textures copied with a turn, alpha modulation and blending, nearest sampling), sound through
// SDL's audio device playing the runtime's ring, the keyboard read from SDL's key state and
// translated to PC set-1 scan codes, and the desktop's font resolution and smoothing read from
// the X resources that desktops publish for X11 programs that draw text: Xft.dpi, and
// Xft.antialias, Xft.rgba, Xft.hinting, Xft.hintstyle and Xft.lcdfilter (which the text
// subsystem weighs against fontconfig's own rules, media/text/smoothing.h).
//
// Limits:
// - Under Xvfb (and with any GL driver that cannot wait for a vertical blank) there is no real
//   blank to wait for: a display opened with waiting paces its presents to one refresh period
//   (the mode's refresh rate, 60 Hz when the mode does not say).
// - Only the desktop's own depth can be opened; another full-screen size needs a display mode
//   of exactly that size. Without a window manager nothing else happens to the window.
// - The device is never "lost" on GL; render resets from SDL are reported as NeedsRestore.
// - The font resolution and smoothing are X11 notions: without an X server they read 96 and
//   nothing said (fontconfig decides).
// - Nothing goes on once the X server is gone (killed, or the connection broken): the process
//   ends at once with status 0, without closing anything; the sound server ends its stream as
//   the connection closes.
// - On Wayland the window is drawn in the compositor's logical pixels (SDL's desktop mode), which
//   the compositor scales to the output, and the font resolution is 96 at any output scale:
//   Wayland publishes none, and XWayland's Xft.dpi is meant for X clients that the compositor
//   may or may not scale. The smoothing resources are still read through XWayland where
//   DISPLAY names it.
//
// Depends on: SDL2 (video, events, audio, renderer), Xlib (the resource database and the handler
// for a broken connection), the C++ standard library for the clock and threads.
//
// Files, as in every platform folder: platform.cpp (SDL's video and Xlib's handler up and down),
// desktop.cpp, display.cpp (with modes.cpp, textures.cpp and geometry.cpp), sound.cpp,
// keyboard.cpp, clock.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/platform/platform.h"

namespace media {

class SdlPlatform : public Platform {
public:
    // The frame being built, read back from the GPU: red in bits 0-7, alpha 255. Empty when no
    // display is open or the renderer cannot read it. For the tests that compare what the GPU
    // drew with the CPU reference.
    virtual std::vector<uint32_t> captureFrame() = 0;
};

// Makes the SDL platform. Nothing touches the machine until start() is called.
std::unique_ptr<SdlPlatform> MakeSdlPlatform();

}  // namespace media
