// The greeting's picture: a snowy night with stars, a full moon, moonlit hills, a cottage with lit
// windows and a decorated tree, over a dark, calm band of snow at the bottom for the captions.
#pragma once

#include "media/image/picture.h"

namespace asset_tools {

inline constexpr int PictureWidth = 800;
inline constexpr int PictureHeight = 600;
inline constexpr int CaptionBandTop = 520;  // the captions cover rows 520..599

// Paints the scene at PictureWidth x PictureHeight; deterministic, and no pixel is pure black.
media::image::RgbImage PaintNightScene();

}  // namespace asset_tools
