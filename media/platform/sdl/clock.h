// The clock and threads of the SDL platform: the standard library's steady clock and threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "media/platform/platform.h"

namespace media::sdl {

// Nanoseconds on the steady clock (any thread).
int64_t nowNanoseconds();

class SdlClock final : public Clock {
public:
    int64_t nowNanoseconds() override { return sdl::nowNanoseconds(); }
    // Sleeps the calling thread; zero or negative returns at once (any thread).
    void sleepMilliseconds(int64_t milliseconds) override;
    // Runs `body` on a new thread; nullptr when the system gives no thread or the body is empty.
    std::unique_ptr<PlatformThread> startThread(std::function<void()> body) override;
};

}  // namespace media::sdl
