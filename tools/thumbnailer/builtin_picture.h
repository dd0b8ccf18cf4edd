// The greeting's own picture, for a card that carries none.
#pragma once

#include <cstdint>
#include <vector>

namespace tools::thumbnailer {

// The JPEG 2000 codestream the show draws when it plays no card's picture, rebuilt from the data
// area by the greeting's own reader (greeting::DecodeDataBlock) on a headless runtime started and
// closed for it. Empty if the runtime could not rebuild it.
std::vector<uint8_t> builtinPicture();

}  // namespace tools::thumbnailer
