// The cost of decoding a codestream, estimated from its headers before OpenJPEG allocates
// anything. OpenJPEG sets up state for every tile while it reads the main header, and for every
// precinct and code-block of a tile before it decodes that tile; a header of a few hundred bytes
// can declare gigabytes of either.
#pragma once

#include <cstdint>

#include "media/image/j2k_header.h"

namespace media::image {

// The most a decode may cost: the decoder's memory in bytes, plus its work in the same units.
inline constexpr uint64_t kJ2kCostBudget = uint64_t{248} << 20;

// How the decoder goes through a codestream. A picture in one tile whose first component has a
// sample for every pixel decodes whole, its RGB written over that component's samples; any other
// decodes tile by tile into the RGB picture.
enum class J2kDecoding { Whole, TileByTile };
J2kDecoding j2kDecoding(const J2kHeader& header);

// The estimate, in bytes: 4 for every sample OpenJPEG holds (the whole picture's, or the largest
// tile's and the 3 bytes a pixel of the RGB picture when decoding tile by tile), the coding state
// OpenJPEG keeps for every tile and component, the precincts, code-blocks and packet-iterator
// entries of the largest tile, and, for the time it takes, the setting up of every tile's
// precincts, code-blocks and packets. When the tiles' coding state alone is past kJ2kCostBudget,
// only that is counted.
uint64_t j2kDecodingCost(const J2kHeader& header);

}  // namespace media::image
