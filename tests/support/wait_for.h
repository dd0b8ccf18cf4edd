// A bounded wait for what another process or the window system delivers.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tests::support {

// Checks `done` every `every` for up to `seconds`; true as soon as it holds.
inline bool waitFor(const std::function<bool()>& done, double seconds = 5.0,
                    std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

}  // namespace tests::support
