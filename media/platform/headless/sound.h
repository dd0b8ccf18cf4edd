// The headless sound output: it plays 44,100 frames per second of virtual time, and keeps what it
// played when the machine says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/platform/headless/clock.h"
#include "media/platform/headless/display.h"
#include "media/platform/headless/machine.h"
#include "media/platform/platform.h"

namespace media::headless {

class HeadlessSound final : public SoundOutput {
public:
    // Plays by `clock`, listening to its time passing; the device's calls are written to `log`;
    // the script's loss of the output comes in the pass `display` counts.
    HeadlessSound(const Machine& machine, VirtualClock& clock, std::vector<std::string>& log,
                  const HeadlessDisplay& display);
    ~HeadlessSound() override;
    HeadlessSound(const HeadlessSound&) = delete;
    HeadlessSound& operator=(const HeadlessSound&) = delete;

    // What was played since the output opened, interleaved left/right, when recordSound is set.
    const std::vector<int16_t>& played() const { return played_; }

    bool open() override;
    void close() override;
    void startRing(const SoundRing& ring) override;
    void stopRing() override;
    size_t ringPosition() override;
    bool takeLoss() override;

private:
    void record(int64_t from, int64_t to);
    static int64_t frameAt(int64_t nanoseconds);

    const Machine& machine_;
    VirtualClock& clock_;
    std::vector<std::string>& log_;
    const HeadlessDisplay& display_;

    bool open_ = false;
    const SoundRing* ring_ = nullptr;
    int64_t ringStartFrame_ = 0;
    std::vector<int16_t> played_;
    bool keepingFailed_ = false;  // memory ran out keeping the sound
};

}  // namespace media::headless
