// Running the greeting on a described headless machine, for the tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/platform/headless/platform.h"

namespace tests::support {

// Installs a headless platform running `machine` (and the greeting's data area) for the next run;
// gives the platform, which the runtime owns until another one is installed.
media::headless::HeadlessPlatform& installHeadless(media::headless::Machine machine);

// A small machine that runs a full show quickly.
media::headless::Machine smallMachine(int64_t width = 320, int64_t height = 240);

struct ShowResult {
    int64_t status = -1;
    int64_t framesShown = 0;
    int64_t passes = 0;
    std::vector<std::string> log;  // the calls to the devices
};

// Runs the greeting on `machine`; onFrame (if given) sees every frame shown.
ShowResult runShow(media::headless::Machine machine,
                   std::function<void(const media::headless::ShownFrame&)> onFrame = {});

}  // namespace tests::support
