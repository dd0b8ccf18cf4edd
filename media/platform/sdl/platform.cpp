#include "media/platform/sdl/platform.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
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

// The X server's resource database (what xrdb merged into RESOURCE_MANAGER) as it is now.
class XResources {
public:
    XResources() {
        // A connection of our own reads the resources as they are now; the string on SDL's
        // connection was taken when SDL connected and misses a later xrdb.
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        if (const char* resources = XResourceManagerString(display)) {
            XrmInitialize();
            database_ = XrmGetStringDatabase(resources);
        }
        XCloseDisplay(display);
    }
    ~XResources() {
        if (database_ != nullptr) XrmDestroyDatabase(database_);
    }
    XResources(const XResources&) = delete;
    XResources& operator=(const XResources&) = delete;

    // The value of resource `name` (of class `className`), nullopt when it is not set or no X
    // server answered.
    std::optional<std::string> value(const char* name, const char* className) const {
        char* type = nullptr;
        XrmValue value{};
        if (database_ == nullptr || !XrmGetResource(database_, name, className, &type, &value) || value.addr == nullptr)
            return std::nullopt;
        return std::string(value.addr, value.size > 0 ? value.size - 1 : 0);
    }

private:
    XrmDatabase database_ = nullptr;
};

// Xft.dpi rounded to a whole number; 96 when it is not set or not a number from 1 to 10000.
int64_t fontDpiFrom(const XResources& resources) {
    const auto text = resources.value("Xft.dpi", "Xft.Dpi");
    if (!text) return kDefaultDpi;
    char* end = nullptr;
    const double parsed = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || !std::isfinite(parsed) || parsed < 1.0 || parsed > 10000.0) return kDefaultDpi;
    return static_cast<int64_t>(std::nearbyint(parsed));
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A yes-or-no resource, read as X11 text programs read theirs: true, yes, on or 1 (by the first
// letters, any case) against false, no, off or 0; anything else counts as not set.
std::optional<bool> flagFrom(const XResources& resources, const char* name, const char* className) {
    const auto text = resources.value(name, className);
    if (!text || text->empty()) return std::nullopt;
    const std::string word = lowerCase(*text);
    if (word[0] == 't' || word[0] == 'y' || word[0] == '1') return true;
    if (word[0] == 'f' || word[0] == 'n' || word[0] == '0') return false;
    if (word.starts_with("on")) return true;
    if (word.starts_with("of")) return false;
    return std::nullopt;
}

// A resource naming one of several settings, by fontconfig's constant name or its number (as
// X11 text programs accept both); nullopt when it is not set, unknown, or names "unknown".
template <class Setting>
struct NamedSetting {
    const char* name;
    int number;
    std::optional<Setting> setting;
};
template <class Setting, size_t N>
std::optional<Setting> settingFrom(const XResources& resources, const char* name, const char* className,
                                   const NamedSetting<Setting> (&table)[N]) {
    const auto text = resources.value(name, className);
    if (!text) return std::nullopt;
    const std::string word = lowerCase(*text);
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 0);
    const bool numeric = !word.empty() && *end == '\0';
    for (const auto& entry : table)
        if (word == entry.name || (numeric && number == entry.number)) return entry.setting;
    return std::nullopt;
}

constexpr NamedSetting<text::SubpixelOrder> kSubpixelOrders[] = {
    {"unknown", 0, std::nullopt},
    {"rgb", 1, text::SubpixelOrder::Rgb},
    {"bgr", 2, text::SubpixelOrder::Bgr},
    {"vrgb", 3, text::SubpixelOrder::VerticalRgb},
    {"vbgr", 4, text::SubpixelOrder::VerticalBgr},
    {"none", 5, text::SubpixelOrder::Grey},
};
constexpr NamedSetting<text::HintStyle> kHintStyles[] = {
    {"hintnone", 0, text::HintStyle::Unhinted},
    {"hintslight", 1, text::HintStyle::Slight},
    {"hintmedium", 2, text::HintStyle::Medium},
    {"hintfull", 3, text::HintStyle::Full},
};
constexpr NamedSetting<text::LcdFilter> kLcdFilters[] = {
    {"lcdnone", 0, text::LcdFilter::Off},
    {"lcddefault", 1, text::LcdFilter::Default},
    {"lcdlight", 2, text::LcdFilter::Light},
    {"lcdlegacy", 3, text::LcdFilter::Legacy},
};

// The Xft resources that desktops publish for X11 programs that draw text.
text::Smoothing fontSmoothingFrom(const XResources& resources) {
    text::Smoothing smoothing;
    smoothing.antialias = flagFrom(resources, "Xft.antialias", "Xft.Antialias");
    smoothing.subpixels = settingFrom(resources, "Xft.rgba", "Xft.Rgba", kSubpixelOrders);
    smoothing.hinting = flagFrom(resources, "Xft.hinting", "Xft.Hinting");
    smoothing.hintStyle = settingFrom(resources, "Xft.hintstyle", "Xft.HintStyle", kHintStyles);
    smoothing.lcdFilter = settingFrom(resources, "Xft.lcdfilter", "Xft.LcdFilter", kLcdFilters);
    return smoothing;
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
            started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        }
        if (!started_) {
            notStarted_ = std::string("SDL's video did not start: ") + SDL_GetError();
            return;
        }
        // Set after SDL's video is up, so that it is the one Xlib calls.
        previousIoErrorHandler_ = XSetIOErrorHandler(&displayServerGone);
        live_ = this;
    }
    std::vector<DesktopMode> desktopModes() override {
        if (!started_) return {};
        std::vector<DesktopMode> modes = sdl::desktopModes();
        // An X11 desktop states its scale by its font resolution, for every screen alike.
        if (!sdl::videoDriverIs("wayland")) {
            const double scale = double(fontDpi()) / double(sdl::kDefaultDpi);
            for (DesktopMode& mode : modes) mode.scale = scale;
        }
        return modes;
    }
    int64_t fontDpi() override {
        // Wayland publishes no font resolution: text is sized for the output's scale, in the real
        // pixels the show draws in there. XWayland's Xft.dpi is not read: it is meant for X
        // clients, which the compositor may or may not scale.
        if (started_ && sdl::videoDriverIs("wayland")) return sdl::kDefaultDpi * sdl::outputScale(0);
        return sdl::fontDpiFrom(sdl::XResources());
    }
    text::Smoothing fontSmoothing() override { return sdl::fontSmoothingFrom(sdl::XResources()); }
    void stop() override {
        sound_.close();
        display_.close();
        keyboardStarted_ = false;
        if (started_) {
            SDL_Quit();
            XSetIOErrorHandler(previousIoErrorHandler_);
            live_ = nullptr;
        }
        started_ = false;
    }

    std::string lastFailure() override { return failure_; }

    bool openSound() override { return sound_.open(failure_); }
    void closeSound() override { sound_.close(); }
    void startRing(const SoundRing& ring) override { sound_.startRing(ring); }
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
    void drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended,
                    int64_t intensity) override {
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
    // Xlib calls this when the connection to the display server breaks (the server killed or
    // gone), on the thread whose call found it broken, and exits the process with status 1 if it
    // returns: the static destructors would then run while the music plays. Nothing can be drawn
    // or closed on the display any more, so the sound device is given back and the process ends
    // at once, with the status the program always has.
    [[noreturn]] static int displayServerGone(Display*) {
        if (live_ != nullptr) live_->sound_.close();
        std::_Exit(0);
    }

    bool fail(const std::string& why) {
        failure_ = why;
        return false;
    }

    static inline SdlPlatformImpl* live_ = nullptr;  // the started platform
    XIOErrorHandler previousIoErrorHandler_ = nullptr;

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
