#include "media/platform/sdl/sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "media/constants.h"

namespace media::sdl {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
    ::close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

SdlSound::~SdlSound() { close(); }

bool SdlSound::open() {
    lossTaken_ = false;
    if (device_ != 0) return true;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("SDL's audio did not start: ") + SDL_GetError());
    SDL_AudioSpec wanted{};
    wanted.freq = int(kSoundRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Uint8(kSoundChannels);
    wanted.samples = 1024;
    wanted.callback = &SdlSound::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        fail(std::string("no sound output device opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlSound::takeLoss() {
    if (lossTaken_ || device_ == 0 || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return false;
    lossTaken_ = true;
    return true;
}

void SdlSound::close() {
    if (device_ == 0) return;
    QuietStderr quiet;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    ring_ = nullptr;
    position_.store(0, std::memory_order_release);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::startRing(const SoundRing& ring) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    ring_ = ring.size() > 0 ? &ring : nullptr;
    position_.store(0, std::memory_order_release);
    SDL_UnlockAudioDevice(device_);
}

void SdlSound::stopRing() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    ring_ = nullptr;
    position_.store(0, std::memory_order_release);
    SDL_UnlockAudioDevice(device_);
}

// Runs on SDL's audio thread with the device locked: copies what was handed over from the play
// position on, wrapping at the ring's end, and only then moves the position on, which is what
// lets the feeder write the half just left.
void SDLCALL SdlSound::fill(void* self, Uint8* out, int length) {
    auto& sound = *static_cast<SdlSound*>(self);
    const size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
    if (sound.ring_ == nullptr) {
        std::memset(out, 0, wanted);
        return;
    }
    const size_t size = sound.ring_->size();
    const size_t at = sound.position_.load(std::memory_order_relaxed) % size;
    sound.ring_->copyOut(at, out, wanted);
    sound.position_.store((at + wanted) % size, std::memory_order_release);
}

}  // namespace media::sdl
