// Turning OpenJPEG's decoded samples into the RGB picture: components 0, 1, 2 give R, G, B, each
// brought to 8 bits, and each pixel takes the sample of its component whose area holds it.
#pragma once

#include <openjpeg.h>

#include <cstdint>
#include <optional>

#include "media/image/picture.h"

namespace media::image {

// One component's samples as the picture's pixels see them: its subsampling, the first sample
// column and row on its grid, how many there are, and the picture's area on the reference grid.
struct ComponentGrid {
    uint32_t dx, dy;
    int64_t firstColumn, firstRow;
    int64_t columns, rows;
    int64_t imageLeft, imageTop, imageRight, imageBottom;
    uint32_t precision;
    bool isSigned;
};

// The grid of component `c` of a decoded header, whose subsampling is not 0.
ComponentGrid componentGrid(const opj_image_t& image, int c);

// The picture from a decode of the whole image whose component 0 has a sample for every pixel:
// the RGB bytes are written over component 0's samples (4 bytes each, so pixel i's 3 bytes never
// reach a sample not yet read), the other components are freed, and the bytes are copied out.
// nullopt when components 0..2 hold no usable samples.
std::optional<RgbImage> rgbOverFirstComponent(opj_image_t& image);

// Paints channel `channel` of the pixels whose samples lie in a block of a component's samples:
// columns [x0, x0 + width), rows [y0, y0 + height) of its grid, `bytesPerSample` (1, 2 or 4) each,
// row after row, signed or not as the component is. Pixels past the first or last sample of the
// component take that sample.
void paintSamples(RgbImage& picture, int channel, const ComponentGrid& grid, const uint8_t* samples,
                  uint32_t bytesPerSample, int64_t x0, int64_t y0, int64_t width, int64_t height);

}  // namespace media::image
