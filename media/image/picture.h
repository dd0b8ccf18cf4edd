// Picture decoders: BMP (own decoder) and the bare JPEG 2000 codestream (OpenJPEG), both to RGB.
// Every size, offset and run is checked against the bytes given: bad input is refused, never read
// out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace media::image {

// 3 bytes (R, G, B) per pixel, row-major, row 0 the picture's top row.
struct RgbImage {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint8_t> rgb;
};

// Largest width or height accepted; anything larger is refused before anything is allocated.
inline constexpr int64_t kMaxPictureSide = 16384;

// True when the bytes start like a BMP this decoder takes on: "BM" and both reserved fields 0.
bool looksLikeBmp(const uint8_t* bytes, size_t count);
// Decodes a BMP; nullopt when it is not one or is malformed or of an unsupported variant.
std::optional<RgbImage> decodeBmp(const uint8_t* bytes, size_t count);

// True when the bytes start FF 4F FF 51 (SOC then SIZ).
bool looksLikeJ2k(const uint8_t* bytes, size_t count);
// Decodes a bare codestream at full resolution, all layers; nullopt when it fails or has fewer
// than 3 components. Other precisions, signed and subsampled components are scaled to 8 bits
// and upsampled.
std::optional<RgbImage> decodeJ2k(const uint8_t* bytes, size_t count);

// BMP first, then JPEG 2000: the first format that recognises the bytes decodes them.
std::optional<RgbImage> decodePicture(const uint8_t* bytes, size_t count);

}  // namespace media::image
