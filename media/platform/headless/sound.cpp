#include "media/platform/headless/sound.h"

#include <cstring>
#include <new>

#include "media/constants.h"

namespace media::headless {

HeadlessSound::HeadlessSound(const Machine& machine, VirtualClock& clock, std::vector<std::string>& log,
                             const HeadlessDisplay& display)
    : machine_(machine), clock_(clock), log_(log), display_(display) {
    clock_.onTimePassing([this](int64_t from, int64_t to) { record(from, to); });
}

HeadlessSound::~HeadlessSound() { clock_.onTimePassing(nullptr); }

bool HeadlessSound::open() {
    log_.push_back("openSound");
    open_ = machine_.sound;
    return open_ || fail("the machine has no sound output device");
}

void HeadlessSound::close() {
    log_.push_back("closeSound");
    open_ = false;
    ring_ = nullptr;
}

void HeadlessSound::startRing(const SoundRing& ring) {
    log_.push_back("startRing");
    if (!open_ || ring.size() == 0) return;
    ring_ = &ring;
    ringStartFrame_ = frameAt(clock_.now());
}

void HeadlessSound::stopRing() {
    log_.push_back("stopRing");
    ring_ = nullptr;
}

int64_t HeadlessSound::frameAt(int64_t nanoseconds) {
    return int64_t(__int128(nanoseconds) * kSoundRate / 1'000'000'000);
}

// The display counts the passes, and this is asked once after each of its pumps.
bool HeadlessSound::takeLoss() {
    return open_ && machine_.script.soundLostIn > 0 && display_.passes() == machine_.script.soundLostIn;
}

size_t HeadlessSound::ringPosition() {
    if (!ring_) return 0;
    int64_t frames = frameAt(clock_.now()) - ringStartFrame_;
    return size_t(frames) * kSoundFrameBytes % ring_->size();
}

// Runs on the driving thread while every feeder sleeps, so the ring holds exactly what plays (the
// clock's lock orders the feeders' writes before these reads; the ring's handing over is kept
// all the same).
// Memory running out ends the keeping, not the run: what was kept stays, and nothing more joins it.
void HeadlessSound::record(int64_t from, int64_t to) {
    if (!machine_.recordSound || !open_ || keepingFailed_) return;
    for (int64_t frame = frameAt(from); frame < frameAt(to); ++frame) {
        int16_t sample[2] = {0, 0};
        if (ring_) {
            size_t at = size_t(frame - ringStartFrame_) * kSoundFrameBytes % ring_->size();
            ring_->copyOut(at, reinterpret_cast<uint8_t*>(sample), sizeof sample);
        }
        try {
            played_.insert(played_.end(), sample, sample + 2);
        } catch (const std::bad_alloc&) {
            keepingFailed_ = true;
            return;
        }
    }
}

}  // namespace media::headless
