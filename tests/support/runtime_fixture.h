// A started runtime on a headless platform running a small machine, closed after each test.
#pragma once

#include <gtest/gtest.h>

#include "media/media.h"
#include "media/setup.h"
#include "tests/support/headless_show.h"

namespace tests::support {

class RuntimeTest : public ::testing::Test {
protected:
    // Installs a headless platform running `m`.
    media::headless::HeadlessPlatform& install(media::headless::Machine m = smallMachine()) {
        platform_ = &installHeadless(std::move(m));
        return *platform_;
    }
    // Starts the runtime (on the small machine unless install() chose another).
    void start() {
        if (!platform_) install();
        media::StartMediaRuntime();
    }
    // Starts the runtime and opens its display.
    void startShown() {
        start();
        media::DesktopMode mode = media::QueryDesktopMode(0);
        ASSERT_TRUE(media::StartSpriteEngine());
        ASSERT_TRUE(media::OpenFullScreen(mode.width, mode.height, mode.depth, u"test", 1));
    }
    void TearDown() override { media::CloseMediaRuntime(); }

    media::headless::HeadlessPlatform* platform_ = nullptr;
};

}  // namespace tests::support
