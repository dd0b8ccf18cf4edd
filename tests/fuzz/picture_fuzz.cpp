// Feeds arbitrary bytes to the picture decoders; a decoded picture must hold exactly its pixels, a
// refusal must say why in one line.
#include <cstdlib>
#include <string>

#include "media/constants.h"
#include "media/image/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto picture = media::image::decodePicture(data, size, &why);
    if (!picture && (why.empty() || why.find('\n') != std::string::npos)) std::abort();
    if (picture) {
        const bool sizeOk = picture->width > 0 && picture->height > 0 && picture->width <= media::kMaxSpriteSide &&
                            picture->height <= media::kMaxSpriteSide &&
                            picture->rgb.size() == static_cast<size_t>(picture->width * picture->height * 3);
        if (!sizeOk) std::abort();
    }
    return 0;
}
