#include "tools/thumbnailer/thumbnail.h"

#include <algorithm>

#include "media/raster/resample.h"

namespace tools::thumbnailer {

ThumbnailSize fittedSize(int64_t width, int64_t height, int64_t side) {
    if (width < 1 || height < 1 || side < 1) return {};
    const int64_t longer = std::max(width, height);
    if (longer <= side) return {width, height};
    // The shorter side × side / longer, rounded to nearest; neither product overflows, as a
    // decoded picture's sides are far below 2^31.
    const auto shrunk = [&](int64_t length) { return std::max<int64_t>(1, (length * side + longer / 2) / longer); };
    return {shrunk(width), shrunk(height)};
}

std::vector<uint32_t> thumbnailPixels(const media::image::RgbImage& picture, ThumbnailSize size) {
    if (picture.width < 1 || picture.height < 1 || size.width < 1 || size.height < 1) return {};
    std::vector<uint32_t> source(size_t(picture.width * picture.height));
    for (size_t i = 0; i < source.size(); ++i) {
        const uint8_t* rgb = &picture.rgb[3 * i];
        source[i] = uint32_t{rgb[0]} | uint32_t{rgb[1]} << 8 | uint32_t{rgb[2]} << 16 | 0xFF000000u;
    }
    std::vector<uint32_t> target(size_t(size.width * size.height));
    media::raster::resample({source.data(), picture.width, picture.height}, {target.data(), size.width, size.height});
    return target;
}

}  // namespace tools::thumbnailer
