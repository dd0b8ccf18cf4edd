// The music behind StartMusic and MusicRow: a loaded module streamed through the platform's sound
// output, its output ring filled in halves by a feeder thread on the platform's clock, and the row
// the player has reached.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/constants.h"
#include "media/music/player.h"
#include "media/platform/platform.h"

namespace media::runtime {

// How often the feeder wakes, and how often a stop polls for the feeder to leave its loop.
inline constexpr int64_t kFeederWakeMilliseconds = 10;

class Music {
public:
    // Loads the module and makes its ring; nullptr, with the reason in *why when why is not null,
    // when music::Module::load refuses the bytes.
    static std::unique_ptr<Music> load(const uint8_t* bytes, size_t count, std::string* why = nullptr);
    // Stops a playing music as stop() does, so the feeder has left its loop before it is joined,
    // whoever destroys the music.
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Stops a playing music first (waiting for its feeder), renders the first half of the ring,
    // starts the feeder, and starts the ring playing from its start. Gives 1 when the feeder was
    // started, 0 when it could not be (the ring still plays).
    int64_t start(Platform& platform);
    // Clears the playing flag, waits (polling every 10 ms) until the feeder has left its loop,
    // and stops the ring, on the platform start() was given. Does nothing when not playing.
    void stop();
    // The row the player reached at the end of the last half rendered; 0 when not playing.
    int64_t row() const;

private:
    explicit Music(std::unique_ptr<music::Module> module);
    // Renders the music's next stretch into half 0 or 1 of the ring, hands it over to the sound
    // device, and publishes the player's row.
    void renderHalf(int half);
    // The feeder's body: every 10 ms, once the play position is in the half it waits for, fill
    // the other half, and then wait for that one.
    void feed(Platform& platform);

    Platform* platform_ = nullptr;  // the one start() was given
    std::unique_ptr<music::Module> module_;
    std::vector<uint8_t> nextHalf_;  // what the player renders, before it goes into the ring
    SoundRing ring_{kMusicRingBytes};
    std::unique_ptr<PlatformThread> feeder_;
    std::atomic<bool> playing_{false};
    std::atomic<bool> feederInLoop_{false};
    std::atomic<int32_t> row_{0};
};

}  // namespace media::runtime
