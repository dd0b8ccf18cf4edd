// Picture decoders: BMP (own decoder) and the bare JPEG 2000 codestream (OpenJPEG), both to RGB.
// Every size, offset and run is checked against the bytes given: bad input is refused, never read
// out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/constants.h"

namespace media::image {

// 3 bytes (R, G, B) per pixel, row-major, row 0 the picture's top row.
struct RgbImage {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint8_t> rgb;
};

// The limits, each checked before anything is allocated: a width or height up to kMaxSpriteSide
// (media/constants.h), and a width × height up to 4096 × 4096, so that a few header bytes cannot
// ask for gigabytes of pixels: a 16384 × 16384 picture would need 805 MB as RGB and more inside
// OpenJPEG.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 24;

// Each decoder takes an optional `why`. When it is given, it is emptied first and, when the decoder
// refuses the bytes, holds one line saying which decoder refused and what it did not accept, such as
// "BMP: compression 2 (4-bit run-length) is not supported" or "JPEG 2000: 1 component; 3 or 4
// needed". It is meant for people (a tool's message, a debug log), not for programs to parse.

// True when the bytes start like a BMP this decoder takes on: "BM" and both reserved fields 0.
bool looksLikeBmp(const uint8_t* bytes, size_t count);
// Decodes a BMP of one of the variants SpriteFromMemory lists (media/media.h, the one list of
// them); nullopt when it is not one or is malformed or of another variant. Read: the pixel data
// offset from the file header; the info header's size (the 64-byte OS/2 2.x header's first 40
// bytes have the same layout as the 40-byte one) and from its first 40 bytes the width, the height
// (positive: rows bottom up), bits per pixel, compression and colours used; the red, green and
// blue masks right after those 40 bytes when bit fields have them.
std::optional<RgbImage> decodeBmp(const uint8_t* bytes, size_t count, std::string* why = nullptr);

// True when the bytes start FF 4F FF 51 (SOC then SIZ).
bool looksLikeJ2k(const uint8_t* bytes, size_t count);
// Decodes a bare codestream at full resolution, all layers; nullopt when it fails, is truncated,
// has fewer than 3 or more than 4 components, a size past the limits, or a decoding cost above
// kJ2kCostBudget (media/image/j2k_cost.h), all read from its headers before OpenJPEG sees them.
// Components 0, 1, 2 give R, G, B; a 4th is unused. Other precisions are scaled to 8 bits, signed
// components shifted to unsigned, and subsampled components upsampled to the image grid by
// nearest sample. Tiles missing from the codestream stay black. OpenJPEG decodes on as many
// threads as j2kDecodingThreads chooses for the tile size and the cores the system has online
// (std::thread::hardware_concurrency), all ended before it returns.
std::optional<RgbImage> decodeJ2k(const uint8_t* bytes, size_t count, std::string* why = nullptr);
// decodeJ2k on `threads` threads, or on the ones it chooses for 0; any count gives the same pixels.
std::optional<RgbImage> decodeJ2kOnThreads(const uint8_t* bytes, size_t count, unsigned threads,
                                           std::string* why = nullptr);

// BMP first, then JPEG 2000: the first format that recognises the bytes decodes them. Bytes neither
// recognises are refused with a reason that names a JP2 file (the boxed JPEG 2000 format) as such.
std::optional<RgbImage> decodePicture(const uint8_t* bytes, size_t count, std::string* why = nullptr);

}  // namespace media::image
