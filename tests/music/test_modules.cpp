#include "tests/music/test_modules.h"

#include <libmodplug/modplug.h>

#include "media/constants.h"
#include "media/music/player.h"

namespace tests::music {

std::vector<int32_t> rowsAtBlockEnds(const std::vector<uint8_t>& bytes, int blocks) {
    media::music::configurePlayer();
    std::unique_ptr<media::music::Module> module = media::music::Module::load(bytes.data(), bytes.size());
    std::vector<uint8_t> block(media::kMusicRingHalfBytes);
    std::vector<int32_t> rows;
    for (int i = 0; module && i < blocks; ++i) {
        module->render(block.data(), block.size());
        rows.push_back(module->row());
    }
    return rows;
}

}  // namespace tests::music
