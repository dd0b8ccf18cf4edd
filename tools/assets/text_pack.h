// Text packing of a data block: three bytes in every pair of UTF-16 code units, cut into the
// strings the data area holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/file_bytes.h"

namespace tools::assets {

inline constexpr size_t kFirstStringUnits = 68;  // code units of a block's first string
inline constexpr size_t kStringUnits = 76;       // code units of every later string but the last

// Packs `block` into strings: each group (b0, b1, b2) becomes 0x5000 + b0*16 + (b1 >> 4) and
// 0x5000 + b2*16 + (b1 & 15); a last incomplete group is completed with `filler`. The first
// string holds 68 code units, the following ones 76, the last what remains (always even).
// An empty block gives no strings. The greeting's DecodeDataBlock (greeting/assets_step.cpp) is the
// one reader of these strings.
std::vector<std::u16string> packBlockStrings(const Bytes& block, uint8_t filler);

}  // namespace tools::assets
