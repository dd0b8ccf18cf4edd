#include "tools/sim/recording/segmented_encoder.h"

#include <new>
#include <optional>

#include "tools/sim/recording/ffmpeg_handles.h"
#include "tools/sim/recording/plane_handover.h"

namespace tools::sim::recording {

// A frame for a worker's encoder, or (no frame) the end of its segment.
struct SegmentedEncoder::Item {
    Frame frame;
    int64_t segment = 0;
};

struct SegmentedEncoder::Worker {
    explicit Worker(size_t capacity) : items(capacity) {}
    WorkQueue<Item> items;
    std::thread thread;
};

// A segment's packets so far, and whether its encoder has given them all.
struct SegmentedEncoder::Output {
    std::vector<Packet> packets;
    bool complete = false;
};

SegmentedEncoder::SegmentedEncoder(Opener open, Writer write, int64_t segmentFrames, int encoders)
    : open_(std::move(open)), write_(std::move(write)), segmentFrames_(segmentFrames) {
    // A worker holds its whole segment while the others encode theirs, so the show's drawing
    // never waits on one encoder; without segments a few frames are enough.
    const size_t capacity = segmentFrames_ > 0 ? size_t(segmentFrames_) : 4;
    for (int i = 0; i < (segmentFrames_ > 0 && encoders > 1 ? encoders : 1); ++i)
        workers_.push_back(std::make_unique<Worker>(capacity));
}

SegmentedEncoder::~SegmentedEncoder() {
    finish();
    avcodec_free_context(&first_);
}

void SegmentedEncoder::fail(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (!failed_) error_ = reason;
    failed_ = true;
    segmentDone_.notify_all();
}

std::string SegmentedEncoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool SegmentedEncoder::start() {
    std::string error;
    first_ = open_(error);
    if (!first_) {
        fail(error);
        return false;
    }
    for (std::unique_ptr<Worker>& worker : workers_) {
        Worker* w = worker.get();
        worker->thread = std::thread([this, w] { encodeOn(*w); });
    }
    return true;
}

const AVCodecContext* SegmentedEncoder::firstEncoder() const {
    std::lock_guard lock(mutex_);
    return first_;
}

void SegmentedEncoder::encodeOn(Worker& worker) {
    Codec codec;
    Packet packet(av_packet_alloc());
    while (std::optional<Item> item = worker.items.pop()) {
        // Memory running out fails the encoding; the worker still takes what comes, so that
        // nothing waits on it.
        try {
            encodeItem(*item, codec, packet);
        } catch (const std::bad_alloc&) {
            fail("out of memory");
        }
        if (item->frame) planesLetGo(item->frame->data[0]);
    }
}

void SegmentedEncoder::encodeItem(Item& item, Codec& codec, Packet& packet) {
    {
        std::lock_guard lock(mutex_);
        if (failed_) return;
        if (!codec && item.segment == 0) {
            codec.reset(first_);
            first_ = nullptr;
        }
    }
    std::string error;
    if (!codec) codec.reset(open_(error));
    if (!codec || !packet) {
        fail(codec ? "out of memory" : error);
        return;
    }
    int status = avcodec_send_frame(codec.get(), item.frame.get());
    std::vector<Packet> made;
    while (status >= 0) {
        status = avcodec_receive_packet(codec.get(), packet.get());
        if (status < 0) break;
        Packet out(av_packet_alloc());
        if (!out) {
            status = AVERROR(ENOMEM);
            break;
        }
        av_packet_move_ref(out.get(), packet.get());
        made.push_back(std::move(out));
    }
    if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_EOF) {
        fail(std::string("the ") + codec->codec->name + " encoder failed: " + ffmpegError(status));
        return;
    }
    const bool ends = !item.frame;
    if (ends) codec.reset();
    std::lock_guard lock(mutex_);
    Output& output = outputs_[item.segment];
    for (Packet& p : made) output.packets.push_back(std::move(p));
    output.complete = ends;
    segmentDone_.notify_all();
}

bool SegmentedEncoder::writeDone(bool wait) {
    for (;;) {
        std::vector<Packet> packets;
        bool complete = false;
        {
            std::unique_lock lock(mutex_);
            if (wait)
                segmentDone_.wait(
                    lock, [&] { return failed_ || nextToWrite_ >= segments_ || outputs_[nextToWrite_].complete; });
            if (failed_) return false;
            if (nextToWrite_ >= segments_) return true;
            Output& output = outputs_[nextToWrite_];
            packets.swap(output.packets);
            complete = output.complete;
            if (complete) outputs_.erase(nextToWrite_++);
        }
        for (Packet& p : packets)
            if (!write_(p.get())) {
                fail("cannot write the video");
                return false;
            }
        if (!complete && !wait) return true;
    }
}

SegmentedEncoder::Worker& SegmentedEncoder::workerFor(int64_t segment) {
    return *workers_[size_t(segment) % workers_.size()];
}

bool SegmentedEncoder::send(const AVFrame* frame) {
    if (finished_) return false;
    const int64_t segment = segmentFrames_ > 0 ? sent_ / segmentFrames_ : 0;
    if (segment > 0 && sent_ % segmentFrames_ == 0) workerFor(segment - 1).items.push({nullptr, segment - 1});
    Frame copy(av_frame_clone(frame));
    if (!copy) {
        fail("out of memory");
        return false;
    }
    copy->pts = sent_++;
    {
        std::lock_guard lock(mutex_);
        segments_ = segment + 1;
    }
    workerFor(segment).items.push({std::move(copy), segment});
    return writeDone(false);
}

bool SegmentedEncoder::finish() {
    if (finished_) return !failed_;
    finished_ = true;
    if (sent_ > 0) workerFor(segments_ - 1).items.push({nullptr, segments_ - 1});
    for (std::unique_ptr<Worker>& worker : workers_) worker->items.close();
    const bool written = sent_ == 0 || writeDone(true);
    for (std::unique_ptr<Worker>& worker : workers_)
        if (worker->thread.joinable()) worker->thread.join();
    std::lock_guard lock(mutex_);
    return written && !failed_;
}

}  // namespace tools::sim::recording
