// The desktop settings on SDL: the displays SDL lists, and the font resolution and smoothing that
// the X resources publish.
#include "media/platform/sdl/desktop.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "media/platform/sdl/modes.h"

namespace media::sdl {
namespace {

constexpr int64_t kDefaultDpi = 96;

// The X server's resource database (what xrdb merged into RESOURCE_MANAGER) as it is now.
class XResources {
public:
    XResources() {
        // A connection of our own reads the resources as they are now; the string on SDL's
        // connection was taken when SDL connected and misses a later xrdb.
        ::Display* display = XOpenDisplay(nullptr);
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

std::vector<DesktopMode> SdlDesktop::modes() {
    if (!video_.up) return {};
    std::vector<DesktopMode> modes = desktopModes();
    // An X11 desktop states its scale by its font resolution, for every screen alike.
    if (!videoDriverIs("wayland")) {
        const double scale = double(fontDpi()) / double(kDefaultDpi);
        for (DesktopMode& mode : modes) mode.scale = scale;
    }
    return modes;
}

int64_t SdlDesktop::fontDpi() {
    // Wayland publishes no font resolution: text is sized for the output's scale, in the real
    // pixels the show draws in there. XWayland's Xft.dpi is not read: it is meant for X
    // clients, which the compositor may or may not scale.
    if (video_.up && videoDriverIs("wayland")) return kDefaultDpi * outputScale(0);
    return fontDpiFrom(XResources());
}

text::Smoothing SdlDesktop::fontSmoothing() { return fontSmoothingFrom(XResources()); }

}  // namespace media::sdl
