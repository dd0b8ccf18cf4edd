#include "tools/sim/wav_file.h"

#include <cstdio>

#include "media/constants.h"

namespace sim {
namespace {

void put32(std::FILE* f, uint32_t v) {
    for (int i = 0; i < 4; ++i) std::fputc(int((v >> (8 * i)) & 0xFF), f);
}
void put16(std::FILE* f, uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fputs("RIFF", f);
    put32(f, 36 + dataBytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, uint16_t(media::kSoundChannels));
    put32(f, uint32_t(media::kSoundRate));
    put32(f, uint32_t(media::kSoundRate * media::kSoundFrameBytes));  // bytes per second
    put16(f, uint16_t(media::kSoundFrameBytes));
    put16(f, uint16_t(media::kSoundSampleBits));
    std::fputs("data", f);
    put32(f, dataBytes);
    for (int16_t s : samples) put16(f, uint16_t(s));
    return std::fclose(f) == 0;
}

}  // namespace sim
