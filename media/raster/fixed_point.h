// u and v in fixed point, stepped along a row in integers instead of repeating the formula's
// double operations for every pixel. Coverage and the texel depend only on where u and v lie
// between whole numbers; wherever a stepped value lies clear of whole numbers by the bound below,
// the formula's double lies between the same ones, and elsewhere the pixel loops fall back to
// the formula itself (sampleAt), for a few groups of pixels in a thousand.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "media/raster/row_mapping.h"

namespace media::raster::detail {

// Fixed point with 20 fraction bits: 1.0 is kOne.
inline constexpr int kFractionBits = 20;
inline constexpr int32_t kOne = int32_t{1} << kFractionBits;

// On a run, u and v stay below 1.5 * (width + height) + 6 in size: a run lies within a pixel or two
// of the window's turned bounding box, whose reach from the centre is at most
// (width + height) / 2. Draws with width + height up to kFixedPointReach keep them below 2^11,
// which leaves room in 32 bits. A scaled draw's texel positions, u * spriteWidth / width and
// v * spriteHeight / height, are held below 2^10, which leaves room for the steps as well.
inline constexpr double kFixedPointReach = 1024.0;

// Whether a draw's pixels can be found in fixed point.
inline bool fixedPointFits(const Mapping& m, bool scaled) {
    if (m.width + m.height > kFixedPointReach) return false;
    if (!scaled) return true;
    const double runReach = 1.5 * (m.width + m.height) + 6.0;
    const double scale = std::max(m.spriteWidth / m.width, m.spriteHeight / m.height);
    return m.spriteWidth + m.spriteHeight <= kFixedPointReach && scale * runReach <= kFixedPointReach;
}

// How far, in units of 1 / kOne, the fixed-point value of pixel j of a run may be from kOne
// times the formula's double: less than doubtAt(j). Pixel j has start + j * step, where start
// truncates kOne * u at the run's first pixel (off by less than 1) and step rounds kOne * cos
// (off by at most 1/2 a pixel). The formula's u at pixel j differs from the exact u at the first
// pixel plus j * cos (dx steps by exactly 1) only by its three roundings at either end, each
// below 2^-53 of magnitudes below 2^11, under 2^-19 units together. So the distance is under
// 1 + j / 2 + 2^-19; the same holds for v with step -sin. A texel position t = u * spriteWidth /
// width adds two roundings of 2^-53 of t, below 2^10, and the scale times u's error, with a
// scale below 2^10: below 2^-10 units; so does s for v.
inline constexpr int32_t doubtAt(int32_t j) { return j / 2 + 2; }

// A pixel's step in fixed point: kOne times cos for u, minus kOne times sin for v, and those
// scaled to the sprite for the texel positions.
inline int32_t fixedStep(double perPixel) { return static_cast<int32_t>(std::nearbyint(perPixel * kOne)); }

// u and v in fixed point, and the texel positions they give: u * spriteWidth / width and
// v * spriteHeight / height for a scaled draw, u and v again otherwise.
struct FixedPoint {
    int32_t u, v, column, row;
};

// The values' steps from one pixel of a row to the next.
template <bool kScaled>
inline FixedPoint fixedSteps(const Mapping& m) {
    const int32_t u = fixedStep(m.cosine), v = fixedStep(-m.sine);
    if constexpr (!kScaled) return {u, v, u, v};
    return {u, v, fixedStep(m.cosine * m.spriteWidth / m.width), fixedStep(-m.sine * m.spriteHeight / m.height)};
}

// The values at a run's first pixel: the formula's doubles (sampleAt's operations), times kOne,
// truncated.
template <bool kScaled>
[[gnu::always_inline]] inline FixedPoint fixedStart(const Mapping& m, const Row& row) {
    const double dx = row.firstCentre - m.centreX;
    const double u = (dx * m.cosine + row.dySine) + m.halfWidth;
    const double v = (row.dyCosine - dx * m.sine) + m.halfHeight;
    const double one = kOne;
    const auto fixed = [one](double t) { return static_cast<int32_t>(t * one); };
    if constexpr (!kScaled) return {fixed(u), fixed(v), fixed(u), fixed(v)};
    return {fixed(u), fixed(v), fixed(u * m.spriteWidth / m.width), fixed(v * m.spriteHeight / m.height)};
}

// Whether a fixed-point value is within `doubt` of a whole number, where its whole part may not
// be the formula's.
inline bool inDoubt(int32_t fixed, int32_t doubt) {
    return static_cast<uint32_t>((fixed - doubt) & (kOne - 1)) > static_cast<uint32_t>(kOne - 2 * doubt);
}

}  // namespace media::raster::detail
