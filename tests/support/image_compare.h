// Comparing a drawn image with the expected one under a stated tolerance. When they differ beyond
// it, the drawn, expected and difference images are saved side by side as PNG files, so that a
// person can look at what went wrong.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tests::support {

// width × height pixels, red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, rows top first.
// The pixels belong to the caller.
struct ImageView {
    std::span<const uint32_t> pixels;
    int64_t width = 0;
    int64_t height = 0;
};

// The pixels of an image of three bytes a pixel (red, green, blue), each made opaque; bytes that
// do not make a whole pixel are dropped.
std::vector<uint32_t> pixelsFromRgb(std::span<const uint8_t> rgb);

// How far a drawn image may stray from the expected one.
struct Tolerance {
    int channel = 0;     // a pixel differs when a compared channel is off by more than this
    int64_t pixels = 0;  // how many pixels may differ
    bool alpha = false;  // whether alpha is compared (and the images saved with it)
};

// The pixels at which `drawn` differs from `expected` by the tolerance's channel rule (its pixel
// budget plays no part); width × height of the larger image when the two are not the same size
// or do not hold width × height pixels.
int64_t differingPixels(ImageView drawn, ImageView expected, const Tolerance& tolerance = {});

// Success when both images have one size and at most tolerance.pixels pixels differ. Otherwise
// writes <name>-drawn.png, <name>-expected.png and <name>-difference.png into the running test's
// folder of failed images, failed-images/<suite>.<test> in the working directory (in the
// difference: red beyond the channel tolerance, green for smaller differences, the expected image
// dimmed where the pixels agree), and the failure tells how many pixels differ, the first of them,
// the largest channel difference and the folder.
::testing::AssertionResult imagesMatch(const std::string& name, ImageView drawn, ImageView expected,
                                       const Tolerance& tolerance = {});

// Saves `image` as <name>.png in the running test's folder of failed images, for a check that
// failed on it; gives the file's path, or an empty path when the image is empty, does not hold
// width × height pixels or cannot be written.
std::filesystem::path saveFailedImage(const std::string& name, ImageView image, bool withAlpha);

}  // namespace tests::support
