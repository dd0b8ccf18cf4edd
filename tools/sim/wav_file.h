// Writing 44,100 Hz 16-bit stereo PCM as a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Writes interleaved left/right samples; false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace sim
