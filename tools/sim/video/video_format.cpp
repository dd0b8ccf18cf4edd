#include "tools/sim/video/video_format.h"

#include <algorithm>
#include <cctype>

namespace sim::video {

const char* const kVideoExtensions = ".webm, .mp4 or .mkv";

namespace {

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<VideoFormat> videoFormatFor(const std::string& path) {
    // Searching for either character keeps a directory's dot from counting: "clips.webm/show"
    // stops at the slash and gives nullopt, while "a/show.WEBM" yields ".webm".
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    const std::string extension = lowered(path.substr(dot));
    if (extension == ".webm") return VideoFormat{"webm", VideoCodec::Vp9, SoundCodec::Opus};
    if (extension == ".mp4") return VideoFormat{"mp4", VideoCodec::H264, SoundCodec::Aac};
    if (extension == ".mkv") return VideoFormat{"matroska", VideoCodec::Vp9, SoundCodec::Opus};
    return std::nullopt;
}

std::optional<VideoQuality> videoQualityNamed(const std::string& name) {
    if (name == "send") return VideoQuality::Send;
    if (name == "draft") return VideoQuality::Draft;
    if (name == "good") return VideoQuality::Good;
    if (name == "high") return VideoQuality::High;
    return std::nullopt;
}

}  // namespace sim::video
