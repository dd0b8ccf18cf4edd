#include "tools/sim/recording/frame_sequence.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/png/png_file.h"
#include "tools/sim/recording/cores.h"

namespace tools::sim::recording {
namespace {

// One writer per core but the one the show draws on.
size_t writerCount() {
    const int cores = usableCores();
    return size_t(cores > 1 ? cores - 1 : 1);
}

}  // namespace

FrameSequence::FrameSequence(std::vector<FrameRange> ranges) : ranges_(std::move(ranges)), shots_(writerCount()) {
    if (ranges_.empty()) return;
    for (size_t i = 0; i < writerCount(); ++i) {
        writers_.emplace_back([this] {
            while (std::optional<Shot> shot = shots_.pop()) {
                errno = 0;
                if (tools::png::writePng(shot->path, shot->pixels.data(), shot->width, shot->height, false)) continue;
                const int error = errno;
                std::lock_guard lock(failuresMutex_);
                failures_.push_back(shot->path + (error ? std::string(": ") + std::strerror(error) : std::string()));
            }
        });
    }
}

FrameSequence::~FrameSequence() { finish(); }

void FrameSequence::frameShown(int64_t number, media::raster::ConstCanvas pixels) {
    for (const FrameRange& range : ranges_) {
        if (number < range.first || number > range.last) continue;
        const size_t count = size_t(pixels.width * pixels.height);
        shots_.push({framePath(range.pattern, number), std::vector<uint32_t>(pixels.pixels, pixels.pixels + count),
                     pixels.width, pixels.height});
    }
}

std::vector<std::string> FrameSequence::finish() {
    if (!finished_) {
        finished_ = true;
        shots_.close();
        for (std::thread& writer : writers_) writer.join();
    }
    std::lock_guard lock(failuresMutex_);
    return failures_;
}

}  // namespace tools::sim::recording
