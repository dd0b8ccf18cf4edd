// Picks the decoder for a picture's bytes: the first format that recognises them has the last word.
#include "media/image/picture.h"

#include <cstring>

#include "media/image/refusal.h"

namespace media::image {
namespace {

// The JPEG 2000 signature box that opens a JP2 file.
constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};

bool looksLikeJp2(const uint8_t* bytes, size_t count) {
    return bytes != nullptr && count >= sizeof kJp2Signature &&
           std::memcmp(bytes, kJp2Signature, sizeof kJp2Signature) == 0;
}

}  // namespace

std::string sizeLimitProblem(int64_t width, int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels: more than ";
    if (width > kMaxSpriteSide || height > kMaxSpriteSide) return size + std::to_string(kMaxSpriteSide) + " on a side";
    if (width * height > kMaxPicturePixels) return size + std::to_string(kMaxPicturePixels) + " in all";
    return {};
}

std::string hexDigits(uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[size_t(i)] = kDigits[value & 15];
    return text;
}

std::optional<RgbImage> decodePicture(const uint8_t* bytes, size_t count, std::string* why) {
    if (looksLikeBmp(bytes, count)) return decodeBmp(bytes, count, why);
    if (looksLikeJ2k(bytes, count)) return decodeJ2k(bytes, count, why);
    if (looksLikeJp2(bytes, count)) return refuse(why, "a JP2 file, not a bare JPEG 2000 codestream");
    return refuse(why, "neither a BMP nor a JPEG 2000 codestream");
}

}  // namespace media::image
