// Which start-up call kept the show from starting, read from the runtime's own trace.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace sim {

// Holds the runtime's trace in memory until the show presents its first frame, then hands it on
// to the --trace file (if any) and sends the rest of the trace straight there, so the file is the
// same as a direct trace and a show that runs costs no more than one. Install before the runtime
// starts; the runtime's trace output is the watch's until handOver().
class StartWatch {
public:
    // `trace` is the --trace file or nullptr; the watch does not close it.
    explicit StartWatch(std::FILE* trace);
    ~StartWatch();
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    // Writes the held trace to the --trace file, points the runtime's trace there, and gives the
    // held text. Later calls give "".
    std::string handOver();

private:
    std::FILE* trace_;
    std::FILE* memory_ = nullptr;
    char* buffer_ = nullptr;
    size_t size_ = 0;
};

// The first start-up call (StartSoundOutput, StartSpriteEngine, StartKeyboardInput,
// OpenFullScreen) that `trace` shows giving 0; "" when none did.
std::string failedStartCall(std::string_view trace);

}  // namespace sim
