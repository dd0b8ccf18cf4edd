// Writing pixels as PNG files, for the runner's frames, sprite dumps, the docs picture and failed
// pixel tests. Every file is marked as sRGB.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// Writes width × height pixels (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, rows top
// first) to `path`, with the alpha channel or without it. False when the file cannot be written
// or the size is not positive.
bool writePng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height, bool withAlpha);

// Writes width × height pixels of three bytes (red, green, blue; rows top first) to `path` as an
// RGB PNG. False when the file cannot be written or the size is not positive.
bool writeRgbPng(const std::string& path, const uint8_t* rgb, int64_t width, int64_t height);

}  // namespace tools
