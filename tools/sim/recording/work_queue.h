// A bounded hand-over between the threads of a recording: the show's thread, the colour
// converter, the encoder and the PNG writers. Also serves as a pool of reusable buffers: the free
// ones wait in a queue of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace tools::sim::recording {

template <typename T>
class WorkQueue {
public:
    // Holds at most `capacity` items (at least 1); push waits for room.
    explicit WorkQueue(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    // Waits for room, then adds the item. After close() the item is dropped.
    void push(T item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
        if (closed_) return;
        items_.push_back(std::move(item));
        changed_.notify_all();
    }

    // Waits for an item; nullopt once the queue is closed and empty.
    std::optional<T> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || !items_.empty(); });
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return item;
    }

    // No more items come: pop gives what is left, then nullopt; push drops.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> items_;
    size_t capacity_;
    bool closed_ = false;
};

}  // namespace tools::sim::recording
