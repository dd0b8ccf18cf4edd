#include "tests/music/test_modules.h"

#include <libmodplug/modplug.h>

#include "media/constants.h"
#include "media/music/player.h"

namespace tests::music {

std::vector<int32_t> rowsAtHalfEnds(const std::vector<uint8_t>& bytes, int halves) {
    media::music::configurePlayer();
    std::unique_ptr<media::music::Module> module = media::music::Module::load(bytes.data(), bytes.size());
    std::vector<uint8_t> half(media::kMusicRingHalfBytes);
    std::vector<int32_t> rows;
    for (int i = 0; module && i < halves; ++i) {
        module->render(half.data(), half.size());
        rows.push_back(module->row());
    }
    return rows;
}

}  // namespace tests::music
