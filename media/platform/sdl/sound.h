// Sound output through SDL's audio device: 44,100 Hz, signed 16-bit, stereo, playing a ring of
// bytes that the runtime fills.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/platform/platform.h"

namespace media::sdl {

class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Brings up SDL audio and opens the default output device in exactly the ring's format,
    // playing silence. False (and nothing left open) when no device opens. Prints nothing,
    // whatever the sound libraries underneath would say; on failure `why` holds SDL's message.
    // True at once when already open.
    bool open(std::string& why);
    // Closes the device and SDL audio. Harmless when not open.
    void close();
    // Plays `ring` in a loop from its first byte; an empty ring plays silence. Nothing happens
    // when the device is not open.
    void startRing(const SoundRing& ring);
    // Silence from now on; the ring is no longer read once this returns.
    void stopRing();
    // The byte offset in the ring that plays next; 0 when no ring plays (any thread).
    size_t position() const { return position_.load(std::memory_order_acquire); }

private:
    static void SDLCALL fill(void* self, Uint8* out, int length);

    SDL_AudioDeviceID device_ = 0;
    // Changed only with the device locked, which the callback runs under.
    const SoundRing* ring_ = nullptr;
    std::atomic<size_t> position_{0};
};

}  // namespace media::sdl
