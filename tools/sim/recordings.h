// What the runner records while the show runs: the video (--video) and the PNG sequence
// (--frames, --frame), and what Ctrl-C or SIGTERM does to them: the show ends as if Escape were held, and
// every file is finished before the runner exits.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "media/platform/headless/platform.h"
#include "tools/sim/options.h"
#include "tools/sim/recording/frame_sequence.h"
#include "tools/sim/recording/progress_line.h"
#include "tools/sim/recording/video_recorder.h"

namespace tools::sim {

// Why the options cannot make a video (a name without a known extension, a size the codec
// cannot take); "" when they can or ask for none. Found before anything runs: a bad command line.
std::string videoRefusal(const Options& options);

// The video keeps one present in this many: the refresh rate over --video-fps, to the nearest
// whole number, at least 1.
int64_t presentsPerPicture(const Options& options);

// The frames a show on `machine` presents, as far as its script tells: the passes until Escape
// or the show's end, less those in the background.
int64_t expectedPresents(const media::headless::Machine& machine);

class Recordings {
public:
    // Nothing to record when the options ask for neither a video nor a sequence. A video's
    // progress goes to `terminal` (nullptr: nowhere).
    Recordings(const Options& options, media::headless::HeadlessPlatform& platform, std::FILE* terminal);

    // Creates the video file and starts the threads, before the show. False, with a one-line
    // reason in `error`, when the file cannot be created.
    bool start(std::string& error);
    // From the platform's onFrameShown.
    void frameShown(const media::headless::ShownFrame& frame);
    // After the show: every file finished; one line for each failure.
    std::vector<std::string> finish();
    // 128 + the signal when one interrupted the show, else 0.
    int interruptedStatus() const;

private:
    const Options& options_;
    media::headless::HeadlessPlatform& platform_;
    std::FILE* terminal_;
    std::unique_ptr<recording::ProgressLine> progress_;
    std::unique_ptr<recording::VideoRecorder> video_;
    std::unique_ptr<recording::FrameSequence> sequence_;
    bool ending_ = false;
};

}  // namespace tools::sim
