// Counts the program's heap allocations: this executable replaces the global allocation functions.
#pragma once

#include <cstdint>

namespace tests::alloc {

// The number of allocations made through operator new since the program started.
int64_t allocationCount();

// From the allocation `count` from now on, operator new fails (std::bad_alloc, or nullptr for the
// nothrow forms); a negative count lets every allocation succeed again.
void failAllocationsFrom(int64_t count);

}  // namespace tests::alloc
