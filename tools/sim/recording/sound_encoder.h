// The video's sound encoder: the sound as the device played it (44,100 Hz 16-bit stereo),
// resampled when the codec needs another rate (Opus: 48,000 Hz), gathered into the codec's
// frames and encoded. The packets go to a writer, the container's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/sim/recording/ffmpeg_handles.h"
#include "tools/sim/recording/video_file.h"

struct AVAudioFifo;
struct SwrContext;

namespace tools::sim::recording {

class SoundEncoder {
public:
    // Takes one packet, its times in the encoder's time base; false, with the reason in `error`,
    // stops the encoding.
    using Writer = std::function<bool(AVPacket* packet, std::string& error)>;

    // Opens the encoder of the settings' format and its resampler; nullptr, with a one-line
    // reason in `error`, when this FFmpeg lacks the encoder or it refuses the sound.
    static std::unique_ptr<SoundEncoder> create(const VideoSettings& settings, bool globalHeader, Writer write,
                                                std::string& error);
    ~SoundEncoder();

    // What the container's stream is told of the encoder.
    const AVCodecContext* context() const { return codec_.get(); }

    // Encodes `count` more sound frames (2 × count samples), writing every packet ready.
    bool write(const int16_t* samples, int64_t count, std::string& error);
    // Encodes what the resampler holds back and the last part frame, and drains the encoder.
    bool finish(std::string& error);

    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;

private:
    struct ResamplerFree {
        void operator()(SwrContext* s) const;
    };
    struct FifoFree {
        void operator()(AVAudioFifo* f) const;
    };

    explicit SoundEncoder(Writer write);
    // Samples in each frame the encoder takes (1024 for one that takes any number).
    int frameSize() const;
    // Resamples `count` frames into the FIFO; nullptr drains what the resampler holds back.
    bool resample(const int16_t* samples, int64_t count);
    // Encodes whole codec frames from the FIFO; with `all`, the last part frame too.
    bool encodeFrames(bool all, std::string& error);
    // Sends `frame` (nullptr: the end) to the encoder and writes every packet it has ready.
    bool encode(const AVFrame* frame, std::string& error);

    Writer write_;
    Codec codec_;
    std::unique_ptr<SwrContext, ResamplerFree> resampler_;
    std::unique_ptr<AVAudioFifo, FifoFree> fifo_;
    Frame frame_;
    Packet packet_;
    std::vector<uint8_t> converted_;  // the resampler's output before it joins the FIFO
    int64_t samplesOut_ = 0;          // at the codec's rate
};

}  // namespace tools::sim::recording
