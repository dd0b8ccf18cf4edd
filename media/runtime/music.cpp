// Music: the module streamed through the sound output (its ring, the halves and the feeder), and
// starting it and reading its row.
#include "media/runtime/music.h"

#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {
namespace runtime {

std::unique_ptr<Music> Music::load(const uint8_t* bytes, size_t count, std::string* why) {
    std::unique_ptr<music::Module> module = music::Module::load(bytes, count, why);
    if (!module) return nullptr;
    return std::unique_ptr<Music>(new Music(std::move(module)));
}

Music::Music(std::unique_ptr<music::Module> module) : module_(std::move(module)), nextHalf_(kMusicRingHalfBytes) {}

Music::~Music() { stop(); }

void Music::renderHalf(int half) {
    const size_t rendered = module_->render(nextHalf_.data(), nextHalf_.size());
    ring_.fill(half, nextHalf_.data(), rendered);  // a module that ran out plays silence
    row_.store(module_->row(), std::memory_order_release);
}

int64_t Music::start(Platform& platform) {
    stop();
    platform_ = &platform;
    renderHalf(0);
    playing_.store(true);
    feederInLoop_.store(true);
    feeder_ = platform.clock().startThread([this, &platform] { feed(platform); });
    if (!feeder_) feederInLoop_.store(false);
    platform.sound().startRing(ring_);
    return feeder_ ? 1 : 0;
}

void Music::feed(Platform& platform) {
    int waitFor = 0;  // the half the play position has to reach before the other half is refilled
    while (playing_.load()) {
        platform.clock().sleepMilliseconds(kFeederWakeMilliseconds);
        if (!playing_.load()) break;
        int playing = ring_.halfAt(platform.sound().ringPosition());
        if (playing == waitFor) {
            renderHalf(1 - waitFor);
            waitFor = 1 - waitFor;
        }
    }
    feederInLoop_.store(false);
}

void Music::stop() {
    if (!playing_.load()) return;
    playing_.store(false);
    while (feederInLoop_.load()) platform_->clock().sleepMilliseconds(kFeederWakeMilliseconds);
    if (feeder_) feeder_->join();
    feeder_.reset();
    platform_->sound().stopRing();
}

int64_t Music::row() const { return playing_.load() ? row_.load(std::memory_order_acquire) : 0; }

}  // namespace runtime

int64_t StartMusic(int64_t music) {
    runtime::Runtime& rt = runtime::state();
    int64_t started = 0;
    auto it = rt.music.find(music);
    if (it != rt.music.end() && rt.soundOpen) started = it->second->start(*runtime::platform());
    return runtime::traced(started, "StartMusic", music);
}

int64_t MusicRow(int64_t music) {
    const runtime::Runtime& rt = runtime::state();
    auto it = rt.music.find(music);
    int64_t row = it == rt.music.end() ? 0 : it->second->row();
    return runtime::traced(row, "MusicRow", music);
}

}  // namespace media
