// The display on a real X server: modes, font resolution, the window, its messages and focus,
// the keyboard, presents and render resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/sdl_fixture.h"
#include "tests/support/x_session.h"

namespace tests::sdl {
namespace {

using media::WindowEvent;
using support::SdlPlatformTest;
using support::waitFor;
using support::xdotool;
using support::XSession;

using SdlDisplay = SdlPlatformTest;

TEST_F(SdlDisplay, ReportsTheDesktopModeAndASpriteEngine) {
    const auto modes = platform_->desktop().modes();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, 1280);
    EXPECT_EQ(modes[0].height, 720);
    EXPECT_EQ(modes[0].depth, 32);  // Xvfb depth 24 stores 4 bytes per pixel
    EXPECT_TRUE(platform_->display().startSpriteEngine());
}

TEST_F(SdlDisplay, FontDpiAndTheDesktopsScaleFollowXftDpi) {
    struct Case {
        const char* resources;
        int64_t dpi;
    };
    const Case cases[] = {
        {"", 96},
        {"Xft.dpi: 120", 120},
        {"Xft.dpi: 143.6", 144},
        {"Xft.dpi: 0", 96},        // out of range
        {"Xft.dpi: wide", 96},     // not a number
        {"Xft.antialias: 1", 96},  // other resources only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        ASSERT_TRUE(support::setXResources(c.resources));
        EXPECT_EQ(platform_->desktop().fontDpi(), c.dpi);
        EXPECT_EQ(platform_->desktop().modes().at(0).scale, double(c.dpi) / 96.0);
        EXPECT_EQ(platform_->desktop().modes().at(0).width, 1280);  // X11 pixels are the real ones
    }
    ASSERT_TRUE(support::setXResources(""));
}

TEST_F(SdlDisplay, FontSmoothingFollowsTheXftResources) {
    using media::text::HintStyle;
    using media::text::LcdFilter;
    using media::text::Smoothing;
    using media::text::SubpixelOrder;
    struct Case {
        const char* resources;
        Smoothing smoothing;
    };
    const Case cases[] = {
        {"", {}},
        {"Xft.antialias: 0", {.antialias = false}},
        {"Xft.antialias: True", {.antialias = true}},
        {"Xft.antialias: off\nXft.hinting: yes", {.antialias = false, .hinting = true}},
        {"Xft.antialias: on\nXft.hinting: No", {.antialias = true, .hinting = false}},
        {"Xft.antialias: maybe", {}},
        {"Xft.rgba: rgb", {.subpixels = SubpixelOrder::Rgb}},
        {"Xft.rgba: BGR", {.subpixels = SubpixelOrder::Bgr}},
        {"Xft.rgba: vrgb", {.subpixels = SubpixelOrder::VerticalRgb}},
        {"Xft.rgba: 4", {.subpixels = SubpixelOrder::VerticalBgr}},
        {"Xft.rgba: none", {.subpixels = SubpixelOrder::Grey}},
        {"Xft.rgba: unknown", {}},
        {"Xft.rgba: 9", {}},
        {"Xft.hintstyle: hintnone", {.hintStyle = HintStyle::Unhinted}},
        {"Xft.hintstyle: hintslight", {.hintStyle = HintStyle::Slight}},
        {"Xft.hintstyle: 2", {.hintStyle = HintStyle::Medium}},
        {"Xft.hintstyle: hintfull", {.hintStyle = HintStyle::Full}},
        {"Xft.hintstyle: hint", {}},
        {"Xft.lcdfilter: lcdnone", {.lcdFilter = LcdFilter::Off}},
        {"Xft.lcdfilter: lcddefault", {.lcdFilter = LcdFilter::Default}},
        {"Xft.lcdfilter: lcdlight", {.lcdFilter = LcdFilter::Light}},
        {"Xft.lcdfilter: 3", {.lcdFilter = LcdFilter::Legacy}},
        // As a desktop's settings manager writes them all at once.
        {"Xft.dpi: 96\nXft.antialias: 1\nXft.hinting: 1\nXft.hintstyle: hintslight\nXft.rgba: rgb\n"
         "Xft.lcdfilter: lcddefault",
         {.antialias = true,
          .subpixels = SubpixelOrder::Rgb,
          .hinting = true,
          .hintStyle = HintStyle::Slight,
          .lcdFilter = LcdFilter::Default}},
        // A wildcard binding matches as well as the full name.
        {"*antialias: false", {.antialias = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        ASSERT_TRUE(support::setXResources(c.resources));
        EXPECT_TRUE(platform_->desktop().fontSmoothing() == c.smoothing);
    }
    ASSERT_TRUE(support::setXResources(""));
}

TEST_F(SdlDisplay, OpensAMappedFullScreenWindow) {
    ASSERT_TRUE(openDesktop());
    // A separate connection to the X server sees the window as another program would,
    // independently of what the platform believes it has opened.
    XSession x;
    ASSERT_TRUE(x.connected());
    const auto window = x.findWindow("Merry Xmas");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(window->viewable);
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, 1280);
    EXPECT_EQ(window->height, 720);
    // The frame comes back with one 32-bit value for each screen pixel.
    EXPECT_EQ(platform_->captureFrame().size(), 1280u * 720u);
    // Marked full screen, as a window manager reads it when the window is mapped.
    const std::vector<std::string> state = x.netWmState(window->id);
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN"), state.end());
}

TEST_F(SdlDisplay, RefusedOpensLeaveNothingOpen) {
    struct Case {
        const char* name;
        int64_t width, height, depth;
    };
    const Case cases[] = {
        {"depth-24", 1280, 720, 24},
        {"depth-8", 1280, 720, 8},
        {"depth-16-on-a-32-bit-desktop", 1280, 720, 16},
        {"size-without-a-mode", 640, 480, 32},
        {"empty", 0, 0, 32},
        {"beyond-int", int64_t{1} << 40, 720, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(platform_->display().open(c.width, c.height, c.depth, "Merry Xmas", true));
        EXPECT_TRUE(platform_->captureFrame().empty());
        EXPECT_FALSE(XSession().findWindow("Merry Xmas").has_value());
    }
    EXPECT_TRUE(openDesktop());
}

TEST_F(SdlDisplay, CloseRequestArrivesAndTheWindowStays) {
    ASSERT_TRUE(openDesktop());
    XSession x;
    const auto window = x.findWindow("Merry Xmas");
    ASSERT_TRUE(window.has_value());
    x.requestClose(window->id);
    EXPECT_TRUE(pumpUntil(WindowEvent::CloseRequested));
    platform_->display().pumpEvents();
    const auto after = x.findWindow("Merry Xmas");
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->viewable);
    EXPECT_TRUE(platform_->display().present());
}

TEST_F(SdlDisplay, FocusDecidesActivationAndKeyboardReads) {
    ASSERT_TRUE(platform_->keyboard().start());
    ASSERT_TRUE(openDesktop());
    uint8_t keys[256];
    EXPECT_TRUE(waitFor([&] { return platform_->keyboard().read(keys); }));  // focused when mapped

    XSession x;
    const auto ours = x.findWindow("Merry Xmas");
    ASSERT_TRUE(ours.has_value());
    x.focus(x.makeOtherWindow());
    EXPECT_TRUE(pumpUntil(WindowEvent::Deactivated));
    EXPECT_FALSE(platform_->keyboard().read(keys));

    x.focus(ours->id);
    EXPECT_TRUE(pumpUntil(WindowEvent::Activated));
    EXPECT_TRUE(platform_->keyboard().read(keys));
}

TEST_F(SdlDisplay, HeldEscapeReadsAsKeyOneDown) {
    ASSERT_TRUE(platform_->keyboard().start());
    ASSERT_TRUE(openDesktop());
    uint8_t keys[256];
    ASSERT_TRUE(waitFor([&] { return platform_->keyboard().read(keys); }));
    EXPECT_EQ(keys[1], 0);

    ASSERT_TRUE(xdotool("keydown Escape"));
    const bool seenDown = waitFor([&] { return platform_->keyboard().read(keys) && keys[1] == 0x80; });
    ASSERT_TRUE(xdotool("keyup Escape"));
    EXPECT_TRUE(seenDown);
    EXPECT_TRUE(waitFor([&] { return platform_->keyboard().read(keys) && keys[1] == 0; }));
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], 0) << "code " << code;
}

TEST_F(SdlDisplay, PresentsWaitingForTheRefreshShowAtMostOneFramePerPeriod) {
    ASSERT_TRUE(openDesktop(true));
    ASSERT_TRUE(platform_->display().present());
    const int64_t start = platform_->clock().nowNanoseconds();
    constexpr int kPresents = 12;
    for (int i = 0; i < kPresents; ++i) ASSERT_TRUE(platform_->display().present());
    // Xvfb reports no refresh rate, so 60 Hz. A lower bound only: a slow machine cannot fail it.
    EXPECT_GE(platform_->clock().nowNanoseconds() - start, kPresents * 1'000'000'000LL / 60 - 1'000'000);
}

// Under a 16-bit Xvfb (640x480x16).
using SdlDepth16 = SdlPlatformTest;

TEST_F(SdlDepth16, OpensAtSixteenBitsOnly) {
    EXPECT_EQ(desktop_.width, 640);
    EXPECT_EQ(desktop_.height, 480);
    EXPECT_EQ(desktop_.depth, 16);
    EXPECT_TRUE(platform_->display().startSpriteEngine());
    EXPECT_FALSE(platform_->display().open(640, 480, 32, "Merry Xmas", true));
    ASSERT_TRUE(openDesktop());
    platform_->display().clearFrame(0xFFFFFFFFu);
    const auto frame = platform_->captureFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_EQ(frame[0], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tests::sdl
