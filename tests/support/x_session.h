// A test's own Xlib connection to the server the platform draws on: finds the platform's window
// and plays the window system's part (close requests, focus moves, key presses).
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace tests::support {

struct WindowFacts {
    Window id = 0;
    int x = 0;  // relative to the root window
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The first window in the tree titled `title`, with its place and map state.
    std::optional<WindowFacts> findWindow(const std::string& title);
    // Sends WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager does for a close request.
    void requestClose(Window window);
    // Makes and maps a small window of the test's own; waits until it can take the focus.
    Window makeOtherWindow();
    // Gives the keyboard focus to `window`.
    void focus(Window window);
    // The names of the states in the window's _NET_WM_STATE, as a window manager reads them.
    std::vector<std::string> netWmState(Window window);

private:
    Display* display_ = nullptr;
    Window other_ = 0;
};

// Runs xdotool with the arguments; true when it exits 0.
bool xdotool(const std::string& arguments);

// Replaces the X server's resources with `resources` (lines such as "Xft.dpi: 120"; empty
// removes them all), as a desktop does through xrdb. True when xrdb exits 0.
bool setXResources(const std::string& resources);

}  // namespace tests::support
