/*
 * Runs a recording as three stages joined by bounded queues: addFrame copies a picture and cuts
 * the sound that goes with it, one thread converts the colours, and another writes picture and
 * sound to the file. Picture buffers circulate through two pools, and an empty pool holds back the
 * stage that needs a buffer. After a failure the threads keep passing jobs on and returning
 * buffers without doing the work, so no stage is left waiting. finish() sends a last job without a
 * picture, then closes the first queue, which ends both threads in turn.
 */
#include "tools/sim/video/video_recorder.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "tools/sim/video/colour_converter.h"
#include "tools/sim/video/cores.h"
#include "tools/sim/video/ffmpeg_handles.h"
#include "tools/sim/video/work_queue.h"

namespace sim::video {
namespace {

// A frame on its way (none for the sound that ends the track), with the sound that joined the
// track when it was shown.
struct Job {
    Frame frame;
    std::vector<int16_t> sound;
};

// Frames in flight between each pair of stages: enough to ride over an encoder's uneven pace,
// few enough that an interrupted show ends promptly.
constexpr size_t kFramesInFlight = 4;
// libswscale's slices per frame: at 4, a 1920x1080 conversion keeps up with the drawing.
constexpr int kConversionThreads = 4;

// The samples of `piece`: its frames of what the device played, then its silence.
std::vector<int16_t> soundOf(const SoundPiece& piece, const std::vector<int16_t>& played) {
    std::vector<int16_t> sound;
    sound.reserve(size_t(2 * (piece.to - piece.from + piece.silence)));
    // Positions in a piece count stereo frames, so they double as sample indexes: from 735 to 1470
    // copies samples 1470 up to 2940. The range must lie within `played`, as nothing here checks
    // it.
    sound.insert(sound.end(), played.begin() + 2 * piece.from, played.begin() + 2 * piece.to);
    sound.resize(sound.size() + size_t(2 * piece.silence), 0);
    return sound;
}

}  // namespace

struct VideoRecorder::Pipeline {
    Pipeline(std::unique_ptr<VideoFile> file, int64_t width, int64_t height)
        : file(std::move(file)), converter(width, height, std::min(usableCores(), kConversionThreads)) {
        for (size_t i = 0; i < kFramesInFlight; ++i) {
            freeShown.push(Frame(av_frame_alloc()));
            freeConverted.push(Frame(av_frame_alloc()));
        }
    }

    std::unique_ptr<VideoFile> file;
    ColourConverter converter;
    // Neither pool is ever closed, so pop() on one waits for a buffer and its result can be
    // dereferenced unchecked.
    WorkQueue<Frame> freeShown{kFramesInFlight};
    WorkQueue<Frame> freeConverted{kFramesInFlight};
    WorkQueue<Job> toConvert{kFramesInFlight};
    WorkQueue<Job> toEncode{kFramesInFlight};
    // Both threads must be joined before the pipeline is destroyed, since destroying a joinable
    // std::thread terminates the program.
    std::thread converting;
    std::thread encoding;
};

VideoRecorder::VideoRecorder(const VideoSettings& settings, ProgressLine* progress)
    : settings_(settings), progress_(progress), track_(settings.framesPerSecond) {}

std::unique_ptr<VideoRecorder> VideoRecorder::create(const VideoSettings& settings, ProgressLine* progress,
                                                     std::string& error) {
    std::unique_ptr<VideoFile> file = VideoFile::create(settings, error);
    if (!file) return nullptr;
    std::unique_ptr<VideoRecorder> recorder(new VideoRecorder(settings, progress));
    recorder->pipeline_ = std::make_unique<Pipeline>(std::move(file), settings.width, settings.height);
    Pipeline& p = *recorder->pipeline_;
    if (!p.converter.ready()) {
        error = "libswscale cannot convert " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                " frames";
        recorder->pipeline_.reset();
        // No thread has started and the pipeline is gone, so this keeps the destructor from
        // calling finish().
        recorder->finished_ = true;
        std::remove(settings.path.c_str());
        return nullptr;
    }
    VideoRecorder* self = recorder.get();
    p.converting = std::thread([self, &p] {
        while (std::optional<Job> job = p.toConvert.pop()) {
            // The sound moves on even when there is no picture, which is how the end of the track
            // reaches the encoder.
            Job out{nullptr, std::move(job->sound)};
            if (job->frame) {
                out.frame = std::move(*p.freeConverted.pop());
                if (!self->failed_ && !p.converter.convert(job->frame.get(), out.frame.get()))
                    self->fail("the colour conversion failed");
                p.freeShown.push(std::move(job->frame));
            }
            p.toEncode.push(std::move(out));
        }
        // Closed only after the last converted job is queued: the encoder drains what is left,
        // then its pop() gives nullopt and its loop ends.
        p.toEncode.close();
    });
    p.encoding = std::thread([self, &p] {
        while (std::optional<Job> job = p.toEncode.pop()) {
            if (!self->failed_ && job->frame) {
                if (p.file->writeFrame(job->frame.get())) {
                    ++self->written_;
                    if (self->progress_) self->progress_->update(self->written_);
                } else {
                    self->fail(p.file->error());
                }
            }
            // Each job's sound follows its picture on this one thread, as VideoFile requires a
            // single writer.
            if (!self->failed_ && !p.file->writeSound(job->sound.data(), int64_t(job->sound.size() / 2)))
                self->fail(p.file->error());
            if (job->frame) p.freeConverted.push(std::move(job->frame));
        }
        if (!self->failed_ && self->written_ > 0 && !p.file->finish()) self->fail(p.file->error());
    });
    return recorder;
}

VideoRecorder::~VideoRecorder() {
    if (!finished_) finish({});
}

void VideoRecorder::fail(const std::string& reason) {
    std::lock_guard lock(errorMutex_);
    // The first reason is kept, because later failures are often consequences of it. The text is
    // set before the flag, so a thread that sees failed_ and calls error() finds the reason.
    if (!failed_) error_ = reason;
    failed_ = true;
}

std::string VideoRecorder::error() const {
    std::lock_guard lock(errorMutex_);
    return error_;
}

bool VideoRecorder::addFrame(media::raster::ConstCanvas pixels, const std::vector<int16_t>& played) {
    if (failed_ || finished_) return false;
    if (pixels.width != settings_.width || pixels.height != settings_.height) {
        fail("a frame of " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " in a " +
             std::to_string(settings_.width) + "x" + std::to_string(settings_.height) + " video");
        return false;
    }
    Pipeline& p = *pipeline_;
    // Pictures are numbered from 1, and a picture of the wrong size has already been turned away
    // without being counted.
    const SoundPiece piece = track_.atPicture(++shown_, int64_t(played.size() / 2));
    Frame frame = std::move(*p.freeShown.pop());
    if (!p.converter.take(pixels.pixels, frame.get())) {
        p.freeShown.push(std::move(frame));
        fail("out of memory");
        return false;
    }
    p.toConvert.push({std::move(frame), soundOf(piece, played)});
    return !failed_;
}

bool VideoRecorder::finish(const std::vector<int16_t>& played) {
    if (finished_) return !failed_;
    finished_ = true;
    Pipeline& p = *pipeline_;
    // Queued behind every picture, so the remaining sound is written last. The order below matters
    // too: the converter closes the encoder's queue as it ends, so the second join can return.
    p.toConvert.push({nullptr, soundOf(track_.atEnd(shown_, int64_t(played.size() / 2)), played)});
    p.toConvert.close();
    p.converting.join();
    p.encoding.join();
    if (progress_ && written_ > 0) progress_->finish(written_);
    // Destroys the VideoFile, closing the file before the removal below.
    pipeline_.reset();
    if (shown_ == 0) {
        std::remove(settings_.path.c_str());
        if (!failed_) fail("no frame was shown: " + settings_.path + " not written");
    }
    return !failed_;
}

}  // namespace sim::video
