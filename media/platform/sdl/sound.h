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

// Silences the process's standard error for a scope. The libraries under SDL write their
// complaints straight to file descriptor 2: alsa-lib while SDL probes for a sound device,
// libwayland when SDL tries a compositor without XDG_RUNTIME_DIR. The program must print
// nothing, so SDL's video start and audio set-up and tear-down run inside one of these.
class QuietStderr {
public:
    // Points fd 2 at /dev/null. When either descriptor cannot be had, stderr stays as it was.
    QuietStderr();
    // Points fd 2 back at what it was.
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class SdlSound final : public SoundOutput {
public:
    SdlSound() = default;
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Brings up SDL audio and opens the default output device in exactly the ring's format,
    // playing silence. False (and nothing left open) when no device opens. Prints nothing,
    // whatever the sound libraries underneath would say; on failure failure() holds SDL's message.
    // True at once when already open.
    bool open() override;
    // Closes the device and SDL audio. Harmless when not open.
    void close() override;
    // Plays `ring` in a loop from its first byte; an empty ring plays silence. Nothing happens
    // when the device is not open.
    void startRing(const SoundRing& ring) override;
    // Silence from now on; the ring is no longer read once this returns.
    void stopRing() override;
    // The byte offset in the ring that plays next; 0 when no ring plays (any thread).
    size_t ringPosition() override { return position_.load(std::memory_order_acquire); }
    // True the first time it is asked after the open device went away (SDL stops a device whose
    // sound server ended); false when none is open.
    bool takeLoss() override;

private:
    static void SDLCALL fill(void* self, Uint8* out, int length);

    SDL_AudioDeviceID device_ = 0;
    // Changed only with the device locked, which the callback runs under.
    const SoundRing* ring_ = nullptr;
    std::atomic<size_t> position_{0};
    bool lossTaken_ = false;  // the loss of the open device told
};

}  // namespace media::sdl
