// PNG files read back through libpng's decoder, and their chunks and compressed stream checked as
// a strict reader would, for tests of what the tools write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tests::tools {

struct PngPixels {
    int64_t width = 0;
    int64_t height = 0;
    bool withAlpha = false;        // whether the file has an alpha channel
    std::vector<uint32_t> pixels;  // red in bits 0-7, green 8-15, blue 16-23, alpha 24-31 (255 without one)
};

// The file's pixels; nullopt, with libpng's message in *why, when it does not decode.
std::optional<PngPixels> readPng(const std::filesystem::path& path, std::string* why);

// Whether the file is the PNG signature and whole chunks, each with its right CRC, and the image
// data one zlib stream that inflates to exactly `rowBytes` + 1 (the filter byte) for each of
// `height` rows and ends with its Adler-32 and nothing after it. libpng stops reading when it
// has the rows, so a wrong checksum or a stream that goes on gets past it with a warning. False,
// with what is wrong in *why, otherwise.
bool isStrictPng(const std::filesystem::path& path, int64_t rowBytes, int64_t height, std::string* why);

}  // namespace tests::tools
