/*
 * Turns a decoder's result into a test verdict that explains itself. Both checks return an
 * AssertionResult instead of failing the test themselves, so the caller chooses between EXPECT and
 * ASSERT and can add its own text. A picture is compared as packed pixels by the shared image
 * comparison, while a refusal is judged by the text of its reason.
 */
#include "tests/image/picture_check.h"

#include <vector>

#include "tests/support/image_compare.h"

namespace tests::image {

using media::image::RgbImage;

::testing::AssertionResult samePicture(const std::string& name, const std::optional<RgbImage>& decoded,
                                       const RgbImage& expected) {
    const std::vector<uint32_t> expectedPixels = tests::support::pixelsFromRgb(expected.rgb);
    const tests::support::ImageView expectedView{expectedPixels, expected.width, expected.height};
    // With no decoded picture there is nothing to compare, so the expected image alone is saved.
    if (!decoded) {
        tests::support::saveFailedImage(name + "-expected", expectedView, false);
        return ::testing::AssertionFailure()
               << name << ": refused, expected " << expected.width << " x " << expected.height;
    }
    // Three bytes make a pixel; a buffer with a partial one is reported before it is converted.
    if (decoded->rgb.size() % 3 != 0) {
        return ::testing::AssertionFailure() << name << ": " << decoded->rgb.size() << " bytes of RGB";
    }
    const std::vector<uint32_t> decodedPixels = tests::support::pixelsFromRgb(decoded->rgb);
    return tests::support::imagesMatch(name, {decodedPixels, decoded->width, decoded->height}, expectedView);
}

::testing::AssertionResult refusedFor(const std::string& name, const std::optional<RgbImage>& decoded,
                                      const std::string& why, const std::string& fragment) {
    if (decoded) return ::testing::AssertionFailure() << name << ": decoded, expected a refusal for " << fragment;
    // A line break fails the check even when the fragment is found.
    if (why.find(fragment) == std::string::npos || why.find('\n') != std::string::npos) {
        return ::testing::AssertionFailure()
               << name << ": refused with \"" << why << "\", expected it to say \"" << fragment << "\" on one line";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tests::image
