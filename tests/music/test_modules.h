// Small tracker modules made for the music tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tests::music {

// A module of `patterns` 64-row patterns playing a looped tone on every row, at speed 3 and tempo
// 125 (60 ms a row). With `loops` the last row jumps back to the first order entry; without, the
// module runs out after its last pattern.
std::vector<uint8_t> toneModule(int patterns, bool loops);

// The rows a fresh player reaches at the end of each of `blocks` blocks of 25,600 frames, rendered
// the way the runtime renders them (defaults, no limit on jumps, master volume 512).
std::vector<int32_t> rowsAtBlockEnds(const std::vector<uint8_t>& module, int blocks);

}  // namespace tests::music
