/*
 * Writes an RGB image to a PNG file through libpng's simplified API, refusing sizes that are not
 * positive and buffers that do not hold exactly three bytes per pixel.
 */
#include "tools/assets/png_file.h"

#include <png.h>

#include <cstdio>

namespace asset_tools {

bool WritePng(const std::string& path, const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are tightly packed.
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

}  // namespace asset_tools
