#include "tools/wav/wav_file.h"

#include <cstdio>
#include <memory>

#include "media/constants.h"

namespace tools::wav {
namespace {

void put32(std::FILE* f, uint32_t v) {
    for (int i = 0; i < 4; ++i) std::fputc(int((v >> (8 * i)) & 0xFF), f);
}
void put16(std::FILE* f, uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writeWav(const std::string& path, std::span<const int16_t> samples) {
    // The RIFF size counts the 36 header bytes after it as well.
    if (samples.size() > (UINT32_MAX - 36) / 2) return false;
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    std::FILE* f = file.get();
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
    return std::fclose(file.release()) == 0;
}

}  // namespace tools::wav
