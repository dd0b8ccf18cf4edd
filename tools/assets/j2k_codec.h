// JPEG 2000 codestreams (bare J2K, no JP2 boxes) through OpenJPEG, in memory.
#pragma once

#include <optional>

#include "media/image/picture.h"
#include "tools/assets/file_bytes.h"

namespace tools::assets {

// Encodes `image` as one quality layer aimed at `targetBytes` (rate W*H*3 / targetBytes, with
// the colour transform and the 9/7 wavelet). The encoder lands within a fraction of a percent of
// the target and may overshoot. nullopt on an empty image, a target of 0 or an encoder failure.
std::optional<Bytes> encodeJ2k(const media::image::RgbImage& image, size_t targetBytes);

// Encodes at the largest size not above `limitBytes`: starts at the limit and lowers the target by
// each overshoot until the result fits (at most a few tries). nullopt when nothing fits.
std::optional<Bytes> encodeJ2kWithin(const media::image::RgbImage& image, size_t limitBytes);

// Decodes a codestream back to RGB with the runtime's own decoder; nullopt when it refuses it.
std::optional<media::image::RgbImage> decodeJ2k(const Bytes& codestream);

}  // namespace tools::assets
