// The replaced allocation functions, in a file of their own: where a test's code is compiled beside
// them, GCC inlines the malloc and free they forward to into library code and then warns about
// new/free pairs that are in fact matched.
#include "tests/alloc/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> allocations{0};
std::atomic<int64_t> failFrom{-1};  // the allocation count from which allocations fail; -1: never

// Counts an allocation; false when it is to fail.
bool allowed() {
    const int64_t number = allocations++;
    const int64_t from = failFrom.load();
    return from < 0 || number < from;
}

}  // namespace

namespace tests::alloc {

int64_t allocationCount() { return allocations.load(); }

void failAllocationsFrom(int64_t count) { failFrom.store(count < 0 ? -1 : allocations.load() + count); }

}  // namespace tests::alloc

void* operator new(std::size_t size) {
    if (!allowed()) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allowed() ? std::malloc(size ? size : 1) : nullptr;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
