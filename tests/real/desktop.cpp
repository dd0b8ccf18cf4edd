#include "tests/real/desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace tests::real {
namespace {

// Where a mask's lowest set bit is, to move a channel of a visual's pixel down to bit 0.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

Desktop::Desktop() : display_(XOpenDisplay(nullptr)) {
    // Toolkits set the decoration hint only when its atom already exists on the server, which
    // on a bare server without a window manager it does not; making it lets the hint be seen.
    if (display_ != nullptr) XInternAtom(display_, "_MOTIF_WM_HINTS", False);
}

Desktop::~Desktop() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

Screenshot Desktop::grab() {
    Screenshot shot;
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, root, &attributes);
    XImage* image = XGetImage(display_, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return shot;
    shot.width = image->width;
    shot.height = image->height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const uint32_t red = (pixel & image->red_mask) >> redShift;
            const uint32_t green = (pixel & image->green_mask) >> greenShift;
            const uint32_t blue = (pixel & image->blue_mask) >> blueShift;
            shot.pixels[static_cast<size_t>(y) * shot.width + x] = red | green << 8 | blue << 16;
        }
    }
    XDestroyImage(image);
    return shot;
}

int Desktop::borderWidth(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return attributes.border_width;
}

std::optional<bool> Desktop::wantsDecorations(Window window) {
    // The hint is five longs: flags, functions, decorations, input mode, status; bit 1 of the
    // flags says the decorations field is meant.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom hints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    std::optional<bool> wanted;
    if (XGetWindowProperty(display_, window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        const long* fields = reinterpret_cast<const long*>(data);
        if (format == 32 && count >= 3 && (fields[0] & 2) != 0) wanted = fields[2] != 0;
        XFree(data);
    }
    return wanted;
}

std::string Desktop::netWmName(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    std::string text;
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == utf8 && format == 8) text.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return text;
}

void Desktop::watchTopLevelWindows() {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

std::vector<Window> Desktop::windowsSeen() {
    XSync(display_, False);
    std::vector<Window> seen;
    XEvent event{};
    while (XCheckMaskEvent(display_, SubstructureNotifyMask, &event)) {
        if (event.type == CreateNotify) seen.push_back(event.xcreatewindow.window);
        if (event.type == MapNotify) seen.push_back(event.xmap.window);
    }
    return seen;
}

bool holdEscape() { return std::system("xdotool keydown Escape && sleep 0.3 && xdotool keyup Escape") == 0; }

}  // namespace tests::real
