// A decode that runs out of memory is refused with a reason: wherever an allocation fails, the
// JPEG 2000 decoder gives no picture or the right one, and never ends the process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/image/picture.h"
#include "tests/alloc/allocation_count.h"
#include "tests/image/j2k_encoder.h"

namespace tests::alloc {
namespace {

TEST(OutOfMemory, EveryFailedAllocationOfADecodeIsARefusal) {
    std::vector<image::J2kComponent> components(3);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 9 * 7; ++i) components[c].samples.push_back((i * 29 + c * 70) % 256);
    }
    for (int tileSize : {0, 4}) {  // decoded whole, and in bands of tile rows on threads of their own
        const auto codestream = image::encodeJ2k(9, 7, components, image::J2kFormat::Codestream, tileSize);
        const auto expected = media::image::decodeJ2kOnThreads(codestream.data(), codestream.size(), 2);
        ASSERT_TRUE(expected);
        bool refusedOnce = false;
        for (int64_t from = 0; from < 400; ++from) {
            std::string why;
            failAllocationsFrom(from);
            const auto picture = media::image::decodeJ2kOnThreads(codestream.data(), codestream.size(), 2, &why);
            failAllocationsFrom(-1);
            if (picture) {
                EXPECT_EQ(picture->rgb, expected->rgb) << "failing from allocation " << from;
                continue;
            }
            refusedOnce = true;
            EXPECT_EQ(why.rfind("JPEG 2000: ", 0), 0u) << "failing from allocation " << from << ": " << why;
        }
        EXPECT_TRUE(refusedOnce) << tileSize;
    }
}

}  // namespace
}  // namespace tests::alloc
