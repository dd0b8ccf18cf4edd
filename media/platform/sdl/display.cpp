#include "media/platform/sdl/display.h"

#include <climits>
#include <optional>

#include "media/platform/sdl/display_modes.h"

namespace media::sdl {

namespace {

constexpr int64_t kDefaultRefreshHz = 60;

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

// The window flag that takes the screen at this size and depth, with the mode to switch to
// for an exclusive one; nullopt when the primary display has no such mode.
struct FullScreenChoice {
    Uint32 flag = 0;
    SDL_DisplayMode mode{};
};
std::optional<FullScreenChoice> chooseFullScreen(int width, int height, int64_t depth) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return std::nullopt;
    // The depth of an X screen cannot be switched: only the desktop's is ever offered.
    if (storedDepth(desktop.format) != depth) return std::nullopt;
    if (desktop.w == width && desktop.h == height) return FullScreenChoice{SDL_WINDOW_FULLSCREEN_DESKTOP, desktop};
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, index, &mode) == 0 && mode.w == width && mode.h == height &&
            storedDepth(mode.format) == depth)
            return FullScreenChoice{SDL_WINDOW_FULLSCREEN, mode};
    }
    return std::nullopt;
}

}  // namespace

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::open(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8,
                      bool waitForRefresh) {
    if (window_ != nullptr) return false;
    if (depth != 16 && depth != 32) return false;
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return false;
    const auto choice = chooseFullScreen(static_cast<int>(width), static_cast<int>(height), depth);
    if (!choice) return false;

    setDisplayHints();
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return false;
    // Made at exactly the requested size: a smaller window switched to full screen reports the
    // desktop's size but stays small when no window manager runs.
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(titleUtf8.c_str(), bounds.x, bounds.y, static_cast<int>(width),
                               static_cast<int>(height), flags);
    if (window_ == nullptr) return destroy(), false;
    SDL_DisplayMode mode = choice->mode;
    if (SDL_SetWindowDisplayMode(window_, &mode) != 0) return destroy(), false;
    if (SDL_SetWindowFullscreen(window_, choice->flag) != 0) return destroy(), false;

    // The renderer comes before the window is shown: making a GL renderer rebuilds the window,
    // which would otherwise map a first window and destroy it again.
    const Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (waitForRefresh ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer == nullptr) return destroy(), false;
    life_ = std::make_shared<RendererLife>(RendererLife{renderer, 0});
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
        SDL_DestroyRenderer(life_->renderer);
        life_->renderer = nullptr;  // textures still held see their renderer gone
        life_.reset();
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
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
                break;
            case SDL_QUIT:
                events.push_back(WindowEvent::CloseRequested);
                break;
            case SDL_RENDER_DEVICE_RESET:
                deviceResetSeen_ = true;
                resetSeen_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
                resetSeen_ = true;
                break;
            default:
                break;
        }
    }
    return events;
}

DeviceCondition SdlDisplay::condition() const {
    if (life_ == nullptr) return DeviceCondition::Broken;
    return resetSeen_ ? DeviceCondition::NeedsRestore : DeviceCondition::Usable;
}

bool SdlDisplay::restore() {
    if (life_ == nullptr) return false;
    // After a device reset SDL has recreated the device but the textures' contents are gone:
    // the runtime uploads every sprite again, and those uploads must make fresh textures.
    if (deviceResetSeen_) ++life_->generation;
    resetSeen_ = false;
    deviceResetSeen_ = false;
    return true;
}

}  // namespace media::sdl
