// merry-xmas-sim: the greeting on the headless machine, for tests, traces, frames and sound.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "assets/data_area.h"
#include "greeting/run.h"
#include "media/platform/headless/platform.h"
#include "media/setup.h"
#include "tools/cli/command_line.h"
#include "tools/png/png_file.h"
#include "tools/sim/options.h"
#include "tools/sim/recordings.h"
#include "tools/sim/stderr_lines.h"
#include "tools/sim/wav_file.h"

namespace {

using sim::kTool;

// Says on stderr that an output could not be written, and remembers it for the exit status.
class Outputs {
public:
    void cannotWrite(const std::string& path, int error) {
        cli::complain(kTool, cli::withReason("cannot write " + path, error));
        failed_ = true;
    }
    void failed(const std::string& message) {
        cli::complain(kTool, message);
        failed_ = true;
    }
    bool anyFailed() const { return failed_; }

private:
    bool failed_ = false;
};

// Writes every sprite as DIR/sprite-<number>.png, stopping at the first file that cannot be written.
void dumpSprites(const std::string& dir, Outputs& outputs) {
    for (int64_t number : media::SpriteNumbers()) {
        const media::SpriteData* sprite = media::InspectSprite(number);
        std::string path = dir + "/sprite-" + std::to_string(number) + ".png";
        errno = 0;
        if (!tools::writePng(path, sprite->pixels.data(), sprite->width, sprite->height, true)) {
            outputs.cannotWrite(path, errno);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    std::string error;
    std::optional<cli::Parsed> parsed =
        cli::parse(sim::optionTable(), std::vector<std::string>(argv + 1, argv + argc), options, error);
    if (parsed && !parsed->operands.empty()) {
        error = "unexpected argument '" + parsed->operands.front() + "'";
        parsed.reset();
    }
    if (std::optional<int> status = cli::answerEarly(kTool, parsed, error, sim::usage())) return *status;

    // From here on, what libraries print on stderr comes out as the runner's own lines.
    sim::StderrLines lines(std::string(kTool) + ": ");

    if (std::string refusal = sim::videoRefusal(options); !refusal.empty()) {
        cli::complain(kTool, refusal);
        return cli::kBadUsage;
    }

    // Outputs that can be refused before the show are refused before it, their folders made.
    std::vector<std::string> folders;
    if (!options.spriteDumpDir.empty()) folders.push_back(options.spriteDumpDir);
    for (const sim::video::FrameRange& range : options.frameRanges)
        folders.push_back(std::filesystem::path(sim::video::framePath(range.pattern, range.first)).parent_path());
    for (const std::string& folder : folders) {
        std::error_code made;
        if (!folder.empty()) std::filesystem::create_directories(folder, made);
        if (made) {
            cli::complain(kTool, "cannot create " + folder + ": " + made.message());
            return cli::kRefused;
        }
    }
    std::FILE* trace = nullptr;
    if (!options.tracePath.empty() && !(trace = std::fopen(options.tracePath.c_str(), "w"))) {
        cli::complain(kTool, cli::withReason("cannot write " + options.tracePath, errno));
        return cli::kRefused;
    }

    Outputs outputs;
    auto owned = std::make_unique<media::headless::HeadlessPlatform>(options.machine);
    media::headless::HeadlessPlatform& platform = *owned;
    sim::Recordings recordings(options, platform, lines.terminal());
    if (!recordings.start(error)) {
        cli::complain(kTool, error);
        return cli::kRefused;
    }
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        // Every sprite exists once the first frame is shown: preparation is over.
        if (frame.number == 1 && !options.spriteDumpDir.empty()) dumpSprites(options.spriteDumpDir, outputs);
        for (const sim::FrameRequest& request : options.frames) {
            errno = 0;
            if (request.present == frame.number &&
                !tools::writePng(request.path, frame.pixels.pixels, frame.pixels.width, frame.pixels.height, false))
                outputs.cannotWrite(request.path, errno);
        }
        recordings.frameShown(frame);
    };
    media::InstallPlatform(std::move(owned));
    media::InstallDataArea(assets::DataArea());
    media::SetTraceOutput(trace);
    // A show that does not start says here which start-up call gave 0 and why.
    media::SetDiagnosticSink([](media::Diagnostic, std::string_view line) { cli::complain(kTool, line); });

    // Memory running out ends the show where it is: every file is finished as far as it goes, and
    // the runner says so.
    int64_t status = 0;
    try {
        status = greeting::RunGreeting();
    } catch (const std::bad_alloc&) {
        outputs.failed("out of memory after present " + std::to_string(platform.framesShown()));
    }

    media::SetDiagnosticSink(nullptr);
    media::SetTraceOutput(nullptr);
    for (const std::string& failure : recordings.finish()) outputs.failed(failure);
    const int64_t shown = platform.framesShown();
    if (trace) {
        const bool writeFailed = std::ferror(trace) != 0;
        errno = 0;
        if ((std::fclose(trace) != 0) || writeFailed) outputs.cannotWrite(options.tracePath, errno);
    }
    for (const sim::FrameRequest& request : options.frames) {
        if (request.present > shown)
            outputs.failed("present " + std::to_string(request.present) + " never came (the show ended after " +
                           std::to_string(shown) + "): " + request.path + " not written");
    }
    errno = 0;
    if (!options.wavPath.empty() && !sim::writeWav(options.wavPath, platform.soundPlayed()))
        outputs.cannotWrite(options.wavPath, errno);
    if (int interrupted = recordings.interruptedStatus()) return interrupted;
    return outputs.anyFailed() ? cli::kRefused : int(status);
}
