#include "tools/sim/recording/video_recorder.h"

#include <algorithm>
#include <new>
#include <optional>

#include "tools/sim/recording/colour_converter.h"
#include "tools/sim/recording/ffmpeg_handles.h"
#include "tools/sim/recording/work_queue.h"

namespace tools::sim::recording {
namespace {

// Pictures in flight between the show and the encoder: enough to ride over an encoder's uneven
// pace, few enough that an interrupted show ends promptly.
constexpr size_t kFramesInFlight = 4;

// Adds the samples of `piece` to `sound`: its frames of what the device played, then its silence.
void addSound(const SoundPiece& piece, const std::vector<int16_t>& played, std::vector<int16_t>& sound) {
    sound.insert(sound.end(), played.begin() + 2 * piece.from, played.begin() + 2 * piece.to);
    sound.resize(sound.size() + size_t(2 * piece.silence), 0);
}

}  // namespace

// A frame on its way (none for the sound that ends the track), with the sound that joined the
// track since the last one.
struct VideoRecorder::Job {
    Frame frame;
    std::vector<int16_t> sound;
};

struct VideoRecorder::Pipeline {
    Pipeline(std::unique_ptr<VideoFile> file, int64_t width, int64_t height)
        : file(std::move(file)), converter(width, height) {
        for (size_t i = 0; i < kFramesInFlight; ++i) freeConverted.push(Frame(av_frame_alloc()));
    }

    std::unique_ptr<VideoFile> file;
    ColourConverter converter;
    WorkQueue<Frame> freeConverted{kFramesInFlight};
    WorkQueue<Job> toEncode{kFramesInFlight};
    std::vector<int16_t> sound;  // joined the track since the last picture
    std::thread encoding;
};

VideoRecorder::VideoRecorder(const VideoSettings& settings, ProgressLine* progress)
    : settings_(settings), progress_(progress), track_(settings.refreshHz) {}

std::unique_ptr<VideoRecorder> VideoRecorder::create(const VideoSettings& settings, ProgressLine* progress,
                                                     std::string& error) {
    std::unique_ptr<VideoFile> file = VideoFile::create(settings, error);
    if (!file) return nullptr;
    std::unique_ptr<VideoRecorder> recorder(new VideoRecorder(settings, progress));
    recorder->pipeline_ = std::make_unique<Pipeline>(std::move(file), settings.width, settings.height);
    Pipeline& p = *recorder->pipeline_;
    VideoRecorder* self = recorder.get();
    p.encoding = std::thread([self, &p] {
        while (std::optional<Job> job = p.toEncode.pop()) {
            // Memory running out fails the recording, not the runner: the frame still goes back,
            // so the show never waits for it.
            try {
                self->encode(*job, *p.file);
            } catch (const std::bad_alloc&) {
                self->fail("out of memory");
            }
            if (job->frame) p.freeConverted.push(std::move(job->frame));
        }
        try {
            if (!self->failed_ && self->written_ > 0 && !p.file->finish()) self->fail(p.file->error());
        } catch (const std::bad_alloc&) {
            self->fail("out of memory");
        }
    });
    return recorder;
}

void VideoRecorder::encode(const Job& job, VideoFile& file) {
    if (!failed_ && job.frame) {
        if (file.writeFrame(job.frame.get())) {
            ++written_;
            if (progress_) progress_->update(written_);
        } else {
            fail(file.error());
        }
    }
    if (!failed_ && !file.writeSound(job.sound.data(), int64_t(job.sound.size() / 2))) fail(file.error());
}

VideoRecorder::~VideoRecorder() {
    if (!finished_) finish({});
}

void VideoRecorder::fail(const std::string& reason) {
    std::lock_guard lock(errorMutex_);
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
    addSound(track_.atPicture(++shown_, int64_t(played.size() / 2)), played, p.sound);
    if ((shown_ - 1) % settings_.presentsPerPicture != 0) return !failed_;
    ++pictures_;
    Frame frame = std::move(*p.freeConverted.pop());
    if (!p.converter.convert(pixels.pixels, frame.get())) {
        p.freeConverted.push(std::move(frame));
        fail("out of memory");
        return false;
    }
    p.toEncode.push({std::move(frame), std::move(p.sound)});
    p.sound.clear();
    return !failed_;
}

bool VideoRecorder::finish(const std::vector<int16_t>& played) {
    if (finished_) return !failed_;
    finished_ = true;
    Pipeline& p = *pipeline_;
    // The last picture lasts its whole share of presents, and the sound as long.
    addSound(track_.atEnd(pictures_ * settings_.presentsPerPicture, int64_t(played.size() / 2)), played, p.sound);
    p.toEncode.push({nullptr, std::move(p.sound)});
    p.toEncode.close();
    p.encoding.join();
    if (progress_ && written_ > 0) progress_->finish(written_);
    if (shown_ == 0) {
        pipeline_.reset();
        removeVideo(settings_.path);
        if (!failed_) fail("no frame was shown: " + settings_.path + " not written");
        return false;
    }
    if (failed_) {
        // What was written plays when the container can still be closed on it; else nothing is left.
        const bool plays = written_ > 0 && p.file->salvage();
        pipeline_.reset();
        std::lock_guard lock(errorMutex_);
        if (plays) error_ += "; " + settings_.path + " holds the first " + std::to_string(written_) + " pictures";
        else if (removeVideo(settings_.path)) error_ += "; " + settings_.path + " removed";
        return false;
    }
    pipeline_.reset();
    return true;
}

}  // namespace tools::sim::recording
