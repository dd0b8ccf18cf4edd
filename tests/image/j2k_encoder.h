// Encodes known samples losslessly with OpenJPEG's encoder, for tests and fuzzing seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace tests::image {

struct J2kComponent {
    int precision = 8;
    bool isSigned = false;
    int dx = 1;  // subsampling on the image grid
    int dy = 1;
    std::vector<int32_t> samples;  // row-major on the component's own grid
};

enum class J2kFormat { Codestream, Jp2File };

// A lossless (reversible, one layer, no rate) encoding of a width × height image with these
// components, in square tiles of `tileSize` when it is not 0; empty when the encoder fails.
std::vector<uint8_t> encodeJ2k(int width, int height, const std::vector<J2kComponent>& components,
                               J2kFormat format = J2kFormat::Codestream, int tileSize = 0);

// A small 8-bit RGB codestream (11 × 6) with a gradient.
std::vector<uint8_t> sampleJ2k();

}  // namespace tests::image
