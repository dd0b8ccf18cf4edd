// What a codestream's headers declare about its structure, read before OpenJPEG sees the bytes:
// the SIZ segment, and the coding styles (COD, COC) of the main header and of every tile-part
// header. OpenJPEG builds its structures for every tile, component, resolution, precinct and
// code-block from these, so they are what decides how much memory and time a decode takes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace media::image {

// Most decomposition levels a coding style may declare; a component has levels + 1 resolutions.
inline constexpr uint32_t kMaxJ2kLevels = 32;

// Rounded-up division, for positions on the reference grid (never negative): a tile-component
// spans [ceilDiv(x0, dx), ceilDiv(x1, dx)) of its component's samples.
inline int64_t ceilDiv(int64_t value, int64_t divisor) { return (value + divisor - 1) / divisor; }

// The bytes OpenJPEG gives each sample of a component of `precision` bits when it hands a decoded
// tile over: 1, 2 or 4.
inline uint32_t tileSampleBytes(uint32_t precision) { return precision <= 8 ? 1 : precision <= 16 ? 2 : 4; }

struct J2kComponent {
    uint32_t precision = 8;  // bits per sample, 1..38
    bool isSigned = false;
    uint32_t dx = 1;  // subsampling on the image grid, 1..255
    uint32_t dy = 1;
};

// A component's coding style in one tile (COD, or COC for that component).
struct J2kCodingStyle {
    uint32_t levels = 0;
    uint32_t codeBlockWidthLog2 = 6;  // nominal code-block size, 2^2..2^10, width + height at most 2^12
    uint32_t codeBlockHeightLog2 = 6;
    // Precinct size per resolution, 2^0..2^15; 15 (the maximal precinct) when the style sets none.
    std::array<uint8_t, kMaxJ2kLevels + 1> precinctWidthLog2{};
    std::array<uint8_t, kMaxJ2kLevels + 1> precinctHeightLog2{};
};

// Most progression changes (POC entries) a tile may have, the main header's included; OpenJPEG
// refuses more.
inline constexpr uint32_t kMaxJ2kProgressionChanges = 31;

// The coding of one tile: its quality layers, its progression changes (OpenJPEG goes through the
// packets once for each, or once when there are none) and each component's style.
struct J2kTileCoding {
    uint32_t layers = 1;
    uint32_t progressionChanges = 0;
    std::vector<J2kCodingStyle> components;
};

struct J2kHeader {
    // The reference grid's extent, the image area's and the tile grid's origins and the tile size.
    uint64_t gridWidth = 0, gridHeight = 0, imageLeft = 0, imageTop = 0;
    uint64_t tileWidth = 0, tileHeight = 0, tileLeft = 0, tileTop = 0;
    uint64_t tilesAcross = 0, tilesDown = 0;
    uint64_t codestreamBytes = 0;  // all of them, headers and coded data
    std::vector<J2kComponent> components;
    J2kTileCoding mainCoding;                      // what every tile uses unless it says otherwise
    std::map<uint64_t, J2kTileCoding> tileCoding;  // tiles whose tile-part headers change it

    uint64_t width() const { return gridWidth - imageLeft; }
    uint64_t height() const { return gridHeight - imageTop; }
    uint64_t tiles() const { return tilesAcross * tilesDown; }
    const J2kTileCoding& coding(uint64_t tile) const;
};

// Reads the SIZ segment right after SOC, the main header up to the first tile-part and the header
// of every tile-part, each where its predecessor's length says (a length of 0 runs to the end).
// OpenJPEG reads a marker segment it knows by its length, but looks for the next marker it knows
// byte by byte after one it does not, so it would find segments inside an unknown one that a
// reader going by lengths never sees: every marker must be one both read alike. Refuses, with a
// reason in *why when why is not null: bytes that do not start SOC, SIZ; a SIZ segment cut short
// or of the wrong length; fewer than 3 or more than 4 components; an empty image area; a picture
// past the size limits; a tile grid that does not cover the image; a main header without COD, cut
// short or with a marker segment that does not fit; a marker other than COD, COC, QCD, QCC, RGN,
// POC, TLM, PLM, PPM, CRG and COM in the main header, or than COD, COC, QCD, QCC, RGN, POC, PPT,
// PLT and COM in a tile-part header; a tile-part header that does not fit in its tile-part, or for
// a tile there is not; a tile-part followed by neither a tile-part, EOC nor the end of the bytes;
// a coding style with more than kMaxJ2kLevels levels or a code-block size out of range; a COC for
// a component there is not; a POC segment not of whole entries, or more than
// kMaxJ2kProgressionChanges of them for a tile.
std::optional<J2kHeader> readJ2kHeader(const uint8_t* bytes, size_t count, std::string* why = nullptr);

}  // namespace media::image
