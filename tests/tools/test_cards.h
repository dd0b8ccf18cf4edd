// Greeting cards for the tools' tests: a picture whose every pixel is known, stored losslessly as
// the card's codestream, so that what a tool makes of it can be compared with the picture itself.
#pragma once

#include <cstdint>
#include <vector>

#include "media/image/picture.h"

namespace tests::tools {

// A width × height picture of smooth ramps and waves in all three channels, no two rows or
// columns alike, so that a flipped, turned or shifted copy differs from it.
media::image::RgbImage cardPicture(int width, int height);

// The bytes of a card holding cardPicture(width, height) as a lossless codestream and no other
// part; with a width or height of 0, a card holding two captions and no picture (so the show's
// own).
std::vector<uint8_t> pictureCard(int width, int height);

}  // namespace tests::tools
