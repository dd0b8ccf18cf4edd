// Writing pixels as PNG files, for the runner's frames, sprite dumps, the docs picture, media-tool's
// pictures and failed pixel tests. Every file is marked as sRGB.
#pragma once

#include <cstdint>
#include <string>

namespace tools::png {

// How hard a file is compressed. Small: libpng's default compression and choice of filter for
// each row, the committed and compared files' way. Fast: for large pictures a person looks at:
// every row filtered by the one above it and run-length compressed, in strips of about 1 MiB of
// rows on as many threads as the system has cores online (at most 16). A 4096 × 4096 photograph
// with alpha takes 0.3 s instead of 14 s and 21.5 MB instead of 19.3 MB; noise the same size
// either way. Both give the same bytes run after run, whatever the number of cores.
enum class PngWrite { Small, Fast };

// Writes width × height pixels (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, rows top
// first) to `path`, with the alpha channel or without it. False when the file cannot be written
// or the size is not positive.
bool writePng(const std::string& path, const uint32_t* pixels, int64_t width, int64_t height, bool withAlpha,
              PngWrite how = PngWrite::Small);

// Writes width × height pixels of three bytes (red, green, blue; rows top first) to `path` as an
// RGB PNG, compressed as PngWrite::Small. False when the file cannot be written or the size is not
// positive.
bool writeRgbPng(const std::string& path, const uint8_t* rgb, int64_t width, int64_t height);

}  // namespace tools::png
