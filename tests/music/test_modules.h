// The rows the player reaches, for the music tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tests::music {

// The rows a fresh player reaches at the end of each of `blocks` blocks of 25,600 frames, rendered
// the way the runtime renders them (defaults, no limit on jumps, master volume 512).
std::vector<int32_t> rowsAtBlockEnds(const std::vector<uint8_t>& module, int blocks);

}  // namespace tests::music
