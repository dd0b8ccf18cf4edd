// A data block as the data area's strings: three bytes in every pair of UTF-16 code units. The
// packer writes the built-in blocks with it, and a card's parts become blocks of the same shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace greeting {

inline constexpr size_t kFirstStringUnits = 68;  // code units of a block's first string
inline constexpr size_t kStringUnits = 76;       // code units of every later string but the last

// Packs `block` into strings: each group (b0, b1, b2) becomes 0x5000 + b0*16 + (b1 >> 4) and
// 0x5000 + b2*16 + (b1 & 15); a last incomplete group is completed with `filler`. The first
// string holds 68 code units, the following ones 76, the last what remains (always even).
// An empty block gives no strings. DecodeDataBlock (greeting/assets_step.cpp) is the one reader of these
// strings.
std::vector<std::u16string> packBlockStrings(const std::vector<uint8_t>& block, uint8_t filler);

}  // namespace greeting
