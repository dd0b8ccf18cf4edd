#include "tools/sim/recordings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/constants.h"
#include "tools/sim/recording/codec_levels.h"
#include "tools/sim/recording/interruption.h"

namespace tools::sim {

std::string videoRefusal(const Options& options) {
    if (options.videoPath.empty()) return "";
    const std::optional<recording::VideoFormat> format = recording::videoFormatFor(options.videoPath);
    if (!format)
        return "cannot tell the video's kind from '" + options.videoPath + "': name it " + recording::kVideoExtensions;
    const media::DesktopMode& mode = options.machine.displays[0];
    if (format->video->evenSides && (mode.width % 2 || mode.height % 2))
        return std::string(format->video->name) + " video needs an even width and height, not " +
               std::to_string(mode.width) + "x" + std::to_string(mode.height) + " (a .webm or .mkv takes any size)";
    const double rate = double(options.machine.refreshHz) / double(presentsPerPicture(options));
    if (!recording::levelFor(*format->video, {mode.width, mode.height, rate, 0}))
        return std::string("no level of ") + format->video->name + " holds " + std::to_string(mode.width) + "x" +
               std::to_string(mode.height) + " at " + std::to_string(std::lround(rate)) + " pictures a second";
    return "";
}

int64_t presentsPerPicture(const Options& options) {
    return std::max<int64_t>(1, std::lround(double(options.machine.refreshHz) / double(options.videoFps)));
}

int64_t expectedPresents(const media::headless::Machine& machine) {
    const int64_t escape = machine.script.escapeFrom;
    const int64_t last = escape > 0 ? std::min(escape, media::kShowFrames) : media::kShowFrames;
    int64_t presents = 0;
    for (int64_t pass = 1; pass <= last; ++pass) presents += machine.script.inForeground(pass);
    return presents;
}

Recordings::Recordings(const Options& options, media::headless::HeadlessPlatform& platform, std::FILE* terminal)
    : options_(options), platform_(platform), terminal_(terminal) {}

bool Recordings::start(std::string& error) {
    if (options_.videoPath.empty() && options_.frameRanges.empty()) return true;
    if (!options_.videoPath.empty()) {
        recording::VideoSettings settings;
        settings.path = options_.videoPath;
        settings.format = *recording::videoFormatFor(options_.videoPath);
        settings.quality = options_.videoQuality;
        settings.width = options_.machine.displays[0].width;
        settings.height = options_.machine.displays[0].height;
        settings.refreshHz = options_.machine.refreshHz;
        settings.presentsPerPicture = presentsPerPicture(options_);
        const int64_t pictures =
            (expectedPresents(options_.machine) + settings.presentsPerPicture - 1) / settings.presentsPerPicture;
        progress_ = std::make_unique<recording::ProgressLine>(terminal_, pictures);
        video_ = recording::VideoRecorder::create(settings, progress_.get(), error);
        if (!video_) return false;
    }
    if (!options_.frameRanges.empty()) sequence_ = std::make_unique<recording::FrameSequence>(options_.frameRanges);
    recording::catchInterruptions();
    return true;
}

void Recordings::frameShown(const media::headless::ShownFrame& frame) {
    if (video_) video_->addFrame(frame.pixels, platform_.soundPlayed());
    if (sequence_) sequence_->frameShown(frame.number, frame.pixels);
    if (!ending_ && recording::interruption()) {
        ending_ = true;
        platform_.holdEscapeFrom(platform_.passes() + 1);
    }
}

std::vector<std::string> Recordings::finish() {
    std::vector<std::string> failures;
    if (video_ && !video_->finish(platform_.soundPlayed())) failures.push_back(video_->error());
    if (sequence_)
        for (const std::string& failure : sequence_->finish()) failures.push_back("cannot write " + failure);
    const int64_t shown = platform_.framesShown();
    for (const recording::FrameRange& range : options_.frameRanges) {
        if (range.last <= shown) continue;
        const int64_t first = std::max(range.first, shown + 1);
        const std::string presents = first == range.last
                                         ? "present " + std::to_string(first)
                                         : "presents " + std::to_string(first) + "-" + std::to_string(range.last);
        const std::string files = recording::framePath(range.pattern, first) + (first == range.last ? "" : " and on");
        failures.push_back(presents + " never came (the show ended after " + std::to_string(shown) + "): " + files +
                           " not written");
    }
    return failures;
}

int Recordings::interruptedStatus() const { return recording::interruption() ? 128 + recording::interruption() : 0; }

}  // namespace tools::sim
