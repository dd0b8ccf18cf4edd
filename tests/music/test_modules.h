// The rows the player reaches, for the music tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tests::music {

// The rows a fresh player reaches at the end of each of `halves` ring halves of 25,600 frames, rendered
// the way the runtime renders them (defaults, no limit on jumps, master volume 512).
std::vector<int32_t> rowsAtHalfEnds(const std::vector<uint8_t>& module, int halves);

}  // namespace tests::music
