#include "tools/sim/video/video_file.h"

#include "media/constants.h"
#include "tools/sim/video/codec_levels.h"
#include "tools/sim/video/cores.h"
#include "tools/sim/video/ffmpeg_handles.h"
#include "tools/sim/video/segmented_encoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace sim::video {
namespace {

// Each constant quality's encoder settings, in VideoQuality's order from draft. The figures were
// chosen by measuring decoded frames against the shown ones over whole 1920x1080 shows; the
// speeds keep such a show's encoding about as fast as it plays on 16 cores.
struct EncoderSettings {
    const char* crf;
    const char* speed;    // x264's preset; VP9's cpu-used
    double peakPerPixel;  // the bits a picture's pixel may take at the peak, for the level
};
constexpr EncoderSettings kH264Settings[] = {
    {"26", "ultrafast", 0.4}, {"20", "superfast", 0.8}, {"14", "veryfast", 1.6}};
constexpr EncoderSettings kVp9Settings[] = {{"36", "8", 0.4}, {"24", "8", 0.8}, {"16", "6", 1.6}};

// The sending size: the video's bits a second at 1920x1080, at any frame rate, leaving room in
// 4 Mbit/s for the sound and the container; other sizes get it in proportion to their pixels'
// power 0.6, as detail grows slower than the pixel count.
constexpr double kSendBitRate = 3.4e6;
constexpr double kSendPixels = 1920.0 * 1080;
constexpr double kSendScaling = 0.6;
// What a sending encoder may spend above its average over the rate buffer's span, and that span.
constexpr double kSendPeak = 2;
constexpr double kSendBufferSeconds = 2;
// The sending x264 preset and VP9 cpu-used: a 1920x1080 show encodes as fast as it plays on two
// cores.
constexpr const char* kSendH264Speed = "veryfast";
constexpr const char* kSendVp9Speed = "6";

// A key frame every two seconds, so players can seek; five at the sending size, where a key
// frame of the snow costs as much as a dozen others.
constexpr int kKeyFrameSeconds = 2;
constexpr int kSendKeyFrameSeconds = 5;
constexpr int64_t kAacBitRate = 192000;
constexpr int64_t kOpusBitRate = 160000;
constexpr int64_t kSendAacBitRate = 128000;
constexpr int64_t kSendOpusBitRate = 96000;
constexpr int kOpusRate = 48000;

// "cannot write FILE: why" for a failed write to `container`'s file.
std::string cannotWrite(const AVFormatContext* container, int status) {
    return std::string("cannot write ") + container->url + ": " + writeFailure(status);
}

struct ResamplerDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

}  // namespace

struct VideoFile::Streams {
    AVFormatContext* container = nullptr;
    bool finished = false;
    std::unique_ptr<SegmentedEncoder> video;
    Codec sound;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
    std::unique_ptr<AVAudioFifo, FifoDeleter> soundFifo;
    Frame soundFrame;
    Packet packet;
    AVRational videoTimeBase{1, 60};
    std::vector<uint8_t> converted;  // the resampler's output before it joins the FIFO
    int64_t soundSamplesOut = 0;     // at the codec's rate
    int writeStatus = 0;             // of the container's first failed write

    // Writes a video packet from the encoders, its times in videoTimeBase.
    bool writeVideo(AVPacket* packet);
    // Why the video encoders stopped: the container's write, or the encoder.
    std::string videoError() const;
    // Resamples `count` frames into the FIFO; nullptr drains what the resampler holds back.
    bool resample(const int16_t* samples, int64_t count);
    // Writes the container's index and closes the file; false, with `error`, when it cannot.
    bool close(std::string& error);
    // Encodes whole codec frames from the FIFO; with `all`, the last part frame too.
    bool encodeSound(bool all, std::string& error);

    ~Streams() {
        video.reset();  // its last packets still go to the container
        if (container) {
            if (container->pb) avio_closep(&container->pb);
            avformat_free_context(container);
        }
    }
};

namespace {

// The video's pictures a second, exactly.
AVRational pictureRate(const VideoSettings& s) {
    AVRational rate{};
    av_reduce(&rate.num, &rate.den, s.refreshHz, s.presentsPerPicture, INT_MAX);
    return rate;
}

}  // namespace

double picturesPerSecond(const VideoSettings& s) { return double(s.refreshHz) / double(s.presentsPerPicture); }

VideoFile::VideoFile() : streams_(std::make_unique<Streams>()) {}
VideoFile::~VideoFile() = default;

namespace {

// A VP9 encoder's memory at the sending size beside the pictures queued for it, and what the
// queued pictures and encoders together may hold: a recording's memory does not grow with the
// cores.
constexpr int64_t kVp9EncoderBytes = 80'000'000;
constexpr int64_t kQueuedBytes = 400'000'000;
// An encoder's threads: more gain little speed and hold more pictures each.
constexpr int kMostThreads = 8;

// How the video is split between encoders: x264 keeps the cores busy on its own; one VP9
// encoder uses a thread for about every 64K pixels, up to four, so at a constant quality
// segments of a second, each beginning on a key frame, encode at once on the other cores, as
// many as the memory allows.
struct Split {
    int64_t segmentFrames;  // 0: one encoder for the whole video
    int encoders;
    int threadsEach;  // 0: as many as the encoder finds useful
};

Split splitFor(const VideoSettings& s) {
    const int cores = usableCores();
    if (s.format.video == VideoCodec::H264) return {0, 1, std::min(cores, kMostThreads)};
    // At the sending size one encoder's rate control sees the whole video: segments, each
    // starting afresh, would miss its size by a third.
    if (s.quality == VideoQuality::Send) return {0, 1, std::min(cores, kMostThreads)};
    const int threads = int(std::clamp<int64_t>(s.width * s.height / 65536, 1, std::min(4, cores)));
    const int64_t segmentFrames = std::max<int64_t>(1, int64_t(std::lround(picturesPerSecond(s))));
    const int64_t segmentBytes = segmentFrames * s.width * s.height * 3 / 2 + kVp9EncoderBytes;
    const int encoders =
        int(std::clamp<int64_t>(std::min<int64_t>(cores / threads, kQueuedBytes / segmentBytes), 1, 8));
    if (encoders == 1) return {0, 1, std::min(cores, kMostThreads)};
    return {segmentFrames, encoders, threads};
}

// The video's average bits a second at the sending size.
int64_t sendBitRate(const VideoSettings& s) {
    return int64_t(kSendBitRate * std::pow(double(s.width * s.height) / kSendPixels, kSendScaling));
}

// The level the video declares, from its size, its picture rate and the peak its quality wants.
CodecLevel levelOf(const VideoSettings& s) {
    LevelNeed need{s.width, s.height, picturesPerSecond(s), 0};
    if (s.quality == VideoQuality::Send) {
        need.peakBitRate = int64_t(kSendPeak * double(sendBitRate(s)));
    } else {
        const EncoderSettings& e =
            (s.format.video == VideoCodec::H264 ? kH264Settings : kVp9Settings)[int(s.quality) - 1];
        need.peakBitRate = int64_t(e.peakPerPixel * double(s.width * s.height) * picturesPerSecond(s));
    }
    // The runner's option check refuses sizes no level holds.
    return *levelFor(s.format.video, need);
}

// The encoder of that name; nullptr, with the reason in `error`, when this FFmpeg lacks it.
const AVCodec* encoderNamed(const char* name, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) error = std::string("this FFmpeg has no ") + name + " encoder";
    return codec;
}

AVCodecContext* openVideoEncoder(const VideoSettings& s, const Split& split, bool globalHeader, std::string& error) {
    const bool h264 = s.format.video == VideoCodec::H264;
    const bool send = s.quality == VideoQuality::Send;
    const char* name = h264 ? "libx264" : "libvpx-vp9";
    const AVCodec* codec = encoderNamed(name, error);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) {
        error = "out of memory";
        return nullptr;
    }
    const AVRational rate = pictureRate(s);
    c->width = int(s.width);
    c->height = int(s.height);
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = av_inv_q(rate);
    c->framerate = rate;
    const int keySeconds = send ? kSendKeyFrameSeconds : kKeyFrameSeconds;
    c->gop_size = int(split.segmentFrames > 0 ? split.segmentFrames : std::lround(av_q2d(rate) * keySeconds));
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->thread_count = split.threadsEach;
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // The rate limits of the level the file declares: a player of that level plays it.
    const CodecLevel level = levelOf(s);
    c->rc_max_rate = level.maxBitRate;
    c->rc_buffer_size = int(std::min<int64_t>(level.bufferBits, INT32_MAX));
    if (send) {
        c->bit_rate = sendBitRate(s);
        c->rc_max_rate = std::min(c->rc_max_rate, int64_t(kSendPeak * double(c->bit_rate)));
        c->rc_buffer_size =
            int(std::min<int64_t>(c->rc_buffer_size, int64_t(kSendBufferSeconds * double(c->rc_max_rate))));
    }

    AVDictionary* options = nullptr;
    if (h264) {
        c->level = level.number;
        if (send) {
            av_dict_set(&options, "preset", kSendH264Speed, 0);
            // The structural similarity a viewer sees, rather than the signal's.
            av_dict_set(&options, "tune", "ssim", 0);
        } else {
            const EncoderSettings e = kH264Settings[int(s.quality) - 1];
            av_dict_set(&options, "preset", e.speed, 0);
            av_dict_set(&options, "crf", e.crf, 0);
            // Without the perceptual tunings, which spend bits on texture the eye likes and lose
            // about a decibel on the snow at the same size.
            av_dict_set(&options, "tune", "psnr", 0);
        }
    } else {
        av_dict_set(&options, "level", std::to_string(level.number / 10.0).c_str(), 0);
        av_dict_set(&options, "deadline", "realtime", 0);
        if (send) {
            av_dict_set(&options, "cpu-used", kSendVp9Speed, 0);
        } else {
            const EncoderSettings e = kVp9Settings[int(s.quality) - 1];
            // Constant quality, the level's rate its ceiling.
            c->bit_rate = level.maxBitRate;
            av_dict_set(&options, "crf", e.crf, 0);
            av_dict_set(&options, "cpu-used", e.speed, 0);
        }
        av_dict_set(&options, "row-mt", "1", 0);
        // Tiles of at least 256 columns each let rows be encoded in parallel.
        int tileColumns = 0;
        while (tileColumns < 6 && (s.width >> (tileColumns + 1)) >= 256) ++tileColumns;
        av_dict_set_int(&options, "tile-columns", tileColumns, 0);
    }
    const int status = avcodec_open2(c, codec, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = std::string(name) + " refused the video: " + ffmpegError(status);
        avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

AVCodecContext* openSoundEncoder(const VideoSettings& s, bool globalHeader, std::string& error) {
    const bool opus = s.format.sound == SoundCodec::Opus;
    const char* name = opus ? "libopus" : "aac";
    const AVCodec* codec = encoderNamed(name, error);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) {
        error = "out of memory";
        return nullptr;
    }
    c->sample_rate = opus ? kOpusRate : int(media::kSoundRate);
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&c->ch_layout, 2);
    if (s.quality == VideoQuality::Send) c->bit_rate = opus ? kSendOpusBitRate : kSendAacBitRate;
    else c->bit_rate = opus ? kOpusBitRate : kAacBitRate;
    c->time_base = {1, c->sample_rate};
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int status = avcodec_open2(c, codec, nullptr);
    if (status < 0) {
        error = std::string(name) + " refused the sound: " + ffmpegError(status);
        avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

}  // namespace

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

    st.sound.reset(openSoundEncoder(s, globalHeader, error));
    if (!st.sound) return nullptr;
    st.soundStream = avformat_new_stream(st.container, nullptr);
    if (!st.soundStream || avcodec_parameters_from_context(st.soundStream->codecpar, st.sound.get()) < 0) {
        error = "out of memory";
        return nullptr;
    }
    st.soundStream->time_base = st.sound->time_base;
    // A player takes Matroska's codec delay (Opus's pre-skip) off every block's time, and the
    // muxer does not add it: the sound goes in that much later, or it would play 6.5 ms early.
    // MP4 places AAC's priming by an edit list of its own.
    if (s.format.sound == SoundCodec::Opus) st.soundSamplesOut = st.sound->initial_padding;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    SwrContext* resampler = nullptr;
    status = swr_alloc_set_opts2(&resampler, &st.sound->ch_layout, st.sound->sample_fmt, st.sound->sample_rate, &stereo,
                                 AV_SAMPLE_FMT_S16, int(media::kSoundRate), 0, nullptr);
    st.resampler.reset(resampler);
    if (status < 0 || swr_init(resampler) < 0) {
        error = "the sound's resampler would not start";
        return nullptr;
    }
    const int frameSize = st.sound->frame_size > 0 ? st.sound->frame_size : 1024;
    st.soundFifo.reset(av_audio_fifo_alloc(st.sound->sample_fmt, 2, frameSize * 4));
    st.soundFrame.reset(av_frame_alloc());
    if (!st.soundFifo || !st.soundFrame) {
        error = "out of memory";
        return nullptr;
    }
    st.packet.reset(av_packet_alloc());
    if (!st.packet) {
        error = "out of memory";
        return nullptr;
    }

    status = avio_open(&st.container->pb, s.path.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        error = "cannot write " + s.path + ": " + writeFailure(status);
        return nullptr;
    }
    AVDictionary* options = nullptr;
    // The index at the front, so a browser or phone starts playing before the whole file is in.
    if (s.format.video == VideoCodec::H264) av_dict_set(&options, "movflags", "+faststart", 0);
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

namespace {

// Sends `frame` (nullptr: the end) to the encoder and writes every packet it has ready.
bool encode(AVFormatContext* container, AVCodecContext* codec, AVStream* stream, AVPacket* packet, const AVFrame* frame,
            std::string& error) {
    int status = avcodec_send_frame(codec, frame);
    if (status < 0) {
        error = std::string("the ") + codec->codec->name + " encoder failed: " + ffmpegError(status);
        return false;
    }
    for (;;) {
        status = avcodec_receive_packet(codec, packet);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) {
            error = std::string("the ") + codec->codec->name + " encoder failed: " + ffmpegError(status);
            return false;
        }
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        status = av_interleaved_write_frame(container, packet);
        if (status < 0) {
            error = cannotWrite(container, status);
            return false;
        }
    }
}

}  // namespace

bool VideoFile::Streams::writeVideo(AVPacket* p) {
    // Each video packet is one picture's period long.
    if (p->duration == 0) p->duration = 1;
    av_packet_rescale_ts(p, videoTimeBase, videoStream->time_base);
    p->stream_index = videoStream->index;
    const int status = av_interleaved_write_frame(container, p);
    if (status < 0 && !writeStatus) writeStatus = status;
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

bool VideoFile::Streams::resample(const int16_t* samples, int64_t count) {
    const int room = swr_get_out_samples(resampler.get(), int(count));
    if (room < 0) return false;
    const int bytes = av_samples_get_buffer_size(nullptr, 2, room > 0 ? room : 1, sound->sample_fmt, 1);
    if (bytes < 0) return false;
    converted.resize(size_t(bytes));
    uint8_t* planes[2] = {};
    av_samples_fill_arrays(planes, nullptr, converted.data(), 2, room > 0 ? room : 1, sound->sample_fmt, 1);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(samples);
    const int made = swr_convert(resampler.get(), planes, room, samples ? &in : nullptr, int(count));
    if (made < 0) return false;
    return made == 0 || av_audio_fifo_write(soundFifo.get(), reinterpret_cast<void**>(planes), made) == made;
}

bool VideoFile::Streams::encodeSound(bool all, std::string& error) {
    const int frameSize = sound->frame_size > 0 ? sound->frame_size : 1024;
    while (av_audio_fifo_size(soundFifo.get()) >= (all ? 1 : frameSize)) {
        const int take = std::min(frameSize, av_audio_fifo_size(soundFifo.get()));
        av_frame_unref(soundFrame.get());
        soundFrame->nb_samples = take;
        soundFrame->format = sound->sample_fmt;
        soundFrame->sample_rate = sound->sample_rate;
        if (av_channel_layout_copy(&soundFrame->ch_layout, &sound->ch_layout) < 0 ||
            av_frame_get_buffer(soundFrame.get(), 0) < 0 ||
            av_audio_fifo_read(soundFifo.get(), reinterpret_cast<void**>(soundFrame->data), take) != take) {
            error = "out of memory";
            return false;
        }
        soundFrame->pts = soundSamplesOut;
        soundSamplesOut += take;
        if (!encode(container, sound.get(), soundStream, packet.get(), soundFrame.get(), error)) return false;
    }
    return true;
}

bool VideoFile::writeSound(const int16_t* samples, int64_t count) {
    Streams& st = *streams_;
    if (count <= 0) return true;
    if (!st.resample(samples, count)) {
        error_ = "the sound's resampler failed";
        return false;
    }
    return st.encodeSound(false, error_);
}

bool VideoFile::finish() {
    Streams& st = *streams_;
    if (st.finished) return true;
    st.finished = true;
    if (!st.resample(nullptr, 0)) {
        error_ = "the sound's resampler failed";
        return false;
    }
    if (!st.encodeSound(true, error_) ||
        !encode(st.container, st.sound.get(), st.soundStream, st.packet.get(), nullptr, error_))
        return false;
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

}  // namespace sim::video
