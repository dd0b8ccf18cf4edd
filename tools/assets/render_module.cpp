// render-module MODULE [WAV SECONDS]: plays the module the way the greeting does (the player's
// defaults, loop count -1, master volume 512, blocks of 25,600 stereo frames) over one show of
// 32 seconds, and prints the row after each block, its parity, and the peak level. With WAV it
// also writes the first SECONDS seconds as a 16-bit stereo WAV file.
#include <libmodplug/modplug.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/constants.h"
#include "tools/assets/file_bytes.h"

namespace {

using media::kMusicRingHalfBytes;
using media::kSoundFrameBytes;
using media::kSoundRate;
constexpr double kShowSeconds = double(media::kShowFrames) / double(media::kShowRefreshHz);

void putLe(asset_tools::Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

asset_tools::Bytes wavFile(const asset_tools::Bytes& pcm) {
    asset_tools::Bytes out;
    auto text = [&out](const char* s) { out.insert(out.end(), s, s + 4); };
    text("RIFF");
    putLe(out, static_cast<uint32_t>(36 + pcm.size()), 4);
    text("WAVE");
    text("fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, media::kSoundChannels, 2);
    putLe(out, kSoundRate, 4);
    putLe(out, kSoundRate * kSoundFrameBytes, 4);
    putLe(out, kSoundFrameBytes, 2);
    putLe(out, media::kSoundSampleBits, 2);
    text("data");
    putLe(out, static_cast<uint32_t>(pcm.size()), 4);
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace asset_tools;
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: render-module MODULE [WAV SECONDS]\n");
        return 2;
    }
    const std::optional<Bytes> module = readFileBytes(argv[1]);
    if (!module) return 1;
    ModPlug_Settings settings;
    ModPlug_GetSettings(&settings);
    settings.mLoopCount = -1;
    ModPlug_SetSettings(&settings);
    ModPlugFile* file = ModPlug_Load(module->data(), static_cast<int>(module->size()));
    if (!file) {
        std::fprintf(stderr, "render-module: the player does not load the module\n");
        return 1;
    }
    ModPlug_SetMasterVolume(file, 512);

    const double wavSeconds = argc == 4 ? std::atof(argv[3]) : 0.0;
    const size_t wavBytes = static_cast<size_t>(wavSeconds * kSoundRate) * kSoundFrameBytes;
    const int blocks = static_cast<int>(kShowSeconds * kSoundRate * kSoundFrameBytes / kMusicRingHalfBytes) + 1;
    const size_t totalBlocks = std::max<size_t>(blocks, (wavBytes + kMusicRingHalfBytes - 1) / kMusicRingHalfBytes);
    Bytes pcm;
    Bytes block(kMusicRingHalfBytes);
    int peak = 0;
    long saturated = 0;
    std::string parities;
    std::printf("rows after each block:");
    for (size_t b = 0; b < totalBlocks; ++b) {
        const int got = ModPlug_Read(file, block.data(), static_cast<int>(block.size()));
        const int row = ModPlug_GetCurrentRow(file);
        if (b < static_cast<size_t>(blocks)) {
            std::printf(" %d", row);
            parities += row % 2 ? 'o' : 'e';
            for (int i = 0; i + 1 < got; i += 2) {
                const int v = static_cast<int16_t>(block[i] | (block[i + 1] << 8));
                peak = std::max(peak, std::abs(v));
                if (v >= 32767 || v <= -32768) ++saturated;
            }
        }
        if (pcm.size() < wavBytes) pcm.insert(pcm.end(), block.begin(), block.begin() + std::max(got, 0));
    }
    ModPlug_Unload(file);
    std::printf("\nparity (o odd: Merry, e even: Xmas): %s\n", parities.c_str());
    std::printf("peak %d of 32767 (%.2f dBFS), %ld samples at full scale\n", peak,
                20.0 * std::log10(std::max(peak, 1) / 32767.0), saturated);
    if (wavBytes) {
        pcm.resize(std::min(pcm.size(), wavBytes));
        if (!writeFileBytes(argv[2], wavFile(pcm))) return 1;
    }
    return 0;
}
