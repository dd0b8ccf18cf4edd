// The show loop allocates nothing: every sprite, the snow field and the music exist before the
// first pass. Heap allocations are counted between the second and the 400th frame shown.
#include <gtest/gtest.h>

#include "greeting/run.h"
#include "tests/alloc/allocation_count.h"
#include "tests/support/headless_show.h"

namespace tests::alloc {
namespace {

TEST(ShowLoop, AllocatesNothingAfterTheFirstPass) {
    media::headless::Machine machine = support::smallMachine(640, 480);
    machine.script.escapeFrom = 401;
    media::headless::HeadlessPlatform& platform = support::installHeadless(machine);
    int64_t atSecond = -1, atLast = -1;
    platform.onFrameShown = [&](const media::headless::ShownFrame& frame) {
        if (frame.number == 2) atSecond = allocationCount();
        if (frame.number == 400) atLast = allocationCount();
    };
    greeting::RunGreeting();
    ASSERT_GE(atSecond, 0);
    ASSERT_GE(atLast, 0);
    EXPECT_EQ(atLast - atSecond, 0);
    EXPECT_GT(allocationCount(), 0);  // the counter does count: preparation allocates
}

}  // namespace
}  // namespace tests::alloc
