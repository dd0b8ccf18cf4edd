// render-module MODULE [WAV SECONDS]: plays the module through the greeting's own player
// (media/music/player.h: its settings and master volume, a ring half of 25,600 stereo frames at a
// time) over one show of 32 seconds, and prints the row after each half, its parity, and the peak
// level. With WAV it also writes the first SECONDS seconds as a 16-bit stereo WAV file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/constants.h"
#include "media/music/player.h"
#include "tools/assets/file_bytes.h"
#include "tools/wav/wav_file.h"

namespace {

using media::kMusicRingHalfBytes;
using media::kSoundFrameBytes;
using media::kSoundRate;
constexpr double kShowSeconds = double(media::kShowFrames) / double(media::kShowRefreshHz);

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::assets;
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: render-module MODULE [WAV SECONDS]\n");
        return 2;
    }
    const std::optional<Bytes> module = readFileBytes(argv[1]);
    if (!module) return 1;
    media::music::configurePlayer();
    std::string why;
    const std::unique_ptr<media::music::Module> file = media::music::Module::load(module->data(), module->size(), &why);
    if (!file) {
        std::fprintf(stderr, "render-module: the player does not load the module: %s\n", why.c_str());
        return 1;
    }

    const double wavSeconds = argc == 4 ? std::atof(argv[3]) : 0.0;
    const size_t wavBytes = size_t(wavSeconds * kSoundRate) * kSoundFrameBytes;
    const int halves = int(kShowSeconds * kSoundRate * kSoundFrameBytes / kMusicRingHalfBytes) + 1;
    const size_t totalHalves = std::max<size_t>(halves, (wavBytes + kMusicRingHalfBytes - 1) / kMusicRingHalfBytes);
    std::vector<int16_t> pcm;
    Bytes half(kMusicRingHalfBytes);
    int peak = 0;
    long saturated = 0;
    std::string parities;
    std::printf("rows after each ring half:");
    for (size_t h = 0; h < totalHalves; ++h) {
        const size_t got = file->render(half.data(), half.size());
        const int row = file->row();
        if (h < size_t(halves)) {
            std::printf(" %d", row);
            parities += row % 2 ? 'o' : 'e';
            for (size_t i = 0; i + 1 < got; i += 2) {
                const int v = int16_t(half[i] | (half[i + 1] << 8));
                peak = std::max(peak, std::abs(v));
                if (v >= 32767 || v <= -32768) ++saturated;
            }
        }
        if (pcm.size() * 2 < wavBytes) {
            // The player renders in the processor's own byte order.
            const size_t at = pcm.size();
            pcm.resize(at + got / 2);
            std::memcpy(pcm.data() + at, half.data(), got / 2 * 2);
        }
    }
    std::printf("\nparity (o odd: Merry, e even: Xmas): %s\n", parities.c_str());
    std::printf("peak %d of 32767 (%.2f dBFS), %ld samples at full scale\n", peak,
                20.0 * std::log10(std::max(peak, 1) / 32767.0), saturated);
    if (wavBytes) {
        pcm.resize(std::min(pcm.size(), wavBytes / 2));
        if (!tools::wav::writeWav(argv[2], pcm)) return 1;
    }
    return 0;
}
