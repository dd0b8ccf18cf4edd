// Running the greeting on a described headless machine, for the tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/platform/headless/platform.h"

namespace testing_support {

// Installs a headless machine (and the greeting's data area) for the next run; gives the platform,
// which the runtime owns until another one is installed.
media::headless::HeadlessPlatform& installMachine(media::headless::Machine machine);

// A small machine that runs a full show quickly.
media::headless::Machine smallMachine(int64_t width = 320, int64_t height = 240);

struct ShowResult {
    int64_t status = -1;
    int64_t framesShown = 0;
    int64_t passes = 0;
    std::vector<std::string> log;  // the machine-level calls
};

// Runs the greeting on `machine`; onFrame (if given) sees every frame shown.
ShowResult runShow(media::headless::Machine machine,
                   std::function<void(const media::headless::ShownFrame&)> onFrame = {});

// Writes a frame as a PNG named after the test case, for a person to look at when a test fails.
void saveFrame(const std::string& name, const uint32_t* pixels, int64_t width, int64_t height);

}  // namespace testing_support
