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

// The most threads a decode runs on; more add little to a 4096 × 4096 picture.
inline constexpr unsigned kMostJ2kThreads = 16;

// The threads OpenJPEG decodes with, given the machine's `cores`: one for every 256 × 256 pixels
// of a tile, at least 1, at most `cores` and kMostJ2kThreads. OpenJPEG shares each tile's work out
// among its threads, which for small tiles costs more than they save: a 4096 × 4096 picture in
// 64 × 64 tiles took 1.4 s on one thread and 9 to 24 s on 2 to 16, one in 256 × 256 tiles 1.6 s
// on one and 4.3 s on 16, one in 512 × 512 tiles 1.4 s on one and 1.1 s on 4. The show's 800 × 600
// picture, the largest step of its start-up, takes 25 ms on one thread and 20 ms on 4 to 16; one
// 4096 × 4096 tile, lossy, 2.3 s on one and 1.0 s on 16, lossless noise 16 s and 2.4 s.
unsigned j2kDecodingThreads(const J2kHeader& header, unsigned cores);

// The estimate for `decoders` OpenJPEG decoders working side by side, in bytes: 4 for every
// sample OpenJPEG holds (the whole picture's, or the largest tile's and the 3 bytes a pixel of the
// RGB picture when decoding tile by tile), its copy of the coded data (the codestream's size), the
// coding state OpenJPEG keeps for every tile and
// component, the precincts, code-blocks and packet-iterator entries of the largest tile, and, for
// the time it takes, the setting up of every tile's precincts, code-blocks and packets, the
// packets gone through once for each of the tile's progression changes (once without any) and
// each of its layers. Each decoder holds its own coding state and largest tile; the RGB picture
// and the work count once. When the tiles' coding state alone is past kJ2kCostBudget, only that
// is counted.
uint64_t j2kDecodingCost(const J2kHeader& header, unsigned decoders = 1);

// The decoders a picture decoded tile by tile is shared out among, each taking a band of tile
// rows on a thread of its own: one for each of `threads` up to the tile rows and
// kMostJ2kThreads, fewer while their cost together is past kJ2kCostBudget; 1 for a picture
// decoded whole. OpenJPEG shares a tile's work out among its own threads too, which for tiles
// under 512 x 512 costs more than it saves; decoders side by side each decode whole tiles.
// Lossless noise of 4096 x 4096 in 256 x 256 tiles took 6.7 s on one decoder and 1.2 s on 15 (15
// cores; 9 s, 2.6 s on 4 and 1.7 s on 16 with the machine busy).
unsigned j2kTileDecoders(const J2kHeader& header, unsigned threads);

}  // namespace media::image
