#include "tests/support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tests::support {

XSession::XSession() : display_(XOpenDisplay(nullptr)) {}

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
        char* name = nullptr;
        if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
            const bool match = title == name;
            XFree(name);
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
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

Window XSession::makeOtherWindow() {
    if (other_ != 0) return other_;
    const int screen = DefaultScreen(display_);
    other_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 64, 64, 0, BlackPixel(display_, screen),
                                 WhitePixel(display_, screen));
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
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success)
        return names;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; type == XA_ATOM && format == 32 && i < count; ++i) {
        char* name = XGetAtomName(display_, atoms[i]);
        if (name != nullptr) names.emplace_back(name);
        XFree(name);
    }
    if (data != nullptr) XFree(data);
    return names;
}

bool xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool setXResources(const std::string& resources) {
    if (resources.empty()) return std::system("xrdb -remove >/dev/null 2>&1") == 0;
    // -nocpp: the lines go in as written, without the C preprocessor's reading.
    std::FILE* xrdb = popen("xrdb -nocpp -load", "w");
    if (xrdb == nullptr) return false;
    const bool written = std::fwrite(resources.data(), 1, resources.size(), xrdb) == resources.size();
    return pclose(xrdb) == 0 && written;
}

}  // namespace tests::support
