// The headless runner's command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/platform/headless/platform.h"
#include "tools/cli/command_line.h"
#include "tools/sim/recording/frame_sequence.h"
#include "tools/sim/recording/video_format.h"

namespace tools::sim {

inline constexpr char kTool[] = "merry-xmas-sim";

struct Options {
    media::headless::Machine machine;
    std::string cardPath;
    std::string tracePath;
    std::string wavPath;
    std::string spriteDumpDir;
    std::string videoPath;
    recording::VideoQuality videoQuality = recording::VideoQuality::Send;
    int64_t videoFps = 30;
    std::vector<recording::FrameRange> frameRanges;  // --frames, and --frame as a range of one
};

// Every option the runner takes, in --help's order. A new option is one more entry here.
std::span<const tools::cli::Option<Options>> optionTable();

// What --help prints.
std::string usage();

}  // namespace tools::sim
