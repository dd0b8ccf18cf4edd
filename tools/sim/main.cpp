// merry-xmas-sim: the greeting on the headless machine, for tests, traces, frames and sound.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "assets/data_area.h"
#include "greeting/content.h"
#include "greeting/run.h"
#include "media/platform/headless/platform.h"
#include "media/setup.h"
#include "tools/cli/command_line.h"
#include "tools/png/png_file.h"
#include "tools/sim/options.h"
#include "tools/sim/recordings.h"
#include "tools/sim/stderr_lines.h"
#include "tools/wav/wav_file.h"

namespace {

using tools::sim::kTool;

// Says on stderr that an output could not be written, and remembers it for the exit status.
class Outputs {
public:
    void cannotWrite(const std::string& path, int error) {
        tools::cli::complain(kTool, tools::cli::withReason("cannot write " + path, error));
        failed_ = true;
    }
    void failed(const std::string& message) {
        tools::cli::complain(kTool, message);
        failed_ = true;
    }
    bool anyFailed() const { return failed_; }

private:
    // Set by the first failure and not cleared again, so later successes cannot hide it from
    // main's exit status.
    bool failed_ = false;
};

// Writes every sprite as DIR/sprite-<number>.png, stopping at the first file that cannot be written.
void dumpSprites(const std::string& dir, Outputs& outputs) {
    for (int64_t number : media::SpriteNumbers()) {
        const media::SpriteData* sprite = media::InspectSprite(number);
        std::string path = dir + "/sprite-" + std::to_string(number) + ".png";
        errno = 0;
        if (!tools::png::writePng(path, sprite->pixels.data(), sprite->width, sprite->height, true)) {
            outputs.cannotWrite(path, errno);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    tools::sim::Options options;
    std::string error;
    std::optional<tools::cli::Parsed> parsed =
        tools::cli::parse(tools::sim::optionTable(), std::vector<std::string>(argv + 1, argv + argc), options, error);
    if (parsed && !parsed->operands.empty()) {
        error = "unexpected argument '" + parsed->operands.front() + "'";
        parsed.reset();
    }
    if (std::optional<int> status = tools::cli::answerEarly(kTool, parsed, error, tools::sim::usage())) return *status;

    // From here on, what libraries print on stderr comes out as the runner's own lines.
    tools::sim::StderrLines lines(std::string(kTool) + ": ");

    if (std::string refusal = tools::sim::videoRefusal(options); !refusal.empty()) {
        tools::cli::complain(kTool, refusal);
        return tools::cli::kBadUsage;
    }

    // Outputs that can be refused before the show are refused before it, their folders made.
    std::vector<std::string> folders;
    if (!options.spriteDumpDir.empty()) folders.push_back(options.spriteDumpDir);
    for (const tools::sim::recording::FrameRange& range : options.frameRanges)
        folders.push_back(
            std::filesystem::path(tools::sim::recording::framePath(range.pattern, range.first)).parent_path());
    for (const std::string& folder : folders) {
        std::error_code made;
        if (!folder.empty()) std::filesystem::create_directories(folder, made);
        if (made) {
            tools::cli::complain(kTool, "cannot create " + folder + ": " + made.message());
            return tools::cli::kRefused;
        }
    }
    std::unique_ptr<greeting::CardShow> card;
    if (!options.cardPath.empty()) {
        std::string reason;
        if (!(card = greeting::OpenCard(options.cardPath, reason))) {
            tools::cli::complain(kTool, "cannot open " + options.cardPath + ": " + reason);
            return tools::cli::kRefused;
        }
    }
    std::FILE* trace = nullptr;
    if (!options.tracePath.empty() && !(trace = std::fopen(options.tracePath.c_str(), "w"))) {
        tools::cli::complain(kTool, tools::cli::withReason("cannot write " + options.tracePath, errno));
        return tools::cli::kRefused;
    }

    Outputs outputs;
    auto owned = std::make_unique<media::headless::HeadlessPlatform>(options.machine);
    media::headless::HeadlessPlatform& platform = *owned;
    tools::sim::Recordings recordings(options, platform, lines.terminal());
    if (!recordings.start(error)) {
        tools::cli::complain(kTool, error);
        return tools::cli::kRefused;
    }
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        // Every sprite exists once the first frame is shown: preparation is over.
        if (frame.number == 1 && !options.spriteDumpDir.empty()) dumpSprites(options.spriteDumpDir, outputs);
        recordings.frameShown(frame);
    };
    media::InstallPlatform(std::move(owned));
    media::InstallDataArea(card ? std::span<const char16_t* const>(card->area) : assets::DataArea());
    greeting::ShowContent(card ? &card->content : nullptr);
    media::SetTraceOutput(trace);
    // A show that does not start says here which start-up call gave 0 and why.
    media::SetDiagnosticSink([](media::Diagnostic, std::string_view line) { tools::cli::complain(kTool, line); });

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
    if (trace) {
        const bool writeFailed = std::ferror(trace) != 0;
        errno = 0;
        if ((std::fclose(trace) != 0) || writeFailed) outputs.cannotWrite(options.tracePath, errno);
    }
    errno = 0;
    if (!options.wavPath.empty() && !tools::wav::writeWav(options.wavPath, platform.soundPlayed()))
        outputs.cannotWrite(options.wavPath, errno);
    if (int interrupted = recordings.interruptedStatus()) return interrupted;
    return outputs.anyFailed() ? tools::cli::kRefused : int(status);
}
