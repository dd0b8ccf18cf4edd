#include "tests/support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tests::support {
namespace {

// Where a mask's lowest set bit is, to move a channel of a visual's pixel down to bit 0.
int shiftOf(unsigned long mask) {
    int shift = 0;
    // A mask of 0xFF00 gives 8. The test for zero matters: a mask without a set bit would be
    // shifted forever, and gives 0 instead.
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A window's property as the server hands it over: its type, its format (8, 16 or 32 bits an
// item, 32-bit items as longs) and its items; no items when the window has no such property.
class Property {
public:
    // Reads up to `longs` 32-bit units of property `name` of `window`, when it is of `type`
    // (AnyPropertyType: of any).
    Property(Display* display, Window window, const char* name, long longs, Atom type) {
        unsigned long after = 0;
        // The False before the type keeps the property on the window. When the type differs from
        // the one asked for, Xlib still reports the real type and format but no items, so callers
        // compare type() before reading. What lies beyond `longs` units stays unread.
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, longs, False, type, &type_,
                               &format_, &count_, &after, &data_) != Success)
            data_ = nullptr;
        if (data_ == nullptr) count_ = 0;
    }
    ~Property() {
        if (data_ != nullptr) XFree(data_);
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    Atom type() const { return type_; }
    int format() const { return format_; }
    unsigned long count() const { return count_; }
    template <typename Item>
    const Item* items() const {
        // Nothing checks Item against format(): it must be a byte type for 8 and a long-sized one,
        // such as Atom, for 32.
        return reinterpret_cast<const Item*>(data_);
    }

private:
    Atom type_ = 0;
    int format_ = 0;
    unsigned long count_ = 0;
    unsigned char* data_ = nullptr;
};

// Windows of other clients can go at any time, while the tree is walked too: a request on one that
// is gone fails (and its reply reads as nothing found) instead of ending the test through Xlib's
// own handler, which other errors still go to.
XErrorHandler xlibHandler = nullptr;
int ignoreGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return xlibHandler(display, error);
}

}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
    if (xlibHandler == nullptr) xlibHandler = XSetErrorHandler(ignoreGoneWindows);
}

XSession::~XSession() {
    if (display_ == nullptr) return;
    if (other_ != 0) XDestroyWindow(display_, other_);
    XCloseDisplay(display_);
}

std::optional<WindowFacts> XSession::findWindow(const std::string& title) {
    if (display_ == nullptr) return std::nullopt;
    std::optional<WindowFacts> found;
    std::function<void(Window)> visit = [&](Window window) {
        if (found) return;
        // WM_NAME as Latin-1 (STRING) or UTF-8 (UTF8_STRING, as SDL's message box sets it): the
        // same bytes for an ASCII title.
        XTextProperty name{};
        if (XGetWMName(display_, window, &name) != 0 && name.value != nullptr) {
            const bool match = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
            if (match) {
                XWindowAttributes attributes{};
                XGetWindowAttributes(display_, window, &attributes);
                Window child = 0;
                WindowFacts facts{
                    window, 0, 0, attributes.width, attributes.height, attributes.map_state == IsViewable};
                XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &facts.x, &facts.y, &child);
                found = facts;
                return;
            }
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return;
        for (unsigned i = 0; i < count; ++i) visit(children[i]);
        if (children != nullptr) XFree(children);
    };
    visit(DefaultRootWindow(display_));
    return found;
}

void XSession::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it has selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

Window XSession::makeOtherWindow() {
    if (other_ != 0) return other_;
    const int screen = DefaultScreen(display_);
    other_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 64, 64, 0, BlackPixel(display_, screen),
                                 WhitePixel(display_, screen));
    // Selected before mapping; otherwise the MapNotify could pass unreported and the loop below
    // would wait forever.
    XSelectInput(display_, other_, StructureNotifyMask);
    XMapRaised(display_, other_);
    XEvent event{};
    do XWindowEvent(display_, other_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    return other_;
}

void XSession::focus(Window window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
}

std::vector<std::string> XSession::netWmState(Window window) {
    std::vector<std::string> names;
    const Property state(display_, window, "_NET_WM_STATE", 64, XA_ATOM);
    for (unsigned long i = 0; state.type() == XA_ATOM && state.format() == 32 && i < state.count(); ++i) {
        char* name = XGetAtomName(display_, state.items<Atom>()[i]);
        if (name != nullptr) names.emplace_back(name);
        XFree(name);
    }
    return names;
}

void XSession::makeDecorationHintAtom() { XInternAtom(display_, "_MOTIF_WM_HINTS", False); }

Screenshot XSession::grab() {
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
            // With a red mask of 0xFF0000, green 0xFF00 and blue 0xFF, pixel 0x112233 splits into
            // 0x11, 0x22 and 0x33 and is stored as 0x332211. Values are moved, not scaled, so the
            // layout holds for channels of 8 bits.
            const uint32_t red = (pixel & image->red_mask) >> redShift;
            const uint32_t green = (pixel & image->green_mask) >> greenShift;
            const uint32_t blue = (pixel & image->blue_mask) >> blueShift;
            shot.pixels[static_cast<size_t>(y) * shot.width + x] = red | green << 8 | blue << 16;
        }
    }
    XDestroyImage(image);
    return shot;
}

int XSession::borderWidth(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return attributes.border_width;
}

std::optional<bool> XSession::wantsDecorations(Window window) {
    // The hint is five longs: flags, functions, decorations, input mode, status; bit 1 of the
    // flags says the decorations field is meant.
    const Property hints(display_, window, "_MOTIF_WM_HINTS", 5, AnyPropertyType);
    const long* fields = hints.items<long>();
    // The count is tested before fields is read, as the pointer is null without the hint. Flags 2
    // with decorations 0 gives false; flags 1 gives nothing, whatever the decorations field says.
    if (hints.format() == 32 && hints.count() >= 3 && (fields[0] & 2) != 0) return fields[2] != 0;
    return std::nullopt;
}

std::string XSession::netWmName(Window window) {
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Property name(display_, window, "_NET_WM_NAME", 1024, utf8);
    if (name.type() != utf8 || name.format() != 8) return {};
    return std::string(name.items<char>(), name.count());
}

std::vector<std::string> XSession::wmClass(Window window) {
    const Property names(display_, window, "WM_CLASS", 1024, XA_STRING);
    std::vector<std::string> parts;
    if (names.format() != 8) return parts;
    // Each name ends in a NUL byte.
    const std::string all(names.items<char>(), names.count());
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find('\0', start);
        parts.push_back(all.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

void XSession::watchTopLevelWindows() {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Once this returns the selection is in force, so windows made afterwards are reported.
    XSync(display_, False);
}

std::vector<Window> XSession::windowsSeen() {
    // Brings the events the server has already sent into the queue, since the check below never
    // waits.
    XSync(display_, False);
    std::vector<Window> seen;
    XEvent event{};
    // A window created and then mapped appears twice. Events taken here are gone, so the next call
    // gives only newer ones.
    while (XCheckMaskEvent(display_, SubstructureNotifyMask, &event)) {
        if (event.type == CreateNotify) seen.push_back(event.xcreatewindow.window);
        if (event.type == MapNotify) seen.push_back(event.xmap.window);
    }
    return seen;
}

bool xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool holdEscape() { return std::system("xdotool keydown Escape && sleep 0.3 && xdotool keyup Escape") == 0; }

bool setXResources(const std::string& resources) {
    if (resources.empty()) return std::system("xrdb -remove >/dev/null 2>&1") == 0;
    // -nocpp: the lines go in as written, without the C preprocessor's reading.
    std::FILE* xrdb = popen("xrdb -nocpp -load", "w");
    if (xrdb == nullptr) return false;
    const bool written = std::fwrite(resources.data(), 1, resources.size(), xrdb) == resources.size();
    // pclose stands first so that the pipe is closed and xrdb waited for even after a short write.
    return pclose(xrdb) == 0 && written;
}

}  // namespace tests::support
