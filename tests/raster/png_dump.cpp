/*
 * Unpacks a canvas into RGBA bytes and has libpng's simplified write API encode them to a file,
 * reporting failure through the return value.
 */
#include "png_dump.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace raster_test {

bool writePng(const std::string& path, media::raster::ConstCanvas canvas) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(canvas.width * canvas.height * 4));
    for (int64_t i = 0; i < canvas.width * canvas.height; ++i) {
        // Shifting from the low byte up gives red, green, blue, alpha on any byte order.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(canvas.pixels[i] >> shift));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width);
    image.height = static_cast<png_uint_32>(canvas.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace raster_test
