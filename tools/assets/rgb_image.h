// An 8-bit RGB picture, rows top to bottom, three bytes per pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace asset_tools {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

}  // namespace asset_tools
