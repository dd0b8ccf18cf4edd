// What the real program's tests see of the X desktop besides the window itself: screenshots of
// the root window, the window's EWMH title, windows coming and going, and the Escape key.
#pragma once

// GoogleTest (through image_compare.h) goes before Xlib, whose macros (None, Bool) break its headers.
#include "tests/support/image_compare.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tests::real {

// The root window's pixels, red in bits 0-7, green 8-15, blue 16-23, rows top first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    support::ImageView view() const { return {pixels, width, height}; }
};

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool connected() const { return display_ != nullptr; }
    Screenshot grab();
    // The window's X border width.
    int borderWidth(Window window);
    // Whether the window's decoration hint (_MOTIF_WM_HINTS) asks for decorations; nothing
    // when it sets no such hint.
    std::optional<bool> wantsDecorations(Window window);
    // The window's _NET_WM_NAME (UTF-8), empty when it has none.
    std::string netWmName(Window window);
    // From now on, windows created or mapped as children of the root are recorded.
    void watchTopLevelWindows();
    // Every top-level window created or mapped since watching began, once per event.
    std::vector<Window> windowsSeen();

private:
    Display* display_ = nullptr;
};

// Holds Escape down for 0.3 s, long enough for a once-per-frame keyboard snapshot to see it.
bool holdEscape();

}  // namespace tests::real
