#include "tests/support/headless_show.h"

#include "assets/data_area.h"
#include "greeting/run.h"
#include "media/setup.h"

namespace tests::support {

media::headless::HeadlessPlatform& installHeadless(media::headless::Machine machine) {
    auto platform = std::make_unique<media::headless::HeadlessPlatform>(std::move(machine));
    media::headless::HeadlessPlatform& installed = *platform;
    media::InstallPlatform(std::move(platform));
    media::InstallDataArea(assets::DataArea());
    return installed;
}

media::headless::Machine smallMachine(int64_t width, int64_t height) {
    media::headless::Machine machine;
    machine.displays = {{width, height, 32}};
    return machine;
}

ShowResult runShow(media::headless::Machine machine, std::function<void(const media::headless::ShownFrame&)> onFrame) {
    media::headless::HeadlessPlatform& platform = installHeadless(std::move(machine));
    platform.onFrameShown = std::move(onFrame);
    ShowResult result;
    result.status = greeting::RunGreeting();
    result.framesShown = platform.framesShown();
    result.passes = platform.passes();
    result.log = platform.log();
    return result;
}

}  // namespace tests::support
