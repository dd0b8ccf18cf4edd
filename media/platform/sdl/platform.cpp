// The SDL platform: SDL's video and Xlib's handler for a broken connection brought up and down,
// and the devices made on them.
#include "media/platform/sdl/platform.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "media/platform/sdl/clock.h"
#include "media/platform/sdl/desktop.h"
#include "media/platform/sdl/display.h"
#include "media/platform/sdl/keyboard.h"
#include "media/platform/sdl/sound.h"

namespace media {
namespace {

class SdlPlatformImpl final : public SdlPlatform {
public:
    ~SdlPlatformImpl() override { stop(); }

    void start() override {
        if (video_.up) return;
        // SDL would turn SIGINT and SIGTERM into quit events, which the show ignores: leave
        // them to kill the process as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // SDL 2.26 tries X11 before Wayland, so on a Wayland session it would show through
        // XWayland. Ask for the compositor itself, XWayland when that fails; the user's own
        // SDL_VIDEODRIVER, from the environment, wins over this hint.
        if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0')
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
        // libdecor would only decorate a window the show keeps borderless, and without its
        // plugin it says so on stderr.
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
        // Task bars pair a window with its launcher by the X11 WM_CLASS or the Wayland app id.
        // SDL 2.26 reads both from the environment only (no hint), when its video starts; a
        // value the user set stays.
        setenv("SDL_VIDEO_X11_WMCLASS", MERRY_APP_ID, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", MERRY_APP_ID, 0);
        {
            sdl::QuietStderr quiet;
            video_.up = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        }
        if (!video_.up) {
            video_.failure = std::string("SDL's video did not start: ") + SDL_GetError();
            return;
        }
        // Set after SDL's video is up, so that it is the one Xlib calls.
        previousIoErrorHandler_ = XSetIOErrorHandler(&displayServerGone);
    }
    void stop() override {
        sound_.close();
        display_.close();
        keyboard_.stop();
        if (video_.up) {
            SDL_Quit();
            XSetIOErrorHandler(previousIoErrorHandler_);
        }
        video_.up = false;
    }

    DesktopSettings& desktop() override { return desktop_; }
    SoundOutput& sound() override { return sound_; }
    Display& display() override { return display_; }
    Keyboard& keyboard() override { return keyboard_; }
    Clock& clock() override { return clock_; }
    std::vector<uint32_t> captureFrame() override { return display_.captureFrame(); }

private:
    // Xlib calls this when the connection to the display server breaks (the server killed or
    // gone), on the thread whose call found it broken, and exits the process with status 1 if it
    // returns: the static destructors would then run while the music plays. Nothing can be drawn
    // or closed on the display any more, so the process ends at once, with the status the program
    // always has. The sound device is not closed first: closing a PulseAudio stream in its first
    // 2 s waits until then, and the sound server ends the stream of a process that went away as
    // soon as its connection closes, which ending the process does (60 ms after the display
    // server, early or mid-show, against 1.5 s early when the device was closed here).
    [[noreturn]] static int displayServerGone(::Display*) { std::_Exit(0); }

    XIOErrorHandler previousIoErrorHandler_ = nullptr;

    sdl::VideoStart video_;
    sdl::SdlDesktop desktop_{video_};
    sdl::SdlSound sound_;
    sdl::SdlDisplay display_{video_};
    sdl::SdlKeyboard keyboard_{video_, display_};
    sdl::SdlClock clock_;
};

}  // namespace

std::unique_ptr<SdlPlatform> MakeSdlPlatform() { return std::make_unique<SdlPlatformImpl>(); }

}  // namespace media
