#include "tools/card/card_picture.h"

#include <algorithm>
#include <cmath>

#include "media/card/card.h"
#include "media/image/picture.h"
#include "media/raster/resample.h"
#include "media/translation/translation.h"
#include "tools/assets/j2k_codec.h"

namespace tools::card {

using media::translation::_;
using media::translation::format;

Size fittedSize(int64_t width, int64_t height) {
    const int64_t areaWidth = media::card::kMaxPictureWidth, areaHeight = media::card::kMaxPictureHeight;
    // Wider than the area's shape: as wide as the area; otherwise as high.
    if (width * areaHeight >= height * areaWidth)
        return {areaWidth, std::clamp<int64_t>((height * areaWidth * 2 + width) / (width * 2), 1, areaHeight)};
    return {std::clamp<int64_t>((width * areaHeight * 2 + height) / (height * 2), 1, areaWidth), areaHeight};
}

size_t pictureByteBudget(Size size) {
    const double share =
        double(size.width * size.height) / double(media::card::kMaxPictureWidth * media::card::kMaxPictureHeight);
    return std::max<size_t>(size_t(std::llround(share * double(kFullAreaPictureBytes))), 1);
}

std::optional<CardPicture> makeCardPicture(const SourcePicture& source, std::string& why) {
    const Size size = fittedSize(source.width, source.height);
    std::vector<media::raster::Pixel> fitted(size_t(size.width * size.height));
    media::raster::resample({source.pixels.data(), source.width, source.height},
                            {fitted.data(), size.width, size.height});
    media::image::RgbImage rgb{size.width, size.height, std::vector<uint8_t>(fitted.size() * 3)};
    for (size_t i = 0; i < fitted.size(); ++i)
        for (int c = 0; c < 3; ++c) rgb.rgb[i * 3 + size_t(c)] = uint8_t(fitted[i] >> (8 * c));

    std::optional<assets::Bytes> codestream = assets::encodeJ2kWithin(rgb, pictureByteBudget(size));
    if (!codestream) {
        why = _("the JPEG 2000 encoder failed on the fitted picture");
        return std::nullopt;
    }
    std::string refusal;
    const std::optional<media::image::RgbImage> decoded =
        media::image::decodeJ2kOnThreads(codestream->data(), codestream->size(), 1, &refusal);
    if (!decoded || decoded->width != size.width || decoded->height != size.height) {
        why = format(_("the runtime refuses the coded picture: {1}"),
                     {decoded ? _("it decodes to another size") : refusal.c_str()});
        return std::nullopt;
    }
    return CardPicture{std::move(*codestream), size.width, size.height};
}

}  // namespace tools::card
