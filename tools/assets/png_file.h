// Writing a picture as a PNG file (libpng), for the docs and for a person to look at.
#pragma once

#include <string>

#include "tools/assets/rgb_image.h"

namespace asset_tools {

// Writes `image` as an 8-bit RGB PNG at `path`; false when the image is empty or the file cannot
// be written.
bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace asset_tools
