#include "tools/sim/video/video_recorder.h"

#include <algorithm>
#include <optional>

#include "tools/sim/video/colour_converter.h"
#include "tools/sim/video/work_queue.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace sim::video {
namespace {

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// A frame on its way (none for the sound that ends the track), with the sound that joined the
// track when it was shown.
struct Job {
    Frame frame;
    std::vector<int16_t> sound;
};

// Frames in flight between each pair of stages: enough to ride over an encoder's uneven pace,
// few enough that an interrupted show ends promptly.
constexpr size_t kFramesInFlight = 4;
// libswscale's slices per frame: a 1920x1080 conversion at 4 slices keeps up with the drawing.
constexpr int kConversionThreads = 4;

}  // namespace

struct VideoRecorder::Pipeline {
    Pipeline(std::unique_ptr<VideoFile> file, int64_t width, int64_t height)
        : file(std::move(file)),
          converter(width, height, int(std::min<unsigned>(kConversionThreads, std::max(1u, std::thread::hardware_concurrency())))) {
        for (size_t i = 0; i < kFramesInFlight; ++i) {
            freeShown.push(Frame(av_frame_alloc()));
            freeConverted.push(Frame(av_frame_alloc()));
        }
    }

    std::unique_ptr<VideoFile> file;
    ColourConverter converter;
    WorkQueue<Frame> freeShown{kFramesInFlight};
    WorkQueue<Frame> freeConverted{kFramesInFlight};
    WorkQueue<Job> toConvert{kFramesInFlight};
    WorkQueue<Job> toEncode{kFramesInFlight};
    std::thread converting;
    std::thread encoding;
};

VideoRecorder::VideoRecorder(VideoSettings settings, ProgressLine* progress)
    : settings_(std::move(settings)), progress_(progress), track_(settings_.framesPerSecond) {}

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

std::vector<int16_t> VideoRecorder::soundOf(const SoundPiece& piece, const std::vector<int16_t>& played) const {
    std::vector<int16_t> sound;
    sound.reserve(size_t(2 * (piece.to - piece.from + piece.silence)));
    sound.insert(sound.end(), played.begin() + 2 * piece.from, played.begin() + 2 * piece.to);
    sound.resize(sound.size() + size_t(2 * piece.silence), 0);
    return sound;
}

bool VideoRecorder::addFrame(media::raster::ConstCanvas pixels, const std::vector<int16_t>& played) {
    if (failed_ || finished_) return false;
    ++shown_;
    if (!pipeline_) {
        settings_.width = pixels.width;
        settings_.height = pixels.height;
        std::string error;
        std::unique_ptr<VideoFile> file = VideoFile::create(settings_, error);
        if (!file) {
            fail(error);
            return false;
        }
        pipeline_ = std::make_unique<Pipeline>(std::move(file), pixels.width, pixels.height);
        if (!pipeline_->converter.ready()) {
            fail("libswscale cannot convert " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                 " frames");
            pipeline_.reset();
            return false;
        }
        Pipeline& p = *pipeline_;
        p.converting = std::thread([this, &p] {
            while (std::optional<Job> job = p.toConvert.pop()) {
                Job out{nullptr, std::move(job->sound)};
                if (job->frame) {
                    out.frame = std::move(*p.freeConverted.pop());
                    if (!failed_ && !p.converter.convert(job->frame.get(), out.frame.get()))
                        fail("the colour conversion failed");
                    p.freeShown.push(std::move(job->frame));
                }
                p.toEncode.push(std::move(out));
            }
            p.toEncode.close();
        });
        p.encoding = std::thread([this, &p] {
            while (std::optional<Job> job = p.toEncode.pop()) {
                if (!failed_ && job->frame) {
                    if (p.file->writeFrame(job->frame.get())) {
                        ++written_;
                        if (progress_) progress_->update(written_);
                    } else {
                        fail(p.file->error());
                    }
                }
                if (!failed_ && !p.file->writeSound(job->sound.data(), int64_t(job->sound.size() / 2)))
                    fail(p.file->error());
                if (job->frame) p.freeConverted.push(std::move(job->frame));
            }
            if (!failed_ && !p.file->finish()) fail(p.file->error());
        });
    }
    Pipeline& p = *pipeline_;
    const SoundPiece piece = track_.atPicture(shown_, int64_t(played.size() / 2));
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
    if (!pipeline_) {
        if (!failed_) fail("no frame was shown");
        return false;
    }
    Pipeline& p = *pipeline_;
    p.toConvert.push({nullptr, soundOf(track_.atEnd(shown_, int64_t(played.size() / 2)), played)});
    p.toConvert.close();
    p.converting.join();
    p.encoding.join();
    if (progress_) progress_->finish(written_);
    pipeline_.reset();
    return !failed_;
}

}  // namespace sim::video
