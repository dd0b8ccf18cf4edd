// Recording a show as a video while it runs.
//
// The show's thread hands over each frame shown; the recorder keeps one in every
// presentsPerPicture, converts its colours into one of a few buffers and returns, while its own
// thread encodes, so drawing and encoding overlap. The frames themselves are only read: the show
// draws exactly as it would without a recording. When the encoder falls behind, handing over a
// frame waits for a buffer to come free.
//
// The file is created before the show, at the size of the desktop the show opens on. Its sound
// follows sound_track.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/raster/raster.h"
#include "tools/sim/recording/progress_line.h"
#include "tools/sim/recording/sound_track.h"
#include "tools/sim/recording/video_file.h"

namespace tools::sim::recording {

class VideoRecorder {
public:
    // Creates the file and starts the threads. `progress` (may be nullptr) is told of every frame
    // written, from the encoder's thread. nullptr, with a one-line reason in `error`, when the
    // file cannot be created (video_file.h).
    static std::unique_ptr<VideoRecorder> create(const VideoSettings& settings, ProgressLine* progress,
                                                 std::string& error);
    // Finishes the file if finish() was not called.
    ~VideoRecorder();

    // On the show's thread, for each frame shown, with everything the sound device has played
    // since it opened (interleaved left/right). False once the recording has failed (a frame of
    // another size than the settings' fails it too): error() says why.
    bool addFrame(media::raster::ConstCanvas pixels, const std::vector<int16_t>& played);
    // After the show: the rest of the sound, every frame encoded, the file closed. False, with
    // error(), when the recording failed at any point. A file without frames is removed.
    bool finish(const std::vector<int16_t>& played);

    std::string error() const;

    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

private:
    struct Job;
    struct Pipeline;

    VideoRecorder(const VideoSettings& settings, ProgressLine* progress);
    void fail(const std::string& reason);
    // On the encoder's thread: writes the job's picture and sound, unless the recording failed.
    void encode(const Job& job, VideoFile& file);

    VideoSettings settings_;
    ProgressLine* progress_;
    SoundTrack track_;
    int64_t shown_ = 0;     // presents handed over
    int64_t pictures_ = 0;  // of them, those kept
    std::unique_ptr<Pipeline> pipeline_;
    std::atomic<int64_t> written_{0};
    std::atomic<bool> failed_{false};
    mutable std::mutex errorMutex_;
    std::string error_;
    bool finished_ = false;
};

}  // namespace tools::sim::recording
