// The headless runner's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/platform/headless/headless_platform.h"

namespace sim {

struct FrameRequest {
    int64_t present;  // 1 for the first frame shown
    std::string path;
};

struct Options {
    media::headless::Machine machine;
    std::string tracePath;
    std::string wavPath;
    std::string spriteDumpDir;
    std::vector<FrameRequest> frames;
    bool help = false;
};

// Parses the arguments (without the program name). nullopt, with a message in `error`, for a bad one.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// What --help prints.
extern const char* const kUsage;

}  // namespace sim
