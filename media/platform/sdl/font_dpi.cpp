#include "media/platform/sdl/font_dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace media::sdl {

namespace {
constexpr int64_t kDefaultDpi = 96;
}  // namespace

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

int64_t readFontDpi() {
    // A connection of our own reads the resources as they are now; the string on SDL's
    // connection was taken when SDL connected and misses a later xrdb.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return kDefaultDpi;
    const int64_t dpi = fontDpiFromResources(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

}  // namespace media::sdl
