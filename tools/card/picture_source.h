// Decoding the picture a card is made from: the formats cameras, phones and photo tools write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/raster/raster.h"
#include "tools/assets/file_bytes.h"

namespace tools::card {

// The largest picture file taken, and the most pixels its header may state: both checked before
// anything is decoded (a 100-megapixel picture takes 400 MB here as it is converted).
inline constexpr int64_t kMaxPictureFileBytes = int64_t{256} << 20;
inline constexpr int64_t kMaxSourcePixels = 100'000'000;

// The reason a header's width × height is refused ("the picture is 30000 x 20000 pixels, over
// the limit of 100 megapixels"), or an empty string.
std::string pixelLimitFault(uint64_t width, uint64_t height);

// A decoded picture, upright, opaque: each pixel's alpha is 255, its colour what it was laid over
// black (the show's background) with its own alpha.
struct SourcePicture {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<media::raster::Pixel> pixels;  // row-major, row 0 at the top
};

// The picture in `bytes`, told by its first bytes: JPEG (turned as its EXIF orientation says),
// PNG, WebP, TIFF and GIF (the first frame of an animation), BMP, and JPEG 2000 as a JP2 file or a
// bare codestream. A JPEG 2000 picture much larger than the card's picture area is decoded at a
// lower resolution level that still covers it: the result is at least fittedSize(its full size).
// nullopt, with one line in `why`, for anything else: another format, a header stating more than
// kMaxSourcePixels, a file its decoder refuses (with the decoder's reason).
std::optional<SourcePicture> decodeSourcePicture(const assets::Bytes& bytes, std::string& why);

}  // namespace tools::card
