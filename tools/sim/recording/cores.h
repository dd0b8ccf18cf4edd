// How many cores the recording's threads may use.
#pragma once

#include <sched.h>

#include <thread>

namespace tools::sim::recording {

// The cores this process may run on (a `taskset` narrows them), at least 1.
inline int usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace tools::sim::recording
