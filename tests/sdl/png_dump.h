// Writes a frame of pixels (red in bits 0-7) to a PNG file, so a failing pixel test can be seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media::test {

// Writes width × height pixels as an RGB PNG at `path`. False when the file cannot be written
// or the pixel count does not match.
bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int64_t width, int64_t height);

}  // namespace media::test
