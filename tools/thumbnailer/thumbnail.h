// A card's thumbnail: its picture fitted into a square, as the file type's thumbnailer writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "media/image/picture.h"

namespace tools::thumbnailer {

struct ThumbnailSize {
    int64_t width = 0;
    int64_t height = 0;
};

// The size a width × height picture is drawn at inside a side × side square: its longer side
// made `side` with the aspect kept (the shorter one rounded to nearest, at least 1), or its own
// size when it fits already, as a thumbnail never shows more pixels than its picture has. An
// empty size for an empty picture or a side below 1.
ThumbnailSize fittedSize(int64_t width, int64_t height, int64_t side);

// The picture resampled to `size` (media/raster/resample.h), opaque, packed as tools::png's
// writers read pixels. Empty for an empty picture or size.
std::vector<uint32_t> thumbnailPixels(const media::image::RgbImage& picture, ThumbnailSize size);

}  // namespace tools::thumbnailer
