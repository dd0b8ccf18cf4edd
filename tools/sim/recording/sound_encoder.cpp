#include "tools/sim/recording/sound_encoder.h"

#include <algorithm>

#include "media/constants.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace tools::sim::recording {
namespace {

AVCodecContext* openSoundEncoder(const VideoSettings& s, bool globalHeader, std::string& error) {
    const SoundCodec& codec = *s.format.sound;
    AVCodecContext* c = encoderContext(codec.encoder, error);
    if (!c) return nullptr;
    c->sample_rate = codec.rate;
    c->sample_fmt = c->codec->sample_fmts ? c->codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&c->ch_layout, 2);
    c->bit_rate = s.quality == VideoQuality::Send ? codec.sendBitRate : codec.bitRate;
    c->time_base = {1, c->sample_rate};
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return openEncoder(c, nullptr, "the sound", error);
}

}  // namespace

const SoundCodec kAac{.encoder = "aac",
                      .rate = int(media::kSoundRate),
                      .bitRate = 192000,
                      .sendBitRate = 128000,
                      .timesAfterDelay = false};
// Opus's pre-skip, which Matroska's players take off every block's time (SoundEncoder::create).
const SoundCodec kOpus{
    .encoder = "libopus", .rate = 48000, .bitRate = 160000, .sendBitRate = 96000, .timesAfterDelay = true};

void SoundEncoder::ResamplerFree::operator()(SwrContext* s) const { swr_free(&s); }
void SoundEncoder::FifoFree::operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }

SoundEncoder::SoundEncoder(Writer write) : write_(std::move(write)) {}
SoundEncoder::~SoundEncoder() = default;

std::unique_ptr<SoundEncoder> SoundEncoder::create(const VideoSettings& s, bool globalHeader, Writer write,
                                                   std::string& error) {
    std::unique_ptr<SoundEncoder> encoder(new SoundEncoder(std::move(write)));
    SoundEncoder& e = *encoder;
    e.codec_.reset(openSoundEncoder(s, globalHeader, error));
    if (!e.codec_) return nullptr;
    // A player takes Matroska's codec delay (Opus's pre-skip) off every block's time, and the
    // muxer does not add it: the sound goes in that much later, or it would play 6.5 ms early.
    // MP4 places AAC's priming by an edit list of its own.
    if (s.format.sound->timesAfterDelay) e.samplesOut_ = e.codec_->initial_padding;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    SwrContext* resampler = nullptr;
    const int status =
        swr_alloc_set_opts2(&resampler, &e.codec_->ch_layout, e.codec_->sample_fmt, e.codec_->sample_rate, &stereo,
                            AV_SAMPLE_FMT_S16, int(media::kSoundRate), 0, nullptr);
    e.resampler_.reset(resampler);
    if (status < 0 || swr_init(resampler) < 0) {
        error = "the sound's resampler would not start";
        return nullptr;
    }
    e.fifo_.reset(av_audio_fifo_alloc(e.codec_->sample_fmt, 2, e.frameSize() * 4));
    e.frame_.reset(av_frame_alloc());
    e.packet_.reset(av_packet_alloc());
    if (!e.fifo_ || !e.frame_ || !e.packet_) {
        error = "out of memory";
        return nullptr;
    }
    return encoder;
}

bool SoundEncoder::resample(const int16_t* samples, int64_t count) {
    const int room = swr_get_out_samples(resampler_.get(), int(count));
    if (room < 0) return false;
    const int bytes = av_samples_get_buffer_size(nullptr, 2, room > 0 ? room : 1, codec_->sample_fmt, 1);
    if (bytes < 0) return false;
    converted_.resize(size_t(bytes));
    uint8_t* planes[2] = {};
    av_samples_fill_arrays(planes, nullptr, converted_.data(), 2, room > 0 ? room : 1, codec_->sample_fmt, 1);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(samples);
    const int made = swr_convert(resampler_.get(), planes, room, samples ? &in : nullptr, int(count));
    if (made < 0) return false;
    return made == 0 || av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes), made) == made;
}

int SoundEncoder::frameSize() const { return codec_->frame_size > 0 ? codec_->frame_size : 1024; }

bool SoundEncoder::encodeFrames(bool all, std::string& error) {
    const int frameSize = this->frameSize();
    while (av_audio_fifo_size(fifo_.get()) >= (all ? 1 : frameSize)) {
        const int take = std::min(frameSize, av_audio_fifo_size(fifo_.get()));
        av_frame_unref(frame_.get());
        frame_->nb_samples = take;
        frame_->format = codec_->sample_fmt;
        frame_->sample_rate = codec_->sample_rate;
        if (av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout) < 0 ||
            av_frame_get_buffer(frame_.get(), 0) < 0 ||
            av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame_->data), take) != take) {
            error = "out of memory";
            return false;
        }
        frame_->pts = samplesOut_;
        samplesOut_ += take;
        if (!encode(frame_.get(), error)) return false;
    }
    return true;
}

bool SoundEncoder::encode(const AVFrame* frame, std::string& error) {
    auto failed = [&](int status) {
        error = std::string("the ") + codec_->codec->name + " encoder failed: " + ffmpegError(status);
        return false;
    };
    int status = avcodec_send_frame(codec_.get(), frame);
    if (status < 0) return failed(status);
    for (;;) {
        status = avcodec_receive_packet(codec_.get(), packet_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) return failed(status);
        if (!write_(packet_.get(), error)) return false;
    }
}

bool SoundEncoder::write(const int16_t* samples, int64_t count, std::string& error) {
    if (count <= 0) return true;
    if (!resample(samples, count)) {
        error = "the sound's resampler failed";
        return false;
    }
    return encodeFrames(false, error);
}

bool SoundEncoder::finish(std::string& error) {
    if (!resample(nullptr, 0)) {
        error = "the sound's resampler failed";
        return false;
    }
    return encodeFrames(true, error) && encode(nullptr, error);
}

}  // namespace tools::sim::recording
