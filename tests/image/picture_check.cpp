#include "tests/image/picture_check.h"

#include "tools/png/png_file.h"

namespace media::image::testing {
namespace {

// Writes the picture as an RGB PNG at `path`, unless its pixels do not match its size.
void writePng(const std::string& path, const RgbImage& image) {
    if (image.rgb.size() == static_cast<size_t>(image.width * image.height * 3))
        tools::writeRgbPng(path, image.rgb.data(), image.width, image.height);
}

}  // namespace

::testing::AssertionResult samePicture(const std::string& name, const std::optional<RgbImage>& decoded,
                                       const RgbImage& expected) {
    if (!decoded) {
        writePng(name + "-expected.png", expected);
        return ::testing::AssertionFailure()
               << name << ": refused, expected " << expected.width << " x " << expected.height;
    }
    if (decoded->width == expected.width && decoded->height == expected.height && decoded->rgb == expected.rgb) {
        return ::testing::AssertionSuccess();
    }
    writePng(name + "-drawn.png", *decoded);
    writePng(name + "-expected.png", expected);
    auto failure = ::testing::AssertionFailure() << name << ": decoded " << decoded->width << " x " << decoded->height
                                                 << ", expected " << expected.width << " x " << expected.height;
    if (decoded->rgb.size() == expected.rgb.size()) {
        for (size_t i = 0; i < expected.rgb.size(); ++i) {
            if (decoded->rgb[i] != expected.rgb[i]) {
                const size_t pixel = i / 3;
                failure << "; first difference at pixel (" << pixel % expected.width << ", " << pixel / expected.width
                        << ") channel " << i % 3 << ": " << int{decoded->rgb[i]} << " instead of "
                        << int{expected.rgb[i]};
                break;
            }
        }
    }
    return failure << " (PNGs written)";
}

::testing::AssertionResult refusedFor(const std::string& name, const std::optional<RgbImage>& decoded,
                                      const std::string& why, const std::string& fragment) {
    if (decoded) return ::testing::AssertionFailure() << name << ": decoded, expected a refusal for " << fragment;
    if (why.find(fragment) == std::string::npos || why.find('\n') != std::string::npos) {
        return ::testing::AssertionFailure() << name << ": refused with \"" << why << "\", expected it to say \""
                                             << fragment << "\" on one line";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace media::image::testing
