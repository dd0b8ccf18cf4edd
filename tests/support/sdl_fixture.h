// A started SDL platform on the test's X server, and bounded waits for what the window system
// delivers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "media/platform/sdl/platform.h"
#include "tests/support/wait_for.h"

namespace tests::support {

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the display at the desktop's own mode, titled "Merry Xmas".
    bool openDesktop(bool waitForVerticalBlank = false);
    // Pumps until `wanted` arrives (bounded); true when it did.
    bool pumpUntil(media::WindowEvent wanted);

    std::unique_ptr<media::SdlPlatform> platform_;
    media::DesktopMode desktop_;
};

}  // namespace tests::support
