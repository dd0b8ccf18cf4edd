/*
 * Runs virtual time that moves only when a thread not started here sleeps; threads started here
 * wait on the clock until that driver reaches their wake-up. One mutex guards the time, the
 * running count and the sleepers, and one condition variable carries every change between them.
 * The driver waits for the count to reach zero, moves time to the next wake-up, releases that one
 * ticket and waits again, so clock threads take turns.
 */
#include "media/platform/headless/virtual_clock.h"

#include <thread>

namespace media::headless {
namespace {

thread_local bool onClockThread = false;

class ClockThread final : public PlatformThread {
public:
    explicit ClockThread(std::thread thread) : thread_(std::move(thread)) {}
    ~ClockThread() override {
        if (thread_.joinable()) thread_.join();
    }
    void join() override {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace

int64_t VirtualClock::now() {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::onTimePassing(std::function<void(int64_t, int64_t)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void VirtualClock::waitUntilAllAsleep(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return running_ == 0; });
}

void VirtualClock::passTime(std::unique_lock<std::mutex>&, int64_t to) {
    if (to <= now_) return;
    if (listener_) listener_(now_, to);
    now_ = to;
}

void VirtualClock::advance(std::unique_lock<std::mutex>& lock, int64_t nanoseconds) {
    const int64_t target = now_ + (nanoseconds > 0 ? nanoseconds : 0);
    waitUntilAllAsleep(lock);
    // The front entry is taken as the next one due. A wake-up exactly at the target still runs in
    // this call.
    while (!sleepers_.empty() && sleepers_.begin()->first <= target) {
        auto [wake, ticket] = *sleepers_.begin();
        sleepers_.erase(sleepers_.begin());
        passTime(lock, wake);
        // Raised before the thread itself wakes, so the wait below cannot pass until it has slept
        // again or finished.
        ++running_;
        released_.insert(ticket);
        changed_.notify_all();
        waitUntilAllAsleep(lock);
    }
    passTime(lock, target);
}

void VirtualClock::sleep(int64_t nanoseconds) {
    std::unique_lock lock(mutex_);
    if (!onClockThread) {
        advance(lock, nanoseconds);
        return;
    }
    const uint64_t ticket = nextTicket_++;
    // A zero or negative duration is due at the current time, yet the thread still waits for the
    // driver to release it.
    sleepers_.insert({now_ + (nanoseconds > 0 ? nanoseconds : 0), ticket});
    --running_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_.count(ticket) != 0; });
    // Each ticket is used for one sleep, so its release is dropped once seen and released_ does
    // not grow.
    released_.erase(ticket);
}

std::unique_ptr<PlatformThread> VirtualClock::startThread(std::function<void()> body) {
    {
        std::lock_guard lock(mutex_);
        ++running_;  // counted from now, so time cannot pass before the thread first sleeps
    }
    try {
        std::thread thread([this, body = std::move(body)] {
            onClockThread = true;
            body();
            std::lock_guard lock(mutex_);
            // A finished thread must leave the count, or the driver would wait for it forever.
            --running_;
            changed_.notify_all();
        });
        return std::make_unique<ClockThread>(std::move(thread));
    } catch (...) {
        std::lock_guard lock(mutex_);
        --running_;
        return nullptr;
    }
}

}  // namespace media::headless
