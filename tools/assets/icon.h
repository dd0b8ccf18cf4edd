// The launcher icon: a square of the greeting's picture around the decorated tree, scaled down in
// linear light and given rounded, anti-aliased corners.
#pragma once

#include <cstdint>
#include <vector>

#include "media/image/picture.h"

namespace tools::assets {

// The sizes the icon theme's desktops look up first, in pixels.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The square of the picture the icon shows: left and top edges and side, in picture pixels.
struct IconCrop {
    double left = 0;
    double top = 0;
    double side = 0;
};
inline constexpr IconCrop kTreeCrop{393, 160, 350};

// RGBA pixels packed as tools::png::writePng reads them: red in bits 0-7, green 8-15, blue 16-23,
// alpha 24-31, rows top first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Each icon pixel is the area-weighted mean, in linear light, of the picture pixels its footprint
// in `crop` covers (fractions of a pixel at the edges count by their fraction). The corners are
// rounded with a radius of an eighth of `size`: alpha is the share of a 4 x 4 grid of points in
// each pixel that lies inside. An empty image when `size` is not positive or `crop` does not lie
// inside `picture`.
RgbaImage makeIcon(const media::image::RgbImage& picture, const IconCrop& crop, int size);

// The greeting cards' file type icon: a sheet of paper, upright, with its top right corner folded
// over and a dark edge, holding the launcher icon of `picture` and `crop` (makeIcon) at half the
// size, centred across the sheet and below the fold. The sheet spans kCardSheet of the icon's side;
// its edges are smoothed as makeIcon's corners are (a 4 x 4 grid of points in each pixel). Empty as
// makeIcon's is.
struct CardSheet {
    double left, top, right, bottom;  // in parts of the icon's side
    double fold;                      // the folded corner's side, in parts of the icon's side
};
inline constexpr CardSheet kCardSheet{0.14, 0.06, 0.86, 0.94, 0.22};
RgbaImage makeCardIcon(const media::image::RgbImage& picture, const IconCrop& crop, int size);

}  // namespace tools::assets
