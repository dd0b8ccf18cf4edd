#include "media/platform/sdl/platform.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "media/platform/sdl/clock.h"
#include "media/platform/sdl/display.h"
#include "media/platform/sdl/keyboard.h"
#include "media/platform/sdl/sound.h"

namespace media {
namespace sdl {
namespace {

constexpr int64_t kDefaultDpi = 96;

// The Xft.dpi value in an X resource database string, rounded to a whole number; 96 when the
// string is null, holds no Xft.dpi, or holds one that is not a number from 1 to 10000.
int64_t fontDpiFromResources(const char* resources) {
    if (resources == nullptr) return kDefaultDpi;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return kDefaultDpi;
    char* type = nullptr;
    XrmValue value{};
    int64_t dpi = kDefaultDpi;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        const std::string text(value.addr, value.size > 0 ? value.size - 1 : 0);
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && std::isfinite(parsed) && parsed >= 1.0 && parsed <= 10000.0)
            dpi = static_cast<int64_t>(std::nearbyint(parsed));
    }
    XrmDestroyDatabase(database);
    return dpi;
}

// The Xft.dpi resource of the X server named by DISPLAY, as it is now; 96 when no server
// answers or the resource is not set. Never the monitor's physical resolution.
int64_t readFontDpi() {
    // A connection of our own reads the resources as they are now; the string on SDL's
    // connection was taken when SDL connected and misses a later xrdb.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return kDefaultDpi;
    const int64_t dpi = fontDpiFromResources(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

}  // namespace
}  // namespace sdl

namespace {

class SdlPlatformImpl final : public SdlPlatform {
public:
    ~SdlPlatformImpl() override { stop(); }

    void start() override {
        if (started_) return;
        // SDL would turn SIGINT and SIGTERM into quit events, which the show ignores: leave
        // them to kill the process as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!started_) notStarted_ = std::string("SDL's video did not start: ") + SDL_GetError();
    }
    std::vector<DesktopMode> desktopModes() override { return started_ ? sdl::desktopModes() : std::vector<DesktopMode>{}; }
    int64_t fontDpi() override { return sdl::readFontDpi(); }
    void stop() override {
        sound_.close();
        display_.close();
        keyboardStarted_ = false;
        if (started_) SDL_Quit();
        started_ = false;
    }

    std::string lastFailure() override { return failure_; }

    bool openSound() override { return sound_.open(failure_); }
    void closeSound() override { sound_.close(); }
    void startRing(const uint8_t* ring, size_t bytes) override { sound_.startRing(ring, bytes); }
    void stopRing() override { sound_.stopRing(); }
    size_t ringPosition() override { return sound_.position(); }

    bool startSpriteEngine() override {
        if (!started_) return fail(notStarted_);
        // Without a display server SDL falls back to a video driver that shows nothing.
        if (const std::string_view driver = SDL_GetCurrentVideoDriver(); driver == "offscreen" || driver == "dummy")
            return fail("no display: SDL found none to show on and fell back to its " + std::string(driver) +
                        " video driver");
        if (!sdl::acceleratedDriverExists()) return fail("SDL has no accelerated render driver");
        if (!sdl::primaryHasSpriteDepth()) return fail("the primary display has no mode of 16 or 32 bits a pixel");
        return true;
    }
    bool openDisplay(int64_t width, int64_t height, int64_t depth, const std::string& titleUtf8,
                     bool waitForVerticalBlank) override {
        if (!started_) return fail(notStarted_);
        return display_.open(width, height, depth, titleUtf8, waitForVerticalBlank, failure_);
    }
    void closeDisplay() override { display_.close(); }
    std::vector<WindowEvent> pumpEvents() override { return display_.pumpEvents(); }
    DeviceCondition deviceCondition() override { return display_.condition(); }
    bool restoreDevice() override { return display_.restore(); }
    bool present() override { return display_.present(); }
    void discardFrame() override { display_.discardFrame(); }
    void clearFrame(uint32_t colour) override { display_.clearFrame(colour); }
    void drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended, int64_t intensity) override {
        display_.drawSprite(sprite, where, blended, intensity);
    }
    bool uploadSprite(SpriteData& sprite) override { return display_.uploadSprite(sprite); }
    std::vector<uint32_t> captureFrame() override { return display_.captureFrame(); }

    bool startKeyboard() override {
        keyboardStarted_ = started_ && sdl::keyboardAvailable();
        if (!keyboardStarted_) fail(started_ ? "SDL keeps no keyboard state" : notStarted_);
        return keyboardStarted_;
    }
    void stopKeyboard() override { keyboardStarted_ = false; }
    bool readKeyboard(uint8_t keys[256]) override {
        return keyboardStarted_ && sdl::readKeyboard(display_.window(), keys);
    }

    int64_t nowNanoseconds() override { return sdl::nowNanoseconds(); }
    void sleepMilliseconds(int64_t milliseconds) override { sdl::sleepMilliseconds(milliseconds); }
    std::unique_ptr<PlatformThread> startThread(std::function<void()> body) override {
        return sdl::startThread(std::move(body));
    }

private:
    bool fail(const std::string& why) {
        failure_ = why;
        return false;
    }

    bool started_ = false;
    std::string notStarted_;  // SDL's message when start() failed
    std::string failure_;
    bool keyboardStarted_ = false;
    sdl::SdlSound sound_;
    sdl::SdlDisplay display_;
};

}  // namespace

std::unique_ptr<SdlPlatform> MakeSdlPlatform() { return std::make_unique<SdlPlatformImpl>(); }

}  // namespace media
