// The shown frames written as PNG files (--frames, and --frame as a range of one), for tests,
// docs and people who edit frames themselves.
//
// The show's thread hands over each frame in a range; a pool of threads compresses and writes
// them, so the show goes on drawing meanwhile.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/raster/raster.h"
#include "tools/sim/recording/frame_pattern.h"
#include "tools/sim/recording/work_queue.h"

namespace tools::sim::recording {

// Presents `first` to `last` (1 for the first frame shown), named by `pattern`.
struct FrameRange {
    int64_t first = 1;
    int64_t last = 1;
    FramePattern pattern;
};

class FrameSequence {
public:
    explicit FrameSequence(std::vector<FrameRange> ranges);
    // Waits for every file handed over.
    ~FrameSequence();

    // On the show's thread, for every frame shown (`number` 1 for the first): copies the frame
    // for each range that holds it. May wait while the writers catch up.
    void frameShown(int64_t number, media::raster::ConstCanvas pixels);
    // Waits until every file is written; gives the files that could not be, each with the
    // system's reason ("shots/0001.png: No such file or directory").
    std::vector<std::string> finish();

    FrameSequence(const FrameSequence&) = delete;
    FrameSequence& operator=(const FrameSequence&) = delete;

private:
    struct Shot {
        std::string path;
        std::vector<uint32_t> pixels;
        int64_t width;
        int64_t height;
    };

    std::vector<FrameRange> ranges_;
    WorkQueue<Shot> shots_;
    std::vector<std::thread> writers_;
    std::mutex failuresMutex_;
    std::vector<std::string> failures_;
    bool finished_ = false;
};

}  // namespace tools::sim::recording
