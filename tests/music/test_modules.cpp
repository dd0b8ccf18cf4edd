/*
 * Builds small tracker modules in memory and works out which rows a player should report while
 * streaming them. The module is written out as file bytes, which a test can load through the
 * runtime and also pass to the row calculation here. That calculation plays the bytes in a
 * separate player, block by block, so its rows can be compared with those seen during playback.
 */
#include "tests/music/test_modules.h"

#include <cmath>

#include <libmodplug/modplug.h>

#include "media/music/player.h"
#include "media/runtime/music.h"
#include "tools/assets/mod_file.h"

namespace tests::music {

std::vector<uint8_t> toneModule(int patterns, bool loops) {
    asset_tools::Module module;
    module.title = "tone";
    asset_tools::ModSample tone;
    tone.name = "tone";
    // Two whole sine cycles of 32 samples, peaking at 100 and so within int8_t; the end meets the
    // start without a jump when the sample loops.
    for (int i = 0; i < 64; ++i) tone.data.push_back(int8_t(std::lround(100 * std::sin(i * 2 * M_PI / 32))));
    tone.loopStart = 0;
    tone.loopLength = tone.data.size();
    module.samples.push_back(tone);
    for (int p = 0; p < patterns; ++p) {
        asset_tools::ModPattern pattern{};
        for (int row = 0; row < asset_tools::kModRows; ++row) pattern[row][0] = {12 + (row % 12), 1, 0, 0};
        if (p == 0) {
            // The same effect sets speed for small values and tempo for larger ones, and a cell
            // holds one effect, so the two settings sit in separate channels of the first row.
            pattern[0][1] = {-1, 0, asset_tools::kEffectSpeed, 3};
            pattern[0][2] = {-1, 0, asset_tools::kEffectSpeed, 125};
        }
        if (loops && p == patterns - 1) pattern[63][1] = {-1, 0, asset_tools::kEffectPositionJump, 0};
        module.patterns.push_back(pattern);
        module.order.push_back(p);
    }
    return asset_tools::writeModFile(module);
}

std::vector<int32_t> rowsAtBlockEnds(const std::vector<uint8_t>& bytes, int blocks) {
    media::music::configurePlayer();
    std::unique_ptr<media::music::Module> module = media::music::Module::load(bytes.data(), bytes.size());
    std::vector<uint8_t> block(media::runtime::kBlockBytes);
    std::vector<int32_t> rows;
    // A module that fails to load gives an empty list, not a crash.
    for (int i = 0; module && i < blocks; ++i) {
        module->render(block.data(), block.size());
        // Read after rendering, so each entry is the row at the block's end; the sound itself is
        // discarded.
        rows.push_back(module->row());
    }
    return rows;
}

}  // namespace tests::music
