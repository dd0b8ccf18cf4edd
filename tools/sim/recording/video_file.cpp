#include "tools/sim/recording/video_file.h"

#include <filesystem>

#include "tools/sim/recording/ffmpeg_handles.h"
#include "tools/sim/recording/segmented_encoder.h"
#include "tools/sim/recording/sound_encoder.h"
#include "tools/sim/recording/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace tools::sim::recording {
namespace {

// "cannot write FILE: why" for a failed write to `container`'s file.
std::string cannotWrite(const AVFormatContext* container, int status) {
    return std::string("cannot write ") + container->url + ": " + writeFailure(status);
}

}  // namespace

struct VideoFile::Streams {
    AVFormatContext* container = nullptr;
    bool finished = false;
    std::unique_ptr<SegmentedEncoder> video;
    std::unique_ptr<SoundEncoder> sound;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVRational videoTimeBase{1, 60};
    int writeStatus = 0;  // of the container's first failed write of a video packet

    // Writes a video packet from the encoders, its times in videoTimeBase.
    bool writeVideo(AVPacket* packet);
    // Why the video encoders stopped: the container's write, or the encoder.
    std::string videoError() const;
    // Writes a sound packet from the encoder, its times in the encoder's time base.
    bool writeSound(AVPacket* packet, std::string& error);
    // Writes the container's index and closes the file; false, with `error`, when it cannot.
    bool close(std::string& error);

    ~Streams() {
        video.reset();  // its last packets still go to the container
        if (container) {
            if (container->pb) avio_closep(&container->pb);
            avformat_free_context(container);
        }
    }
};

double picturesPerSecond(const VideoSettings& s) { return double(s.refreshHz) / double(s.presentsPerPicture); }

VideoFile::VideoFile() : streams_(std::make_unique<Streams>()) {}
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::create(const VideoSettings& s, std::string& error) {
    // The libraries' own chatter stays off the runner's stderr: failures come back as one line.
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<VideoFile> file(new VideoFile);
    Streams& st = *file->streams_;
    int status = avformat_alloc_output_context2(&st.container, nullptr, s.format.container, s.path.c_str());
    if (status < 0 || !st.container) {
        error = std::string("no ") + s.format.container + " container: " + ffmpegError(status);
        return nullptr;
    }
    const bool globalHeader = st.container->oformat->flags & AVFMT_GLOBALHEADER;

    const Split split = splitFor(s);
    st.video = std::make_unique<SegmentedEncoder>(
        [s, split, globalHeader](std::string& why) { return openVideoEncoder(s, split, globalHeader, why); },
        [&st](AVPacket* packet) { return st.writeVideo(packet); }, split.segmentFrames, split.encoders);
    if (!st.video->start()) {
        error = st.video->error();
        return nullptr;
    }
    st.videoStream = avformat_new_stream(st.container, nullptr);
    if (!st.videoStream || avcodec_parameters_from_context(st.videoStream->codecpar, st.video->firstEncoder()) < 0) {
        error = "out of memory";
        return nullptr;
    }
    st.videoTimeBase = av_inv_q(pictureRate(s));
    st.videoStream->time_base = st.videoTimeBase;
    st.videoStream->avg_frame_rate = pictureRate(s);
    st.videoStream->r_frame_rate = st.videoStream->avg_frame_rate;

    st.sound = SoundEncoder::create(
        s, globalHeader, [&st](AVPacket* packet, std::string& why) { return st.writeSound(packet, why); }, error);
    if (!st.sound) return nullptr;
    st.soundStream = avformat_new_stream(st.container, nullptr);
    if (!st.soundStream || avcodec_parameters_from_context(st.soundStream->codecpar, st.sound->context()) < 0) {
        error = "out of memory";
        return nullptr;
    }
    st.soundStream->time_base = st.sound->context()->time_base;

    status = avio_open(&st.container->pb, s.path.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        error = cannotWrite(st.container, status);
        return nullptr;
    }
    AVDictionary* options = nullptr;
    // The index at the front, so a browser or phone starts playing before the whole file is in.
    if (s.format.indexAtFront) av_dict_set(&options, "movflags", "+faststart", 0);
    status = avformat_write_header(st.container, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = cannotWrite(st.container, status);
        file.reset();
        removeVideo(s.path);
        return nullptr;
    }
    return file;
}

bool VideoFile::Streams::writeVideo(AVPacket* p) {
    // Each video packet is one picture's period long.
    if (p->duration == 0) p->duration = 1;
    av_packet_rescale_ts(p, videoTimeBase, videoStream->time_base);
    p->stream_index = videoStream->index;
    const int status = av_interleaved_write_frame(container, p);
    if (status < 0 && !writeStatus) writeStatus = status;
    return status >= 0;
}

bool VideoFile::Streams::writeSound(AVPacket* p, std::string& error) {
    av_packet_rescale_ts(p, sound->context()->time_base, soundStream->time_base);
    p->stream_index = soundStream->index;
    const int status = av_interleaved_write_frame(container, p);
    if (status < 0) error = cannotWrite(container, status);
    return status >= 0;
}

std::string VideoFile::Streams::videoError() const {
    if (writeStatus) return cannotWrite(container, writeStatus);
    return video->error();
}

bool VideoFile::writeFrame(AVFrame* frame) {
    if (streams_->video->send(frame)) return true;
    error_ = streams_->videoError();
    return false;
}

bool VideoFile::writeSound(const int16_t* samples, int64_t count) {
    return streams_->sound->write(samples, count, error_);
}

bool VideoFile::finish() {
    Streams& st = *streams_;
    if (st.finished) return true;
    st.finished = true;
    if (!st.sound->finish(error_)) return false;
    if (!st.video->finish()) {
        error_ = st.videoError();
        return false;
    }
    return st.close(error_);
}

bool VideoFile::Streams::close(std::string& error) {
    int status = av_write_trailer(container);
    if (status >= 0) status = avio_closep(&container->pb);
    if (status < 0) {
        error = cannotWrite(container, status);
        return false;
    }
    return true;
}

bool VideoFile::salvage() {
    Streams& st = *streams_;
    if (st.finished) return false;
    st.finished = true;
    st.video.reset();
    std::string ignored;
    return st.writeStatus == 0 && st.close(ignored);
}

bool removeVideo(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) && std::filesystem::remove(path, ignored);
}

}  // namespace tools::sim::recording
