// Counts the program's heap allocations: this executable replaces the global allocation functions.
#pragma once

#include <cstdint>

namespace tests::alloc {

// The number of allocations made through operator new since the program started.
int64_t allocationCount();

}  // namespace tests::alloc
