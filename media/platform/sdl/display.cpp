// The full-screen display on SDL: display modes, the window and its renderer, events, presents,
// and sprites drawn as textures.
#include "media/platform/sdl/display.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <thread>

#include "media/platform/sdl/clock.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace media::sdl {

// --- Display modes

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
    life_ = std::make_shared<RendererLife>(RendererLife{renderer, nextRendererSerial(), 0});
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
    if (deviceResetSeen_) ++life_->generation;
    resetSeen_ = false;
    deviceResetSeen_ = false;
    return true;
}

// --- Presents

bool SdlDisplay::present() {
    if (life_ == nullptr) return false;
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
    if (life_ != nullptr) SDL_RenderFlush(life_->renderer);
}

// --- Drawing: sprites as textures

namespace {

// A sprite's texture, made on one renderer in one device generation. It remembers the blend mode
// and alpha modulation last given to SDL, so a draw calls SDL only for what changes.
class SdlTexture final : public PlatformTexture {
public:
    SdlTexture(SDL_Texture* texture, std::shared_ptr<RendererLife> life, int width, int height)
        : texture_(texture),
          life_(life),
          serial_(life->serial),
          generation_(life->generation),
          width_(width),
          height_(height) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; destroying one after that would free twice.
        if (const auto life = life_.lock(); life != nullptr && life->renderer != nullptr) SDL_DestroyTexture(texture_);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // The texture when it belongs to this renderer's current generation, else nullptr.
    SDL_Texture* current(const RendererLife& life) const {
        return serial_ == life.serial && generation_ == life.generation ? texture_ : nullptr;
    }
    bool hasSize(int width, int height) const { return width_ == width && height_ == height; }

    void setBlendMode(SDL_BlendMode mode) {
        if (mode != blendMode_ && SDL_SetTextureBlendMode(texture_, mode) == 0) blendMode_ = mode;
    }
    void setAlphaMod(Uint8 alpha) {
        if (alpha != alphaMod_ && SDL_SetTextureAlphaMod(texture_, alpha) == 0) alphaMod_ = alpha;
    }

private:
    SDL_Texture* texture_;
    std::weak_ptr<RendererLife> life_;
    uint64_t serial_;
    uint64_t generation_;
    int width_;
    int height_;
    // Unknown until the first draw sets them.
    SDL_BlendMode blendMode_ = SDL_BLENDMODE_INVALID;
    int alphaMod_ = -1;
};

SdlTexture* sdlTextureOf(const SpriteData& sprite) { return textureOfKind<SdlTexture>(sprite.texture.get()); }

using Real = long double;  // 64-bit mantissa: int64 corners and their halves stay exact

// GL rasterisers may drop triangles whose corners lie very far out. Rectangles reaching
// further than this beyond the screen are cut down to the part near the screen first; that
// also keeps every coordinate far inside float range.
constexpr int64_t kFarOut = 4096;
constexpr Real kCutMargin = 64;

// GL samples texel floor(t) at texture position t, and llvmpipe's interpolated t lands a little
// either side of a whole number where the exact position is one (a 32 -> 16 reduction sampled
// texels 1, 3, 5 ... across but 0, 2 ... 20, 23, 25 ... down). Moving the texture coordinates by
// this many screen pixels towards lower texels makes each such tie take the lower texel, as the
// CPU reference does. llvmpipe's error grows with the distance from the screen's top-left
// corner: measured, 1/8192 px was not enough at the far corner of 3840x2160 and 1/4096 was. Any
// other sample position lies at least 1/(2n) px from a tie along an axis of n texels, so the
// nudge changes nothing else for sprites under 1024 texels across.
constexpr Real kTieNudge = 1.0L / 2048;

bool reachesFarOut(const raster::Placement& where, int screenWidth, int screenHeight) {
    // Written so that nothing overflows: start is checked before it takes part in a sum.
    const auto beyond = [](int64_t start, int64_t size, int64_t screen) {
        return start < -kFarOut || start > screen + kFarOut || size > screen + kFarOut - start;
    };
    return beyond(where.x, where.width, screenWidth) || beyond(where.y, where.height, screenHeight);
}

// The drawn rectangle turned about its centre, and a part of it in its own unturned frame
// (centre at 0): a from -w/2 to w/2 across, b from -h/2 to h/2 down.
struct TurnedRectangle {
    Real w, h, cx, cy, c, s;
    Real a0, a1, b0, b1;
};

TurnedRectangle wholeRectangle(const raster::Placement& where) {
    const Real w = static_cast<Real>(where.width);
    const Real h = static_cast<Real>(where.height);
    return {w,
            h,
            static_cast<Real>(where.x) + w / 2,
            static_cast<Real>(where.y) + h / 2,
            std::cos(static_cast<Real>(where.angle)),
            std::sin(static_cast<Real>(where.angle)),
            -w / 2,
            w / 2,
            -h / 2,
            h / 2};
}

// Cuts the part down to what can reach the screen (with a margin); false when nothing can.
bool cutDown(TurnedRectangle& r, int screenWidth, int screenHeight) {
    Real a0 = r.a1, a1 = r.a0, b0 = r.b1, b1 = r.b0;
    for (const Real X : {-kCutMargin, screenWidth + kCutMargin}) {
        for (const Real Y : {-kCutMargin, screenHeight + kCutMargin}) {
            const Real a = (X - r.cx) * r.c + (Y - r.cy) * r.s;
            const Real b = -(X - r.cx) * r.s + (Y - r.cy) * r.c;
            a0 = std::min(a0, a);
            a1 = std::max(a1, a);
            b0 = std::min(b0, b);
            b1 = std::max(b1, b);
        }
    }
    r.a0 = std::max(a0, r.a0);
    r.a1 = std::min(a1, r.a1);
    r.b0 = std::max(b0, r.b0);
    r.b1 = std::min(b1, r.b1);
    return r.a0 < r.a1 && r.b0 < r.b1;
}

// Draws the part as one quad with the texture coordinates of that part, so every covered
// screen pixel samples what it would have sampled from the whole rectangle, less the tie nudge.
void drawPart(SDL_Renderer* renderer, SDL_Texture* texture, TurnedRectangle r, Real nudge, Uint8 alpha) {
    const Real nudgeU = nudge / r.w;
    const Real nudgeV = nudge / r.h;
    // SDL refuses texture coordinates below 0. Pixel centres nearer the leading edges than the
    // nudge would sample texel 0 either way; leaving that sliver out keeps the coordinates in
    // range, and at a whole-pixel edge it moves no edge across a pixel centre.
    r.a0 = std::max(r.a0, -r.w / 2 + nudge);
    r.b0 = std::max(r.b0, -r.h / 2 + nudge);
    if (r.a0 >= r.a1 || r.b0 >= r.b1) return;
    SDL_Vertex corners[4];
    const Real local[4][2] = {{r.a0, r.b0}, {r.a1, r.b0}, {r.a1, r.b1}, {r.a0, r.b1}};
    for (int i = 0; i < 4; ++i) {
        const Real a = local[i][0];
        const Real b = local[i][1];
        corners[i].position = {static_cast<float>(r.cx + a * r.c - b * r.s),
                               static_cast<float>(r.cy + a * r.s + b * r.c)};
        corners[i].tex_coord = {static_cast<float>(std::max<Real>(0, (a + r.w / 2) / r.w - nudgeU)),
                                static_cast<float>(std::max<Real>(0, (b + r.h / 2) / r.h - nudgeV))};
        corners[i].color = {255, 255, 255, alpha};
    }
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, corners, 4, triangles, 6);
}

}  // namespace

void SdlDisplay::clearFrame(uint32_t colour) {
    if (life_ == nullptr) return;
    SDL_Renderer* renderer = life_->renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 0xFF);
    SDL_RenderClear(renderer);
}

void SdlDisplay::drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended, int64_t intensity) {
    if (life_ == nullptr || where.width <= 0 || where.height <= 0 || !std::isfinite(where.angle)) return;
    SdlTexture* texture = sdlTextureOf(sprite);
    SDL_Texture* sdlTexture = texture != nullptr ? texture->current(*life_) : nullptr;
    if (sdlTexture == nullptr) return;

    const int screenWidth = outputWidth_;
    const int screenHeight = outputHeight_;
    const auto alpha = blended ? static_cast<Uint8>(intensity) : Uint8{255};
    texture->setBlendMode(blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const bool farOut = reachesFarOut(where, screenWidth, screenHeight);
    if (where.angle != 0 && !farOut) {
        // A turned sprite has no exact ties to nudge, only near ones that float arithmetic
        // decides either way; SDL's own turned copy missed fewer of them than the quad below
        // (21 pixels against 30 at 45 degrees, and one fewer per snow frame).
        texture->setAlphaMod(alpha);
        const SDL_FRect destination{static_cast<float>(where.x), static_cast<float>(where.y),
                                    static_cast<float>(where.width), static_cast<float>(where.height)};
        // SDL turns clockwise on screen for positive degrees, as the placement's radians do.
        const double degrees = static_cast<double>(where.angle) * (180.0 / std::numbers::pi);
        SDL_RenderCopyExF(life_->renderer, sdlTexture, nullptr, &destination, degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    texture->setAlphaMod(255);  // the vertex colour carries the intensity
    TurnedRectangle rectangle = wholeRectangle(where);
    if (farOut && !cutDown(rectangle, screenWidth, screenHeight)) return;
    drawPart(life_->renderer, sdlTexture, rectangle, where.angle == 0 ? kTieNudge : 0, alpha);
}

bool SdlDisplay::uploadSprite(SpriteData& sprite) {
    if (life_ == nullptr) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(life_->renderer, &info) != 0) return false;
    const int64_t maxWidth = info.max_texture_width > 0 ? info.max_texture_width : INT_MAX;
    const int64_t maxHeight = info.max_texture_height > 0 ? info.max_texture_height : INT_MAX;
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > maxWidth || sprite.height > maxHeight ||
        sprite.pixels.size() != static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height)) {
        sprite.texture.reset();
        return false;
    }
    const int width = static_cast<int>(sprite.width);
    const int height = static_cast<int>(sprite.height);

    const SdlTexture* existing = sdlTextureOf(sprite);
    SDL_Texture* target = existing != nullptr && existing->hasSize(width, height) ? existing->current(*life_) : nullptr;
    if (target == nullptr) {
        sprite.texture.reset();
        // ABGR8888 is a packed 32-bit format with red in the low byte: exactly the sprite's
        // pixel values, whatever the byte order.
        target = SDL_CreateTexture(life_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (target == nullptr) return false;
        SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
        sprite.texture = std::make_unique<SdlTexture>(target, life_, width, height);
    }
    if (SDL_UpdateTexture(target, nullptr, sprite.pixels.data(), width * 4) != 0) {
        sprite.texture.reset();
        return false;
    }
    return true;
}

std::vector<uint32_t> SdlDisplay::captureFrame() {
    if (life_ == nullptr) return {};
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(life_->renderer, &width, &height) != 0 || width <= 0 || height <= 0) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_RenderReadPixels(life_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0)
        return {};
    for (auto& pixel : pixels) pixel |= 0xFF000000u;
    return pixels;
}

}  // namespace media::sdl
