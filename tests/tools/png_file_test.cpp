// PNG files as the tools write them, read back by libpng's decoder and checked chunk by chunk:
// both ways of compressing give the pixels they were given, with alpha or without, at sizes that
// fill one compressed strip or many, and a fast write repeats itself byte for byte.
#include "tools/png/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/tool_run.h"
#include "tests/tools/png_reading.h"

namespace tests::tools {
namespace {

namespace fs = std::filesystem;
using ::tools::png::PngWrite;
using ::tools::png::writePng;

// Flat areas, gradients and noise, so that the row filters and the run-length matches all have
// something to do; alpha varies too.
std::vector<uint32_t> somePixels(int64_t width, int64_t height) {
    std::vector<uint32_t> pixels(size_t(width * height));
    uint32_t noise = 12345;
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const uint32_t flat = 0xFF204060u;
            const uint32_t ramp = uint32_t(x * 3 % 256) | uint32_t(y % 256) << 8 | uint32_t((x + y) % 256) << 16 |
                                  uint32_t(x % 7 == 0 ? 0 : 255) << 24;
            pixels[size_t(y * width + x)] = y % 3 == 0 ? flat : x % 5 == 0 ? (noise >> 8) : ramp;
        }
    }
    return pixels;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngFile, BothWaysDecodeToThePixelsGiven) {
    support::ScratchDir scratch("png-file");
    const struct {
        const char* name;
        int64_t width, height;
    } sizes[] = {
        {"one pixel", 1, 1},
        {"a few rows", 7, 3},
        {"strips of many rows", 640, 480},       // 2,561 bytes a row with alpha: several 1 MiB strips
        {"tall and narrow", 3, 20000},           // tens of thousands of rows in a strip
        {"rows longer than a strip", 65535, 5},  // a strip a row
    };
    for (const auto& size : sizes) {
        const std::vector<uint32_t> pixels = somePixels(size.width, size.height);
        for (const bool withAlpha : {true, false}) {
            for (const PngWrite how : {PngWrite::Small, PngWrite::Fast}) {
                const std::string name = std::string(size.name) + (withAlpha ? ", with alpha" : ", without") +
                                         (how == PngWrite::Fast ? ", fast" : ", small");
                const fs::path path = scratch.path() / "picture.png";
                ASSERT_TRUE(writePng(path.string(), pixels.data(), size.width, size.height, withAlpha, how)) << name;
                std::string why;
                const std::optional<PngPixels> read = readPng(path, &why);
                ASSERT_TRUE(read) << name << ": " << why;
                EXPECT_EQ(read->width, size.width) << name;
                EXPECT_EQ(read->height, size.height) << name;
                EXPECT_EQ(read->withAlpha, withAlpha) << name;
                std::vector<uint32_t> expected = pixels;
                if (!withAlpha) {
                    for (uint32_t& p : expected) p |= 0xFF000000u;
                }
                EXPECT_TRUE(read->pixels == expected) << name;
                EXPECT_TRUE(isStrictPng(path, size.width * (withAlpha ? 4 : 3), size.height, &why))
                    << name << ": " << why;
            }
        }
    }
}

TEST(PngFile, AFastWriteRepeatsItselfAndRefusesWhatItCannotWrite) {
    support::ScratchDir scratch("png-file-fast");
    const std::vector<uint32_t> pixels = somePixels(900, 700);
    const fs::path first = scratch.path() / "first.png", second = scratch.path() / "second.png";
    ASSERT_TRUE(writePng(first.string(), pixels.data(), 900, 700, true, PngWrite::Fast));
    ASSERT_TRUE(writePng(second.string(), pixels.data(), 900, 700, true, PngWrite::Fast));
    EXPECT_TRUE(fileBytes(first) == fileBytes(second));
    EXPECT_FALSE(writePng(scratch.path().string(), pixels.data(), 900, 700, true, PngWrite::Fast)) << "a folder";
    EXPECT_FALSE(writePng("/dev/full", pixels.data(), 900, 700, true, PngWrite::Fast)) << "a full device";
    EXPECT_FALSE(writePng((scratch.path() / "empty.png").string(), pixels.data(), 0, 700, true, PngWrite::Fast));
    EXPECT_FALSE(fs::exists(scratch.path() / "empty.png"));
}

}  // namespace
}  // namespace tests::tools
