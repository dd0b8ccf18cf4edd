// What a video file holds, chosen by its name, and how closely it follows the frames. Each
// format, video codec and sound codec is one row of facts; the files that use a fact read it
// from the row, so a new format is a new row and not a new branch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AVCodecContext;
struct AVDictionary;

namespace tools::sim::recording {

struct CodecLevel;
struct LevelTable;
struct VideoSettings;

// A constant quality's encoder settings. The figures were chosen by measuring decoded frames
// against the shown ones over whole 1920x1080 shows; the speeds keep such a show's encoding
// about as fast as it plays on 16 cores.
struct ConstantQuality {
    const char* crf;
    const char* speed;    // the encoder's own word for it: x264's preset, VP9's cpu-used
    double peakPerPixel;  // the bits a picture's pixel may take at the peak, for the level
};

// Sets the encoder's options of its own (speed, quality, level) for `settings` at `level`, in
// `context` and `options`.
using EncoderOptions = void (*)(const VideoSettings& settings, const CodecLevel& level, AVCodecContext* context,
                                AVDictionary** options);

struct VideoCodec {
    const char* name;          // for messages: "H.264"
    const char* encoder;       // libavcodec's encoder
    const LevelTable* levels;  // codec_levels.h
    bool evenSides;            // whether its 4:2:0 pictures need an even width and height
    bool segments;             // whether segments encode at once on encoders of their own
    ConstantQuality draft, good, high;
    EncoderOptions options;
};

struct SoundCodec {
    const char* encoder;  // libavcodec's encoder
    int rate;             // the sound frames a second it encodes
    int64_t bitRate;      // at the constant qualities
    int64_t sendBitRate;  // at the sending size
    // Whether the container takes the codec's delay off every block's time without the muxer
    // adding it, so the sound's times start at the delay.
    bool timesAfterDelay;
};

// The codecs the formats use (video_encoder.cpp, sound_encoder.cpp hold them).
extern const VideoCodec kH264;
extern const VideoCodec kVp9;
extern const SoundCodec kAac;
extern const SoundCodec kOpus;

struct VideoFormat {
    const char* extension;  // ".webm"
    const char* container;  // libavformat's name for the container
    const VideoCodec* video;
    const SoundCodec* sound;
    bool indexAtFront;  // the index written before the packets (MP4's faststart)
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

// The codec's settings for a constant quality (not Send).
const ConstantQuality& constantQuality(const VideoCodec& codec, VideoQuality quality);

}  // namespace tools::sim::recording
