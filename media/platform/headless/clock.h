// Virtual time for the headless machine, and the threads that live by it.
//
// The main thread drives time: a present or a sleep on it moves the clock forward. Threads started
// here (the music feeder) sleep on the clock: when time reaches a sleeper's wake-up, the driver
// lets that thread run alone until it sleeps again or ends, then goes on. So every wake-up happens
// at an exact virtual instant, in a fixed order, and a run repeats exactly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "media/platform/platform.h"

namespace media::headless {

class VirtualClock {
public:
    VirtualClock();
    // Nanoseconds since the clock was made.
    int64_t now();
    // On the driving thread: moves time forward by `nanoseconds`, running each sleeper that comes
    // due, in order of wake-up. On a clock thread: sleeps until time has moved that far.
    void sleep(int64_t nanoseconds);
    // Starts `body` on a thread that sleeps on this clock. nullptr when no thread can be started.
    std::unique_ptr<PlatformThread> startThread(std::function<void()> body);
    // Called on the driving thread, with every clock thread asleep, for each stretch of time that
    // passes: (from, to] in nanoseconds.
    void onTimePassing(std::function<void(int64_t from, int64_t to)> listener);

private:
    // A clock thread asleep: it lives on that thread's stack until it is released.
    struct Sleeper {
        int64_t wake;
        uint64_t ticket;
        bool released;
    };

    void advance(std::unique_lock<std::mutex>& lock, int64_t nanoseconds);
    void waitUntilAllAsleep(std::unique_lock<std::mutex>& lock);
    void passTime(std::unique_lock<std::mutex>& lock, int64_t to);

    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t now_ = 0;
    int running_ = 0;  // clock threads that are neither asleep nor finished
    uint64_t nextTicket_ = 0;
    std::vector<Sleeper*> sleepers_;  // room reserved up front: sleeping allocates nothing
    std::function<void(int64_t, int64_t)> listener_;
};

// The headless clock device: virtual time, and the machine's fixed seed.
class HeadlessClock final : public Clock {
public:
    explicit HeadlessClock(uint64_t seed) : seed_(seed) {}

    // The time the other devices are given to share.
    VirtualClock& time() { return time_; }

    int64_t nowNanoseconds() override { return time_.now(); }
    void sleepMilliseconds(int64_t milliseconds) override { time_.sleep(milliseconds * 1'000'000); }
    std::unique_ptr<PlatformThread> startThread(std::function<void()> body) override {
        return time_.startThread(std::move(body));
    }
    std::optional<uint64_t> fixedRandomSeed() override { return seed_; }

private:
    VirtualClock time_;
    uint64_t seed_;
};

}  // namespace media::headless
