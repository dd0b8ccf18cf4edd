/*
 * Collects the trace in a memory stream until handOver() passes it on, and finds in such text the
 * first line where a listed start-up call gave 0.
 */
#include "tools/sim/start_watch.h"

#include <cstdlib>

#include "media/setup.h"

namespace sim {

StartWatch::StartWatch(std::FILE* trace) : trace_(trace), memory_(open_memstream(&buffer_, &size_)) {
    media::SetTraceOutput(memory_ ? memory_ : trace_);
}

StartWatch::~StartWatch() { handOver(); }

std::string StartWatch::handOver() {
    if (!memory_) return "";
    // The flush brings buffer_ and size_ up to date; the buffer is the caller's to free, after
    // fclose.
    std::fflush(memory_);
    std::string held(buffer_, size_);
    std::fclose(memory_);
    std::free(buffer_);
    memory_ = nullptr;
    buffer_ = nullptr;
    if (trace_) std::fwrite(held.data(), 1, held.size(), trace_);
    media::SetTraceOutput(trace_);
    return held;
}

std::string failedStartCall(std::string_view trace) {
    constexpr std::string_view kCalls[] = {"StartSoundOutput", "StartSpriteEngine", "StartKeyboardInput",
                                           "OpenFullScreen"};
    constexpr std::string_view kZero = " -> 0";
    while (!trace.empty()) {
        const size_t end = trace.find('\n');
        const std::string_view line = trace.substr(0, end);
        trace = end == std::string_view::npos ? std::string_view() : trace.substr(end + 1);
        // A line counts when it ends in " -> 0" and its first word is a listed call:
        // "OpenFullScreen -> 0" does, "OpenFullScreen -> 10" does not.
        if (!line.ends_with(kZero)) continue;
        for (std::string_view call : kCalls)
            if (line.substr(0, line.find(' ')) == call) return std::string(call);
    }
    return "";
}

}  // namespace sim
