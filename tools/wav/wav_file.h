// Writing 44,100 Hz 16-bit stereo PCM as a WAV file: the runner's --wav and render-module's
// preview.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tools::wav {

// Writes interleaved left/right samples, little-endian whatever the processor; false when the
// file cannot be written or holds more than a WAV file can.
bool writeWav(const std::string& path, std::span<const int16_t> samples);

}  // namespace tools::wav
