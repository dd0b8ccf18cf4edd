// The greeting's run, from entry to exit.
#pragma once

#include <cstdint>

namespace greeting {

// Runs the whole show on the installed machine and gives the exit status (always 0).
int64_t RunGreeting();

}  // namespace greeting
