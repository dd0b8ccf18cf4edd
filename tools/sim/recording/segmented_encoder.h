// Video encoding in segments that encode at once: each segment starts on a key frame and has an
// encoder of its own, so a codec whose one encoder keeps only a few cores busy (VP9) still uses
// them all. The packets come out in order, as from one encoder.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/sim/recording/ffmpeg_handles.h"
#include "tools/sim/recording/work_queue.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace tools::sim::recording {

class SegmentedEncoder {
public:
    // Opens an encoder for one segment; nullptr (with a reason in `error`) when it cannot.
    using Opener = std::function<AVCodecContext*(std::string& error)>;
    // Takes one packet, in order, with its times in the encoder's time base. False stops the
    // encoding.
    using Writer = std::function<bool(AVPacket* packet)>;

    // Segments of `segmentFrames` frames (0: one segment for the whole video), up to `encoders`
    // of them encoding at once.
    SegmentedEncoder(Opener open, Writer write, int64_t segmentFrames, int encoders);
    ~SegmentedEncoder();

    // Opens the first segment's encoder, to find out early that encoders open, and starts the
    // threads. False, with error().
    bool start();
    // The first segment's encoder, opened by start(): its parameters describe the stream.
    const AVCodecContext* firstEncoder() const;
    // The next frame: its time is its place in the order. The frame's buffers are referenced,
    // not copied. False once the encoding failed.
    bool send(const AVFrame* frame);
    // Encodes what is left and writes every packet.
    bool finish();

    std::string error() const;

    SegmentedEncoder(const SegmentedEncoder&) = delete;
    SegmentedEncoder& operator=(const SegmentedEncoder&) = delete;

private:
    struct Item;
    struct Worker;
    struct Output;

    void fail(const std::string& reason);
    void encodeOn(Worker& worker);
    // On a worker's thread: sends the item to the segment's encoder (`codec`, opened for its
    // first frame, closed after its end) and keeps the packets it gives.
    void encodeItem(Item& item, Codec& codec, Packet& packet);
    Worker& workerFor(int64_t segment);
    // Writes the packets that are next in order; with `wait`, every one still to come.
    bool writeDone(bool wait);

    Opener open_;
    Writer write_;
    int64_t segmentFrames_;
    std::vector<std::unique_ptr<Worker>> workers_;
    int64_t sent_ = 0;
    bool finished_ = false;

    mutable std::mutex mutex_;
    std::condition_variable segmentDone_;
    std::map<int64_t, Output> outputs_;  // the packets not yet written, by segment
    int64_t segments_ = 0;               // segments begun
    int64_t nextToWrite_ = 0;            // the segment whose packets go out next
    std::string error_;
    bool failed_ = false;
    AVCodecContext* first_ = nullptr;  // opened by start(), taken by the first segment's worker
};

}  // namespace tools::sim::recording
