// The greeting's picture: a snowy night with stars, a full moon, moonlit hills, a cottage with lit
// windows and a decorated tree, over a dark, calm band of snow at the bottom for the captions.
#pragma once

#include "media/image/picture.h"

namespace tools::assets {

inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;
inline constexpr int kCaptionBandTop = 520;  // the captions cover rows 520..599

// Paints the scene at kPictureWidth x kPictureHeight; deterministic, and no pixel is pure black.
media::image::RgbImage paintNightScene();

}  // namespace tools::assets
