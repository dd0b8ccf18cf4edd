#include "tools/sim/recording/video_format.h"

#include <strings.h>

namespace tools::sim::recording {

namespace {

const VideoFormat kFormats[] = {
    {".webm", "webm", &kVp9, &kOpus, false},
    {".mp4", "mp4", &kH264, &kAac, true},
    {".mkv", "matroska", &kVp9, &kOpus, false},
};

}  // namespace

const char* const kVideoExtensions = ".webm, .mp4 or .mkv";

std::optional<VideoFormat> videoFormatFor(const std::string& path) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    for (const VideoFormat& format : kFormats)
        if (strcasecmp(path.c_str() + dot, format.extension) == 0) return format;
    return std::nullopt;
}

std::optional<VideoQuality> videoQualityNamed(const std::string& name) {
    if (name == "send") return VideoQuality::Send;
    if (name == "draft") return VideoQuality::Draft;
    if (name == "good") return VideoQuality::Good;
    if (name == "high") return VideoQuality::High;
    return std::nullopt;
}

const ConstantQuality& constantQuality(const VideoCodec& codec, VideoQuality quality) {
    if (quality == VideoQuality::Draft) return codec.draft;
    if (quality == VideoQuality::Good) return codec.good;
    return codec.high;
}

}  // namespace tools::sim::recording
