#include "tools/sim/recording/video_encoder.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tools/sim/recording/codec_levels.h"
#include "tools/sim/recording/cores.h"
#include "tools/sim/recording/ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
}

namespace tools::sim::recording {
namespace {

// The sending size: the video's bits a second at 1920x1080, at any frame rate, leaving room in
// 4 Mbit/s for the sound and the container; other sizes get it in proportion to their pixels'
// power 0.6, as detail grows slower than the pixel count.
constexpr double kSendBitRate = 3.4e6;
constexpr double kSendPixels = 1920.0 * 1080;
constexpr double kSendScaling = 0.6;
// What a sending encoder may spend above its average over the rate buffer's span, and that span.
constexpr double kSendPeak = 2;
constexpr double kSendBufferSeconds = 2;
// A key frame every two seconds, so players can seek; five at the sending size, where a key
// frame of the snow costs as much as a dozen others.
constexpr int kKeyFrameSeconds = 2;
constexpr int kSendKeyFrameSeconds = 5;

// A VP9 encoder's memory at the sending size beside the pictures queued for it, and what the
// queued pictures and encoders together may hold: a recording's memory does not grow with the
// cores.
constexpr int64_t kVp9EncoderBytes = 80'000'000;
constexpr int64_t kQueuedBytes = 400'000'000;
// An encoder's threads: more gain little speed and hold more pictures each.
constexpr int kMostThreads = 8;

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
        const ConstantQuality& e = constantQuality(*s.format.video, s.quality);
        need.peakBitRate = int64_t(e.peakPerPixel * double(s.width * s.height) * picturesPerSecond(s));
    }
    // The runner's option check refuses sizes no level holds.
    return *levelFor(*s.format.video, need);
}

// The sending x264 preset and VP9 cpu-used: a 1920x1080 show encodes as fast as it plays on two
// cores.
constexpr const char* kSendH264Speed = "veryfast";
constexpr const char* kSendVp9Speed = "6";

void x264Options(const VideoSettings& s, const CodecLevel& level, AVCodecContext* c, AVDictionary** options) {
    c->level = level.number;
    if (s.quality == VideoQuality::Send) {
        av_dict_set(options, "preset", kSendH264Speed, 0);
        // The structural similarity a viewer sees, rather than the signal's.
        av_dict_set(options, "tune", "ssim", 0);
    } else {
        const ConstantQuality& e = constantQuality(kH264, s.quality);
        av_dict_set(options, "preset", e.speed, 0);
        av_dict_set(options, "crf", e.crf, 0);
        // Without the perceptual tunings, which spend bits on texture the eye likes and lose
        // about a decibel on the snow at the same size.
        av_dict_set(options, "tune", "psnr", 0);
    }
}

void vp9Options(const VideoSettings& s, const CodecLevel& level, AVCodecContext* c, AVDictionary** options) {
    av_dict_set(options, "level", std::to_string(level.number / 10.0).c_str(), 0);
    av_dict_set(options, "deadline", "realtime", 0);
    if (s.quality == VideoQuality::Send) {
        av_dict_set(options, "cpu-used", kSendVp9Speed, 0);
    } else {
        const ConstantQuality& e = constantQuality(kVp9, s.quality);
        // Constant quality, the level's rate its ceiling.
        c->bit_rate = level.maxBitRate;
        av_dict_set(options, "crf", e.crf, 0);
        av_dict_set(options, "cpu-used", e.speed, 0);
    }
    av_dict_set(options, "row-mt", "1", 0);
    // Tiles of at least 256 columns each let rows be encoded in parallel.
    int tileColumns = 0;
    while (tileColumns < 6 && (s.width >> (tileColumns + 1)) >= 256) ++tileColumns;
    av_dict_set_int(options, "tile-columns", tileColumns, 0);
}

}  // namespace

AVCodecContext* openVideoEncoder(const VideoSettings& s, const Split& split, bool globalHeader, std::string& error) {
    const bool send = s.quality == VideoQuality::Send;
    AVCodecContext* c = encoderContext(s.format.video->encoder, error);
    if (!c) return nullptr;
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
    s.format.video->options(s, level, c, &options);
    return openEncoder(c, options, "the video", error);
}

Split splitFor(const VideoSettings& s) {
    const int cores = usableCores();
    // At the sending size one encoder's rate control sees the whole video: segments, each
    // starting afresh, would miss its size by a third.
    if (!s.format.video->segments || s.quality == VideoQuality::Send) return {0, 1, std::min(cores, kMostThreads)};
    const int threads = int(std::clamp<int64_t>(s.width * s.height / 65536, 1, std::min(4, cores)));
    const int64_t segmentFrames = std::max<int64_t>(1, int64_t(std::lround(picturesPerSecond(s))));
    const int64_t segmentBytes = segmentFrames * s.width * s.height * 3 / 2 + kVp9EncoderBytes;
    const int encoders =
        int(std::clamp<int64_t>(std::min<int64_t>(cores / threads, kQueuedBytes / segmentBytes), 1, 8));
    if (encoders == 1) return {0, 1, std::min(cores, kMostThreads)};
    return {segmentFrames, encoders, threads};
}

AVRational pictureRate(const VideoSettings& s) {
    AVRational rate{};
    av_reduce(&rate.num, &rate.den, s.refreshHz, s.presentsPerPicture, INT_MAX);
    return rate;
}

const VideoCodec kH264{.name = "H.264",
                       .encoder = "libx264",
                       .levels = &kH264Levels,
                       .evenSides = true,
                       .segments = false,  // x264 keeps the cores busy on its own
                       .draft = {"26", "ultrafast", 0.4},
                       .good = {"20", "superfast", 0.8},
                       .high = {"14", "veryfast", 1.6},
                       .options = x264Options};
const VideoCodec kVp9{.name = "VP9",
                      .encoder = "libvpx-vp9",
                      .levels = &kVp9Levels,
                      .evenSides = false,
                      .segments = true,
                      .draft = {"36", "8", 0.4},
                      .good = {"24", "8", 0.8},
                      .high = {"16", "6", 1.6},
                      .options = vp9Options};

}  // namespace tools::sim::recording
