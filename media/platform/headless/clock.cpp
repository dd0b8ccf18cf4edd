// Virtual time and the threads that live by it.
#include "media/platform/headless/clock.h"

#include <algorithm>
#include <thread>

namespace media::headless {
namespace {

// Set at the start of each thread startThread makes, and read by sleep() to choose between driving
// time and waiting for it. It marks the thread, not one particular clock.
thread_local bool onClockThread = false;

class ClockThread final : public PlatformThread {
public:
    explicit ClockThread(std::thread thread) : thread_(std::move(thread)) {}
    // Destroying a std::thread that is still joinable ends the process, so the destructor waits
    // for the body. A body asleep on the clock returns only if another thread keeps driving time.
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

// More clock threads than this at once would allocate while sleeping, nothing worse.
constexpr size_t kSleepersReserved = 16;

VirtualClock::VirtualClock() { sleepers_.reserve(kSleepersReserved); }

int64_t VirtualClock::now() {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::onTimePassing(std::function<void(int64_t, int64_t)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

// The wait gives up the mutex, which lets running threads take it to go to sleep or finish.
void VirtualClock::waitUntilAllAsleep(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return running_ == 0; });
}

// The unnamed lock shows that the caller holds the mutex. The listener runs under it, so it must
// not call back into this clock: now() would lock the same mutex again.
void VirtualClock::passTime(std::unique_lock<std::mutex>&, int64_t to) {
    if (to <= now_) return;
    if (listener_) listener_(now_, to);
    now_ = to;
}

// Time moves in stretches that end at wake-ups. From 0 with sleepers due at 3 and 5, advancing by
// 10 reports (0, 3], (3, 5] and (5, 10]. A thread that wakes at 3 and sleeps for 4 more is due at
// 7 and runs within the same call.
void VirtualClock::advance(std::unique_lock<std::mutex>& lock, int64_t nanoseconds) {
    const int64_t target = now_ + (nanoseconds > 0 ? nanoseconds : 0);
    waitUntilAllAsleep(lock);
    for (;;) {
        // The earliest wake-up, ties in the order the threads went to sleep.
        auto next = std::min_element(sleepers_.begin(), sleepers_.end(), [](const Sleeper* a, const Sleeper* b) {
            return a->wake != b->wake ? a->wake < b->wake : a->ticket < b->ticket;
        });
        if (next == sleepers_.end() || (*next)->wake > target) break;
        Sleeper* sleeper = *next;
        // Taken out before the release, because the Sleeper is on its thread's stack and is gone
        // once that thread leaves sleep().
        sleepers_.erase(next);
        passTime(lock, sleeper->wake);
        // Counted by the driver on the sleeper's behalf: the wait below would otherwise find
        // running_ still 0 and move time on before the thread had run.
        ++running_;
        sleeper->released = true;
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
    Sleeper sleeper{now_ + (nanoseconds > 0 ? nanoseconds : 0), nextTicket_++, false};
    sleepers_.push_back(&sleeper);
    --running_;
    // The driver and all sleepers share one condition variable, so everyone is woken and each
    // checks its own condition.
    changed_.notify_all();
    changed_.wait(lock, [&] { return sleeper.released; });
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
            // Locked only after the body returns, since the body's own sleeps need the mutex.
            std::lock_guard lock(mutex_);
            --running_;
            changed_.notify_all();
        });
        return std::make_unique<ClockThread>(std::move(thread));
    } catch (...) {
        std::lock_guard lock(mutex_);
        // Takes back the count made above; with it left in place, the next advance would wait
        // forever for a thread that never began.
        --running_;
        return nullptr;
    }
}

}  // namespace media::headless
