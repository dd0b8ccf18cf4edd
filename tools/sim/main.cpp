// merry-xmas-sim: the greeting on the headless machine, for tests, traces, frames and sound.
#include <cstdio>
#include <string>
#include <vector>

#include "assets/data_area.h"
#include "demo/run.h"
#include "media/platform/headless/headless_platform.h"
#include "media/setup.h"
#include "tools/png/png_file.h"
#include "tools/sim/options.h"
#include "tools/sim/wav_file.h"

namespace {

void dumpSprites(const std::string& dir) {
    for (int64_t number : media::SpriteNumbers()) {
        const media::SpriteData* sprite = media::InspectSprite(number);
        std::string path = dir + "/sprite-" + std::to_string(number) + ".png";
        if (!tools::writePng(path, sprite->pixels.data(), sprite->width, sprite->height, true))
            std::fprintf(stderr, "merry-xmas-sim: cannot write %s\n", path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<sim::Options> options = sim::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "merry-xmas-sim: %s\n%s", error.c_str(), sim::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(sim::kUsage, stdout);
        return 0;
    }

    std::FILE* trace = nullptr;
    if (!options->tracePath.empty() && !(trace = std::fopen(options->tracePath.c_str(), "w"))) {
        std::fprintf(stderr, "merry-xmas-sim: cannot write %s\n", options->tracePath.c_str());
        return 2;
    }

    auto owned = std::make_unique<media::headless::HeadlessPlatform>(options->machine);
    media::headless::HeadlessPlatform& platform = *owned;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        // Every sprite exists once the first frame is shown: preparation is over.
        if (frame.number == 1 && !options->spriteDumpDir.empty()) dumpSprites(options->spriteDumpDir);
        for (const sim::FrameRequest& request : options->frames) {
            if (request.present == frame.number &&
                !tools::writePng(request.path, frame.pixels.pixels, frame.pixels.width, frame.pixels.height, false))
                std::fprintf(stderr, "merry-xmas-sim: cannot write %s\n", request.path.c_str());
        }
    };
    media::InstallPlatform(std::move(owned));
    media::InstallDataArea(assets::DataArea());
    media::SetTraceOutput(trace);

    int64_t status = greeting::RunGreeting();

    media::SetTraceOutput(nullptr);
    if (trace) std::fclose(trace);
    if (!options->wavPath.empty() && !sim::writeWav(options->wavPath, platform.soundPlayed()))
        std::fprintf(stderr, "merry-xmas-sim: cannot write %s\n", options->wavPath.c_str());
    return int(status);
}
