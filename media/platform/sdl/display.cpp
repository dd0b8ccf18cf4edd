// The full-screen display on SDL: the window and its renderer, events and presents.
#include "media/platform/sdl/display.h"

#include <chrono>
#include <climits>
#include <optional>
#include <string_view>
#include <thread>

#include "media/platform/sdl/clock.h"
#include "media/platform/sdl/modes.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace media::sdl {

// --- The window and its renderer

namespace {

constexpr int64_t kDefaultRefreshHz = 60;

// Numbers every renderer made in the process, for RendererLife::serial.
uint64_t nextRendererSerial() {
    static uint64_t last = 0;
    return ++last;
}

// The hints that shape the display, set before the window and renderer are made.
void setDisplayHints() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A minimised window needs a window manager to come back; without one the show would
    // never resume after the focus returns. Stay put instead.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// `what` failed, with SDL's message for it.
std::string sdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

// The window flag that takes the screen at this size and depth, with the mode to switch to
// for an exclusive one and the output's scale (the size is in real pixels, the window's in SDL's
// desktop pixels); nullopt, with why in `why`, when the primary display has no such mode.
struct FullScreenChoice {
    Uint32 flag = 0;
    SDL_DisplayMode mode{};
    int scale = 1;
};
std::optional<FullScreenChoice> chooseFullScreen(int width, int height, int64_t depth, std::string& why) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        why = sdlFailure("SDL gave no desktop mode");
        return std::nullopt;
    }
    // The depth of an X screen cannot be switched: only the desktop's is ever offered.
    if (storedDepth(desktop.format) != depth) {
        why = std::string("the desktop's pixels are ") + SDL_GetPixelFormatName(desktop.format) + ", not " +
              std::to_string(depth) + " bits";
        return std::nullopt;
    }
    const int scale = outputScale(0);
    if (desktop.w * scale == width && desktop.h * scale == height)
        return FullScreenChoice{SDL_WINDOW_FULLSCREEN_DESKTOP, desktop, scale};
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, index, &mode) == 0 && mode.w == width && mode.h == height &&
            storedDepth(mode.format) == depth)
            return FullScreenChoice{SDL_WINDOW_FULLSCREEN, mode};
    }
    why = "the primary display has no " + std::to_string(width) + " x " + std::to_string(height) + " mode";
    return std::nullopt;
}

// Marks the unmapped X window full screen in its own _NET_WM_STATE, which a window manager
// honours when the window is mapped. SDL's own way, asking once the window is mapped, then waits
// up to 100 ms for the window to move or change size: it never does when the window already
// covers the screen, with or without a window manager (measured under Xvfb bare and with
// openbox), so each start would lose those 100 ms.
bool askFullScreenWhenMapped(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&fullScreen), 1);
    return true;
}

}  // namespace

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::startSpriteEngine() {
    if (!video_.up) return fail(video_.failure);
    // Without a display server SDL falls back to a video driver that shows nothing.
    if (const std::string_view driver = SDL_GetCurrentVideoDriver(); driver == "offscreen" || driver == "dummy")
        return fail("no display: SDL found none to show on and fell back to its " + std::string(driver) +
                    " video driver");
    if (!acceleratedDriverExists()) return fail("SDL has no accelerated render driver");
    if (!primaryHasSpriteDepth()) return fail("the primary display has no mode of 16 or 32 bits a pixel");
    return true;
}

bool SdlDisplay::open(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8, bool waitForRefresh) {
    if (!video_.up) return fail(video_.failure);
    if (window_ != nullptr) return fail("the display is already open");
    if (depth != 16 && depth != 32) return fail("depth " + std::to_string(depth) + " is neither 16 nor 32");
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return fail(std::to_string(width) + " x " + std::to_string(height) + " is no size");
    std::string why;
    const auto choice = chooseFullScreen(static_cast<int>(width), static_cast<int>(height), depth, why);
    if (!choice) return fail(why);
    // Each failure below is SDL's; its message is taken before destroy() makes calls of its own.
    auto failed = [&](const char* what) {
        fail(sdlFailure(what));
        destroy();
        return false;
    };

    setDisplayHints();
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return failed("SDL gave no bounds for the primary display");
    // Made at exactly the requested size: a smaller window switched to full screen reports the
    // desktop's size but stays small when no window manager runs. On Wayland the window is sized
    // in the compositor's logical pixels and drawn in the output's real ones, SDL's
    // high-resolution drawable: at scale 2 the renderer's output is twice the window each way
    // from the start (measured on weston), and the compositor shows it pixel for pixel. X11
    // windows are in real pixels already.
    const bool wayland = videoDriverIs("wayland");
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | (wayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    window_ = SDL_CreateWindow(titleUtf8.c_str(), bounds.x, bounds.y, static_cast<int>(width) / choice->scale,
                               static_cast<int>(height) / choice->scale, flags);
    if (window_ == nullptr) return failed("SDL could not make the window");
    SDL_DisplayMode mode = choice->mode;
    if (SDL_SetWindowDisplayMode(window_, &mode) != 0) return failed("SDL could not give the window its mode");
    // At the desktop's own mode on X11 the window asks for full screen itself, before it is
    // mapped; a mode switch and other window systems go through SDL.
    const bool askOurselves = choice->flag == SDL_WINDOW_FULLSCREEN_DESKTOP && videoDriverIs("x11");
    if (!askOurselves && SDL_SetWindowFullscreen(window_, choice->flag) != 0)
        return failed("SDL could not make the window full screen");

    // The renderer comes before the window is shown: making a GL renderer rebuilds the window,
    // which would otherwise map a first window and destroy it again.
    const Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (waitForRefresh ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer == nullptr) return failed("SDL could not make an accelerated renderer");
    life_ = std::make_shared<RendererLife>();
    life_->renderer = renderer;
    life_->serial = nextRendererSerial();
    if (SDL_GetRendererOutputSize(renderer, &outputWidth_, &outputHeight_) != 0)
        return failed("SDL gave no output size for the renderer");
    // After the renderer, which may have replaced the X window.
    if (askOurselves && !askFullScreenWhenMapped(window_)) return failed("SDL gave no X window to make full screen");
    SDL_ShowWindow(window_);
    SDL_ShowCursor(SDL_DISABLE);

    SDL_DisplayMode current{};
    const int64_t hz = SDL_GetWindowDisplayMode(window_, &current) == 0 && current.refresh_rate > 0
                           ? current.refresh_rate
                           : kDefaultRefreshHz;
    waitForRefresh_ = waitForRefresh;
    refreshNanoseconds_ = 1'000'000'000 / hz;
    lastPresentNanoseconds_ = 0;
    resetSeen_ = false;
    deviceResetSeen_ = false;

    clearFrame(0);
    SDL_RenderPresent(renderer);
    return true;
}

void SdlDisplay::close() {
    if (window_ == nullptr && life_ == nullptr) return;
    destroy();
}

void SdlDisplay::destroy() {
    if (life_ != nullptr) {
        life_->batches.drop();
        SDL_DestroyRenderer(life_->renderer);
        life_->renderer = nullptr;  // textures still held see their renderer gone
        life_.reset();
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    outputWidth_ = outputHeight_ = 0;
    SDL_ShowCursor(SDL_ENABLE);
}

std::vector<WindowEvent> SdlDisplay::pumpEvents() {
    std::vector<WindowEvent> events;
    const Uint32 ours = window_ != nullptr ? SDL_GetWindowID(window_) : 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.windowID != ours) break;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.push_back(WindowEvent::Activated);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.push_back(WindowEvent::Deactivated);
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.push_back(WindowEvent::CloseRequested);
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && life_ != nullptr)
                    SDL_GetRendererOutputSize(life_->renderer, &outputWidth_, &outputHeight_);
                break;
            case SDL_QUIT: events.push_back(WindowEvent::CloseRequested); break;
            case SDL_RENDER_DEVICE_RESET:
                deviceResetSeen_ = true;
                resetSeen_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET: resetSeen_ = true; break;
            default: break;
        }
    }
    return events;
}

DeviceCondition SdlDisplay::condition() {
    if (life_ == nullptr) return DeviceCondition::Broken;
    return resetSeen_ ? DeviceCondition::NeedsRestore : DeviceCondition::Usable;
}

bool SdlDisplay::restore() {
    if (life_ == nullptr) return false;
    // After a device reset SDL has recreated the device but the textures' contents are gone:
    // the runtime uploads every sprite again, and those uploads must make fresh textures.
    life_->batches.flush(life_->renderer);  // drawn with the textures they were kept with
    if (deviceResetSeen_) ++life_->generation;
    resetSeen_ = false;
    deviceResetSeen_ = false;
    return true;
}

// --- Presents

bool SdlDisplay::present() {
    if (life_ == nullptr) return false;
    life_->batches.flush(life_->renderer);
    SDL_RenderPresent(life_->renderer);
    if (!waitForRefresh_) return true;
    // Where the driver cannot wait for a blank (GL under Xvfb paces with its own timer, about
    // 15.7 ms), sleep out the rest of the refresh period so that at most one frame shows per
    // refresh. The deadline advances by whole periods while the show keeps up, and restarts
    // from now after a late frame, so lateness is never made up with a burst.
    const int64_t now = nowNanoseconds();
    const int64_t due = lastPresentNanoseconds_ + refreshNanoseconds_;
    if (lastPresentNanoseconds_ != 0 && now < due) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
        lastPresentNanoseconds_ = due;
    } else {
        lastPresentNanoseconds_ = now;
    }
    return true;
}

void SdlDisplay::discardFrame() {
    // Nothing is shown while the display is inactive, but the batched draws must still run
    // (and be forgotten) every pass, or SDL's command queue would grow without end.
    if (life_ == nullptr) return;
    life_->batches.flush(life_->renderer);
    SDL_RenderFlush(life_->renderer);
}

}  // namespace media::sdl
