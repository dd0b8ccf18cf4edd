// The show loop allocates nothing: every sprite, the snow field and the music exist before the
// first pass. Heap allocations are counted between the second and the 400th frame shown.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "demo/run.h"
#include "tests/support/headless_show.h"

namespace {

std::atomic<int64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tests::alloc {
namespace {

TEST(ShowLoop, AllocatesNothingAfterTheFirstPass) {
    media::headless::Machine machine = support::smallMachine(640, 480);
    machine.script.escapeFrom = 401;
    media::headless::HeadlessPlatform& platform = support::installMachine(machine);
    int64_t atSecond = -1, atLast = -1;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        if (frame.number == 2) atSecond = allocations.load();
        if (frame.number == 400) atLast = allocations.load();
    };
    greeting::RunGreeting();
    ASSERT_GE(atSecond, 0);
    ASSERT_GE(atLast, 0);
    EXPECT_EQ(atLast - atSecond, 0);
    EXPECT_GT(allocations.load(), 0);  // the counter does count: preparation allocates
}

}  // namespace
}  // namespace tests::alloc
