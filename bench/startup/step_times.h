// What the preloaded step clock (step_clock.cpp) writes and the start-up benchmark reads: the
// clock both read and the times of one step. The clock is loaded into programs unchanged, so this
// takes nothing but the C library.
#pragma once

#include <time.h>

#include <cstdint>

namespace bench::startup {

// CLOCK_MONOTONIC in nanoseconds: the same clock in the benchmark and in the programs it starts.
inline int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One step's wrapped calls: how many, the wall time inside them, the first entry and the last
// return, and the last call's own time.
struct StepTimes {
    int64_t calls = 0, inside = 0, first = 0, last = 0, latest = 0;
};

// The steps, in the order the clock writes them; several wrapped calls may add to one step.
inline constexpr const char* kStepNames[] = {"sdl_init", "window",      "renderer", "window_shown",
                                             "sound",    "x_resources", "picture",  "lzma",
                                             "module",   "fonts",       "textures", "present"};

}  // namespace bench::startup
