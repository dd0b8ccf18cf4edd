// Checks on the raster's boxes of pixels and texels (PixelBox, TexelBox).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tests::raster {

// Whether `got` is the box `expected`, edge for edge; an empty `expected` stands for any empty
// box, whose edges mean nothing.
template <typename Box>
::testing::AssertionResult sameBox(const Box& got, const Box& expected) {
    const auto edges = [](const Box& b) {
        return "[" + std::to_string(b.left) + ", " + std::to_string(b.top) + ", " + std::to_string(b.right) + ", " +
               std::to_string(b.bottom) + ")";
    };
    const bool same = expected.empty() ? got.empty()
                                       : got.left == expected.left && got.top == expected.top &&
                                             got.right == expected.right && got.bottom == expected.bottom;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box is " << edges(got) << ", not "
                                         << (expected.empty() ? std::string("empty") : edges(expected));
}

}  // namespace tests::raster
