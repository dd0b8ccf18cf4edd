// The headless sound device: it plays 44,100 frames per second of virtual time.
#include "media/platform/headless/platform.h"

#include <cstring>
#include <new>

#include "media/constants.h"

namespace media::headless {

bool HeadlessPlatform::openSound() {
    log_.push_back("openSound");
    soundOpen_ = machine_.sound;
    if (!soundOpen_) failure_ = "the machine has no sound output device";
    return soundOpen_;
}

void HeadlessPlatform::closeSound() {
    log_.push_back("closeSound");
    soundOpen_ = false;
    ring_ = nullptr;
}

void HeadlessPlatform::startRing(const SoundRing& ring) {
    log_.push_back("startRing");
    if (!soundOpen_ || ring.size() == 0) return;
    ring_ = &ring;
    ringStartFrame_ = soundFrameAt(clock_.now());
}

void HeadlessPlatform::stopRing() {
    log_.push_back("stopRing");
    ring_ = nullptr;
}

int64_t HeadlessPlatform::soundFrameAt(int64_t nanoseconds) const {
    return int64_t(__int128(nanoseconds) * kSoundRate / 1'000'000'000);
}

size_t HeadlessPlatform::ringPosition() {
    if (!ring_) return 0;
    int64_t frames = soundFrameAt(clock_.now()) - ringStartFrame_;
    return size_t(frames) * kSoundFrameBytes % ring_->size();
}

// Runs on the driving thread while every feeder sleeps, so the ring holds exactly what plays (the
// clock's lock orders the feeders' writes before these reads; the ring's handing over is kept
// all the same).
// Memory running out ends the keeping, not the run: what was kept stays, and nothing more joins it.
void HeadlessPlatform::recordSound(int64_t from, int64_t to) {
    if (!machine_.recordSound || !soundOpen_ || soundLost_) return;
    for (int64_t frame = soundFrameAt(from); frame < soundFrameAt(to); ++frame) {
        int16_t sample[2] = {0, 0};
        if (ring_) {
            size_t at = size_t(frame - ringStartFrame_) * kSoundFrameBytes % ring_->size();
            ring_->copyOut(at, reinterpret_cast<uint8_t*>(sample), sizeof sample);
        }
        try {
            played_.insert(played_.end(), sample, sample + 2);
        } catch (const std::bad_alloc&) {
            soundLost_ = true;
            return;
        }
    }
}

}  // namespace media::headless
