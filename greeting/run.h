// The greeting's run, from entry to exit.
#pragma once

#include <cstdint>

namespace greeting {

// The passes of a whole show: it ends after this many, or sooner once Escape is held. A pass
// presents one frame unless the window is in the background.
inline constexpr int64_t kShowFrames = 1920;

// Runs the whole show on the installed machine and gives the exit status (always 0).
int64_t RunGreeting();

}  // namespace greeting
