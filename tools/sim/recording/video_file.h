// A video file being written through FFmpeg's libraries: the container, fed by the video's
// encoders (video_encoder.h) and the sound's (sound_encoder.h). Frames go in already converted
// (colour_converter.h), in order, one per presentsPerPicture refresh periods; the sound goes in as
// the sound device plays it, 44,100 Hz 16-bit stereo.
//
// Not thread-safe: one thread writes the frames and the sound (the recorder's encoder thread).
// The encoders run threads of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/sim/recording/video_format.h"

struct AVFrame;

namespace tools::sim::recording {

struct VideoSettings {
    std::string path;
    VideoFormat format{};
    VideoQuality quality = VideoQuality::Good;
    int64_t width = 0;
    int64_t height = 0;
    int64_t refreshHz = 60;          // the show's presents a second
    int64_t presentsPerPicture = 1;  // the video keeps the first of every this many presents
};

// Removes a video that cannot play, when `path` names a regular file (never a device such as
// /dev/full, which a run may write to). Whether it removed one.
bool removeVideo(const std::string& path);

// The video's pictures a second: the refresh rate over presentsPerPicture.
double picturesPerSecond(const VideoSettings& settings);

class VideoFile {
public:
    // Creates the file and writes its header. nullptr, with a one-line reason in `error`, when
    // the file cannot be written, this FFmpeg lacks an encoder, or an encoder refuses the size.
    static std::unique_ptr<VideoFile> create(const VideoSettings& settings, std::string& error);
    // A file not finished is closed as it stands (it may not play).
    ~VideoFile();

    // Encodes the next frame (4:2:0, the settings' size); its time is its place in the order.
    bool writeFrame(AVFrame* frame);
    // Encodes `count` more sound frames (2 × count samples).
    bool writeSound(const int16_t* samples, int64_t count);
    // Drains the encoders, writes the container's index and closes the file. After it the file
    // plays to its last frame.
    bool finish();

    // After a failure, before finish(): stops the encoders and writes the container's index for
    // the packets it holds, so the file plays as far as they go. False when it cannot play.
    bool salvage();

    // Why the last call failed.
    const std::string& error() const { return error_; }

    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

private:
    struct Streams;
    VideoFile();

    std::unique_ptr<Streams> streams_;
    std::string error_;
};

}  // namespace tools::sim::recording
