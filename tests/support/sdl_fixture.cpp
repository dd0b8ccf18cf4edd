#include "tests/support/sdl_fixture.h"

#include <algorithm>

namespace tests::support {

void SdlPlatformTest::SetUp() {
    platform_ = media::MakeSdlPlatform();
    platform_->start();
    const auto modes = platform_->desktop().modes();
    ASSERT_FALSE(modes.empty()) << "no X display: run under tests/harness/with-xvfb";
    desktop_ = modes[0];
}

void SdlPlatformTest::TearDown() {
    platform_->display().close();
    platform_->stop();
}

bool SdlPlatformTest::openDesktop(bool waitForVerticalBlank) {
    return platform_->display().open(desktop_.width, desktop_.height, desktop_.depth, "Merry Xmas",
                                     waitForVerticalBlank);
}

bool SdlPlatformTest::pumpUntil(media::WindowEvent wanted) {
    return waitFor([&] {
        const auto events = platform_->display().pumpEvents();
        return std::find(events.begin(), events.end(), wanted) != events.end();
    });
}

}  // namespace tests::support
