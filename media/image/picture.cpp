// Picks the decoder for a picture's bytes: the first format that recognises them has the last word.
#include "media/image/picture.h"

namespace media::image {

std::optional<RgbImage> decodePicture(const uint8_t* bytes, size_t count) {
    if (looksLikeBmp(bytes, count)) return decodeBmp(bytes, count);
    if (looksLikeJ2k(bytes, count)) return decodeJ2k(bytes, count);
    return std::nullopt;
}

}  // namespace media::image
