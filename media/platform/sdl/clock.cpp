#include "media/platform/sdl/clock.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace media::sdl {

namespace {

class StdThread final : public PlatformThread {
public:
    explicit StdThread(std::function<void()> body) : thread_(std::move(body)) {}
    // A std::thread destroyed while joinable terminates the process, so dropping the handle blocks
    // until the body returns.
    ~StdThread() override { join(); }
    void join() override {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace

int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SdlClock::sleepMilliseconds(int64_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::unique_ptr<PlatformThread> SdlClock::startThread(std::function<void()> body) {
    if (!body) return nullptr;
    try {
        return std::make_unique<StdThread>(std::move(body));
    } catch (const std::system_error&) {
        return nullptr;
    }
}

}  // namespace media::sdl
