// The video's encoders: how the video is split between them, the level the file declares, and
// each encoder's settings for the format and quality.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sim/recording/video_file.h"

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;

namespace tools::sim::recording {

// How the video is split between encoders: x264 keeps the cores busy on its own; one VP9
// encoder uses a thread for about every 64K pixels, up to four, so at a constant quality
// segments of a second, each beginning on a key frame, encode at once on the other cores, as
// many as the memory allows.
struct Split {
    int64_t segmentFrames;  // 0: one encoder for the whole video
    int encoders;
    int threadsEach;  // 0: as many as the encoder finds useful
};

// The split for `settings` on the cores this process may use.
Split splitFor(const VideoSettings& settings);

// The video's pictures a second, exactly.
AVRational pictureRate(const VideoSettings& settings);

// Opens one encoder of the split (for the whole video or one segment); nullptr, with a one-line
// reason in `error`, when this FFmpeg lacks the encoder or it refuses the settings.
AVCodecContext* openVideoEncoder(const VideoSettings& settings, const Split& split, bool globalHeader,
                                 std::string& error);

}  // namespace tools::sim::recording
