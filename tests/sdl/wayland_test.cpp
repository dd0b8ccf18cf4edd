// The SDL platform on a Wayland session (weston nested in the test's X server, which plays
// XWayland's part): the compositor is chosen over X, unless the user's SDL_VIDEODRIVER says
// otherwise; the display fills the output in the compositor's logical pixels whatever its scale;
// the font resolution is 96, while the X server's smoothing resources are still read.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/sdl_fixture.h"
#include "tests/support/x_session.h"

namespace tests::sdl {
namespace {

using support::SdlPlatformTest;
using support::XSession;

class SdlWayland : public SdlPlatformTest {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "no Wayland session: run under tests/harness/with-weston";
        SdlPlatformTest::SetUp();
    }
    void TearDown() override {
        SdlPlatformTest::TearDown();
        support::setXResources("");
    }
    // The scale weston's output was started with (WESTON_SCALE, 1 when unset).
    static int outputScale() {
        const char* scale = std::getenv("WESTON_SCALE");
        return scale != nullptr ? std::atoi(scale) : 1;
    }
};

TEST_F(SdlWayland, RunsOnTheCompositorInTheOutputsRealPixels) {
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "wayland");
    // The X server is 1280 x 720; weston's output on it is that many real pixels at any scale,
    // and 1280 / scale logical ones.
    EXPECT_EQ(desktop_.width, 1280);
    EXPECT_EQ(desktop_.height, 720);
    EXPECT_EQ(desktop_.depth, 32);
    EXPECT_EQ(desktop_.scale, double(outputScale()));
    ASSERT_TRUE(platform_->display().startSpriteEngine());
    ASSERT_TRUE(openDesktop());
    // The frame is the real size: the window's buffer is its logical size times the scale.
    EXPECT_EQ(platform_->captureFrame().size(), static_cast<size_t>(1280 * 720));
    EXPECT_FALSE(XSession().findWindow("Merry Xmas").has_value()) << "a window on the X display";
}

TEST_F(SdlWayland, FontDpiIs96TimesTheOutputsScaleAndSmoothingStillComesFromTheXResources) {
    ASSERT_TRUE(support::setXResources("Xft.dpi: 144\nXft.antialias: false\nXft.rgba: bgr"));
    EXPECT_EQ(platform_->desktop().fontDpi(), 96 * outputScale());
    EXPECT_TRUE(platform_->desktop().fontSmoothing() ==
                (media::text::Smoothing{.antialias = false, .subpixels = media::text::SubpixelOrder::Bgr}));
}

TEST_F(SdlWayland, TheUsersVideoDriverWins) {
    ASSERT_TRUE(support::setXResources("Xft.dpi: 144"));
    platform_->stop();
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "x11", 1), 0);
    platform_ = media::MakeSdlPlatform();
    platform_->start();
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const int64_t dpi = platform_->desktop().fontDpi();
    platform_->stop();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(driver, "x11");
    EXPECT_EQ(dpi, 144);  // an X11 desktop's resolution, through XWayland
}

}  // namespace
}  // namespace tests::sdl
