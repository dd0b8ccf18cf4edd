// Writes canvases to PNG files so a failed pixel case can be looked at.
#pragma once

#include <string>

#include "media/raster/raster.h"

namespace raster_test {

// Writes the canvas as an RGBA PNG at `path`; false when the file cannot be written.
bool writePng(const std::string& path, media::raster::ConstCanvas canvas);

}  // namespace raster_test
