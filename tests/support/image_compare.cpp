#include "tests/support/image_compare.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "tools/png/png_file.h"

namespace tests::support {
namespace {

// Whether the image holds exactly width × height pixels (none for an empty image).
bool wellFormed(ImageView image) {
    // The signs are checked before the casts: -1 × -1 would otherwise wrap round to 1 and accept a
    // single pixel.
    return image.width >= 0 && image.height >= 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// The largest difference between the two pixels over the channels the tolerance compares.
int channelDifference(uint32_t a, uint32_t b, const Tolerance& tolerance) {
    // Channels are taken from bit 0 upwards, so stopping at three leaves out alpha in bits 24-31.
    const int channels = tolerance.alpha ? 4 : 3;
    int largest = 0;
    for (int c = 0; c < channels; ++c) {
        const int shift = 8 * c;
        // The casts to int let the difference go below zero before abs; unsigned subtraction would
        // wrap.
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return largest;
}

// A file name's part made of the case's name: anything but letters, digits and ".+-" becomes '_'.
std::string fileNamePart(const std::string& name) {
    std::string part = name;
    for (char& c : part) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '+' || c == '-';
        if (!plain) c = '_';
    }
    return part;
}

// Whether the two images have one size and hold the pixels that size needs.
bool comparable(ImageView drawn, ImageView expected) {
    return drawn.width == expected.width && drawn.height == expected.height && wellFormed(drawn) &&
           wellFormed(expected);
}

struct Comparison {
    int64_t differing = 0;
    size_t first = 0;  // the first differing pixel's index
    int largest = 0;   // the largest channel difference anywhere
};

// Walks both images once; the caller must have found them comparable. With a channel tolerance of
// 2 and differences 0, 3, 1, 5 it gives differing 2, first 1 and largest 5.
Comparison compared(ImageView drawn, ImageView expected, const Tolerance& tolerance) {
    Comparison c;
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
        const int off = channelDifference(drawn.pixels[i], expected.pixels[i], tolerance);
        c.largest = std::max(c.largest, off);
        // The count rises only for pixels beyond the tolerance, and it is still 0 just at the
        // first of them, which fixes the index.
        if (off > tolerance.channel && c.differing++ == 0) c.first = i;
    }
    return c;
}

// The difference image's colours for pixels beyond the channel tolerance and within it.
constexpr uint32_t kBeyond = 0xFF0000FFu;  // red
constexpr uint32_t kWithin = 0xFF00A000u;  // green

std::string hex(uint32_t pixel) {
    std::ostringstream out;
    out << "0x" << std::hex << pixel;
    return out.str();
}

// Where the running test saves the images of its failed checks, made when first asked for.
std::filesystem::path failedImageFolder() {
    std::string test = "outside-a-test";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        // Parameterised tests have '/' in their names; replacing it keeps the folder one level
        // deep, so suite "Sizes/Draw" and test "Fits/0" give "Sizes_Draw.Fits_0".
        test = fileNamePart(std::string(info->test_suite_name()) + "." + info->name());
    }
    const std::filesystem::path folder = std::filesystem::absolute("failed-images") / test;
    // With an error code a failure here does not throw, so the check can still report its own
    // result.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

std::vector<uint32_t> pixelsFromRgb(std::span<const uint8_t> rgb) {
    // The division rounds down: 7 bytes give 2 pixels and the last byte is left out.
    std::vector<uint32_t> pixels(rgb.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Bytes 0x10, 0x20, 0x30 become 0xFF302010.
        pixels[i] = uint32_t{rgb[3 * i]} | uint32_t{rgb[3 * i + 1]} << 8 | uint32_t{rgb[3 * i + 2]} << 16 | 0xFF000000u;
    }
    return pixels;
}

int64_t differingPixels(ImageView drawn, ImageView expected, const Tolerance& tolerance) {
    if (!comparable(drawn, expected)) return std::max(drawn.width * drawn.height, expected.width * expected.height);
    return compared(drawn, expected, tolerance).differing;
}

::testing::AssertionResult imagesMatch(const std::string& name, ImageView drawn, ImageView expected,
                                       const Tolerance& tolerance) {
    if (!comparable(drawn, expected)) {
        saveFailedImage(name + "-drawn", drawn, tolerance.alpha);
        saveFailedImage(name + "-expected", expected, tolerance.alpha);
        return ::testing::AssertionFailure()
               << name << ": drawn " << drawn.width << " x " << drawn.height << " (" << drawn.pixels.size()
               << " pixels), expected " << expected.width << " x " << expected.height << " (" << expected.pixels.size()
               << " pixels); images in " << failedImageFolder().string();
    }
    const Comparison c = compared(drawn, expected, tolerance);
    if (c.differing <= tolerance.pixels) return ::testing::AssertionSuccess();
    std::vector<uint32_t> difference(expected.pixels.size());
    for (size_t i = 0; i < difference.size(); ++i) {
        const uint32_t e = expected.pixels[i];
        const int off = channelDifference(drawn.pixels[i], e, tolerance);
        // Dimming divides each colour channel by four in one shift, and the mask clears the bits
        // that slid in from the channel above: 0xFF804020 becomes 0xFF201008. When alpha is not
        // compared, pixels that differ only there count as equal and are dimmed as well.
        difference[i] = off > tolerance.channel ? kBeyond : off > 0 ? kWithin : ((e >> 2) & 0x3F3F3Fu) | 0xFF000000u;
    }
    saveFailedImage(name + "-drawn", drawn, tolerance.alpha);
    saveFailedImage(name + "-expected", expected, tolerance.alpha);
    saveFailedImage(name + "-difference", {difference, expected.width, expected.height}, false);
    // Rows lie one after another, so index 7 in an image 5 wide is reported as (2, 1).
    const auto first = static_cast<int64_t>(c.first);
    return ::testing::AssertionFailure() << name << ": " << c.differing << " of " << expected.pixels.size()
                                         << " pixels differ by more than " << tolerance.channel << " in a channel"
                                         << (tolerance.alpha ? " (alpha included)" : "") << ", at most "
                                         << tolerance.pixels << " may; first at (" << first % expected.width << ", "
                                         << first / expected.width << "): drawn " << hex(drawn.pixels[c.first])
                                         << ", expected " << hex(expected.pixels[c.first]) << "; largest difference "
                                         << c.largest << "; images in " << failedImageFolder().string();
}

std::filesystem::path saveFailedImage(const std::string& name, ImageView image, bool withAlpha) {
    if (!wellFormed(image)) return {};
    const std::filesystem::path path = failedImageFolder() / (fileNamePart(name) + ".png");
    if (!tools::png::writePng(path.string(), image.pixels.data(), image.width, image.height, withAlpha)) return {};
    return path;
}

}  // namespace tests::support
