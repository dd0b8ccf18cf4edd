#include "media/music/stream.h"

#include <cstring>

namespace media::music {

std::unique_ptr<Stream> Stream::load(const uint8_t* bytes, size_t count) {
    std::unique_ptr<Module> module = Module::load(bytes, count);
    if (!module) return nullptr;
    return std::unique_ptr<Stream>(new Stream(std::move(module)));
}

Stream::Stream(std::unique_ptr<Module> module) : module_(std::move(module)), ring_(kRingBytes, 0) {}

// The runtime stops every stream before it frees it; a feeder still running here would be a bug.
Stream::~Stream() = default;

void Stream::renderBlock(int half) {
    uint8_t* block = ring_.data() + size_t(half) * kBlockBytes;
    size_t rendered = module_->render(block, kBlockBytes);
    std::memset(block + rendered, 0, kBlockBytes - rendered);  // a module that ran out plays silence
    row_.store(module_->row(), std::memory_order_release);
}

int64_t Stream::start(Platform& platform) {
    stop(platform);
    renderBlock(0);
    playing_.store(true);
    feederInLoop_.store(true);
    feeder_ = platform.startThread([this, &platform] { feed(platform); });
    if (!feeder_) feederInLoop_.store(false);
    platform.startRing(ring_.data(), ring_.size());
    return feeder_ ? 1 : 0;
}

void Stream::feed(Platform& platform) {
    int waitFor = 0;  // the half the play position has to reach before the other half is refilled
    while (playing_.load()) {
        platform.sleepMilliseconds(kFeederWakeMilliseconds);
        if (!playing_.load()) break;
        int playing = platform.ringPosition() < kBlockBytes ? 0 : 1;
        if (playing == waitFor) {
            renderBlock(1 - waitFor);
            waitFor = 1 - waitFor;
        }
    }
    feederInLoop_.store(false);
}

void Stream::stop(Platform& platform) {
    if (!playing_.load()) return;
    playing_.store(false);
    while (feederInLoop_.load()) platform.sleepMilliseconds(kFeederWakeMilliseconds);
    if (feeder_) feeder_->join();
    feeder_.reset();
    platform.stopRing();
}

int64_t Stream::row() const { return playing_.load() ? row_.load(std::memory_order_acquire) : 0; }

}  // namespace media::music
