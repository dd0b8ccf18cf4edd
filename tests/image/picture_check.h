// Checks of what a decoder gave: the expected picture, or a refusal for the expected reason; and
// pictures made from a colour function, to expect.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "media/image/picture.h"

namespace tests::image {

// Succeeds when the decoded picture equals the expected one exactly; otherwise the decoded,
// expected and difference images are saved among the test's failed images, named after the case.
::testing::AssertionResult samePicture(const std::string& name, const std::optional<media::image::RgbImage>& decoded,
                                       const media::image::RgbImage& expected);

// Succeeds when the decoder refused (decoded is empty) and its reason `why` is one line holding
// `fragment`, so a refusal for some other cause than the one a case sets up does not pass.
::testing::AssertionResult refusedFor(const std::string& name, const std::optional<media::image::RgbImage>& decoded,
                                      const std::string& why, const std::string& fragment);

// A picture of the given size whose pixel (x, y), y = 0 the top row, is colour(x, y) as 0xRRGGBB.
template <typename Colour>
media::image::RgbImage makePicture(int64_t width, int64_t height, Colour colour) {
    media::image::RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 3))};
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t c = colour(static_cast<int>(x), static_cast<int>(y));
            uint8_t* p = &image.rgb[static_cast<size_t>((y * width + x) * 3)];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    }
    return image;
}

}  // namespace tests::image
