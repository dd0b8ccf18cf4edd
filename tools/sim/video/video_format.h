// What a video file holds, chosen by its name, and how closely it follows the frames.
#pragma once

#include <optional>
#include <string>

namespace sim::video {

enum class VideoCodec { Vp9, H264 };
enum class SoundCodec { Opus, Aac };

struct VideoFormat {
    const char* container;  // libavformat's name for the container
    VideoCodec video;
    SoundCodec sound;
};

// The format named by the file's extension, in any letter case: .webm is VP9 with Opus, .mp4 is
// H.264 with AAC, and .mkv holds the same streams as .webm. nullopt for any other name.
std::optional<VideoFormat> videoFormatFor(const std::string& path);

// The extensions videoFormatFor knows, for messages: ".webm, .mp4 or .mkv".
extern const char* const kVideoExtensions;

// How much of the frames' detail the encoders keep, against the file's size and the time taken.
// send is the default: a size for messages and mail, about 4 Mbit/s at 1920x1080 (a whole show
// in 16 MB) whatever the frame rate. draft, good and high keep a constant quality instead; good
// gives every frame at least 38 dB PSNR against the frame shown, from 1280x720 up.
enum class VideoQuality { Send, Draft, Good, High };

// The quality called `name` (send, draft, good, high); nullopt for any other.
std::optional<VideoQuality> videoQualityNamed(const std::string& name);

}  // namespace sim::video
