// A test's own Xlib connection to the server the program or the platform draws on: finds its
// window and reads what it set there, takes screenshots of the root window, sees windows coming
// and going, and plays the window system's part (close requests, focus moves, key presses).
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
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

// The root window's pixels, red in bits 0-7, green 8-15, blue 16-23, rows top first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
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
    // The window's _NET_WM_NAME (UTF-8), empty when it has none.
    std::string netWmName(Window window);
    // The window's WM_CLASS: its instance name, then its class name; empty when it has none.
    std::vector<std::string> wmClass(Window window);
    // The window's X border width.
    int borderWidth(Window window);
    // Makes the _MOTIF_WM_HINTS atom exist. Toolkits set the decoration hint only when its atom
    // already exists on the server, which on a bare server without a window manager it does not:
    // made first, the hint of a window made afterwards can be seen.
    void makeDecorationHintAtom();
    // Whether the window's decoration hint (_MOTIF_WM_HINTS) asks for decorations; nothing
    // when it sets no such hint.
    std::optional<bool> wantsDecorations(Window window);
    Screenshot grab();
    // From now on, windows created or mapped as children of the root are recorded.
    void watchTopLevelWindows();
    // Every top-level window created or mapped since watching began, once per event (this
    // session's own among them).
    std::vector<Window> windowsSeen();

private:
    Display* display_ = nullptr;
    Window other_ = 0;
};

// Runs xdotool with the arguments; true when it exits 0.
bool xdotool(const std::string& arguments);

// Holds Escape down for 0.3 s, long enough for a once-per-frame keyboard snapshot to see it.
bool holdEscape();

// Replaces the X server's resources with `resources` (lines such as "Xft.dpi: 120"; empty
// removes them all), as a desktop does through xrdb. True when xrdb exits 0.
bool setXResources(const std::string& resources);

}  // namespace tests::support
