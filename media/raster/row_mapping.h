// The per-pixel formula of a mapped sprite draw (see drawMapped), flattened so that the pixel
// loops keep it in registers: whether a frame pixel is covered and which sprite pixel it takes;
// and the runs of columns of each row that the loops visit. The nearest-texel tie rule is here too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "media/raster/clip.h"
#include "media/raster/raster.h"

namespace media::raster::detail {

// The sprite texel (0 to count - 1) sampled at position t, measured in texels from the sprite's
// edge. Texel k is taken for t in (k, k + 1]: at an exact whole t the lower texel wins, which is
// what the GPU does (a 32 -> 16 reduction samples texels 0, 2, 4 ..., where the floor of t would
// give 1, 3, 5 ...). Positions outside the sprite, and NaN, are clamped to its first or last texel.
// Kept in this one place so the rule can be tuned against the GPU.
// Branch-free and in 32 bits so that a row of positions vectorises; count must be below 2^31.
inline int32_t texelAt(double t, int32_t count) {
    // max(0, t) also turns NaN into 0.
    const double inside = std::min(std::max(0.0, t), static_cast<double>(count));
    const auto whole = static_cast<int32_t>(inside);
    return std::max(whole - static_cast<int32_t>(static_cast<double>(whole) == inside), 0);
}

// One draw's terms of the formula.
struct Mapping {
    double centreX, centreY;       // the rectangle's centre: x + w / 2, y + h / 2
    double halfWidth, halfHeight;  // w / 2, h / 2
    double width, height;          // w, h
    double cosine, sine;           // of the angle
    double spriteWidth, spriteHeight;
    int32_t texelsAcross, texelsDown;  // the sprite's size again, for indexing
};

// One frame row's terms, and the run of its columns a loop visits.
struct Row {
    double dySine, dyCosine;  // dy = (r + 0.5) - cy times the sine and the cosine
    double firstCentre;       // c + 0.5 of the run's first column c (exact: c is below 2^31)
};

// Pixel `i` of the row's run: true when it is covered (0 <= u < w and 0 <= v < h), with the
// index of the sprite pixel it samples in `index` (a valid index even when it is not covered).
template <bool kScaled>
inline bool sampleAt(const Mapping& m, const Row& row, int32_t i, int32_t& index) {
    const double dx = (row.firstCentre + static_cast<double>(i)) - m.centreX;
    const double u = (dx * m.cosine + row.dySine) + m.halfWidth;
    const double v = (row.dyCosine - dx * m.sine) + m.halfHeight;
    int32_t tx = 0, ty = 0;
    if constexpr (kScaled) {
        tx = texelAt(u * m.spriteWidth / m.width, m.texelsAcross);
        ty = texelAt(v * m.spriteHeight / m.height, m.texelsDown);
    } else {
        // At the sprite's own size u * w / w picks the same texel as u: both cross a whole
        // number at the same u, since the product and quotient round monotonically and a whole
        // quotient is exact.
        tx = texelAt(u, m.texelsAcross);
        ty = texelAt(v, m.texelsDown);
    }
    index = ty * m.texelsAcross + tx;
    return u >= 0.0 && u < m.width && v >= 0.0 && v < m.height;
}

// The window of the rectangle that can change the frame, the u, v ranges of the texels in the
// box that a draw paints from (see windowOf in draw_sprite.cpp), as the row runs need it.
struct Window {
    // The window's u and v ranges, less halfWidth and halfHeight (about: the pixel loops test
    // each pixel exactly).
    double uLow, uHigh, vLow, vHigh;
    // The window's centre relative to the rectangle's, in frame coordinates, and the half
    // extents of its turned bounding box.
    double windowX, windowY, reachX, reachY;
    // 1 / cos and -1 / sin, for bounding row runs by multiplication; 0 when negligible.
    double inverseCosine, inverseMinusSine;
    // The window's diagonals (see diagonalsOf in draw_sprite.cpp): the ranges of the texel
    // positions' sum and difference, less their values at the rectangle's centre; their change
    // with dy; and the inverses of their change with dx, 0 when negligible or when they bound
    // nothing the edges do not.
    double sumLow, sumHigh, differenceLow, differenceHigh;
    double sumDown, differenceDown;
    double inverseSumAcross, inverseDifferenceAcross;
};

// A whole number in [0, limit] near t (NaN gives 0); clamping in double keeps the conversion
// defined for any t.
inline int64_t clampedWhole(double t, int64_t limit) {
    return static_cast<int64_t>(std::clamp(std::isnan(t) ? 0.0 : t, 0.0, static_cast<double>(limit)));
}

// Narrows [lo, hi] to about the offsets d with d / inverse + offset in [low, high]; an inverse
// of 0 leaves them.
inline void narrow(double& lo, double& hi, double inverse, double offset, double low, double high) {
    if (inverse == 0.0) return;
    double a = (low - offset) * inverse;
    double b = (high - offset) * inverse;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// How far the run bounds may be off: their own and the formula's roundings are a few units in
// the last place of the magnitudes involved, grown at most a thousandfold where a bound divides
// by a cosine (see windowOf), far below a billionth of the magnitudes; a millionth of a pixel
// more than that on every side is visited.
inline double slackOf(const Mapping& m) {
    return 1e-6 + (std::abs(m.centreX) + std::abs(m.centreY) + m.width + m.height) * 1e-9;
}

// The frame rows the window can reach, a little more than those it does.
inline Span rowsOf(const Mapping& m, const Window& w, double slack, int64_t frameHeight) {
    const double windowY = m.centreY + w.windowY;
    return {clampedWhole(std::floor(windowY - w.reachY - 0.5 - slack), frameHeight),
            clampedWhole(std::ceil(windowY + w.reachY - 0.5 + slack) + 1.0, frameHeight)};
}

// The columns of a row that can be painted, a little more than those that are: the window's two
// pairs of edges and its diagonals give the run (u and v are monotonic along a row, and so are
// the texels sampled, so the painted columns form one run) up to rounding, and the slack widens
// it by far more than that. The pixel loops test each column exactly.
// Inlined into each version's row loop, so that it is built for that version's processor.
[[gnu::always_inline]] inline Span rowRun(const Mapping& m, const Window& w, const Row& row, double dy, double slack,
                                          int64_t frameWidth) {
    double lo = w.windowX - w.reachX;
    double hi = w.windowX + w.reachX;
    narrow(lo, hi, w.inverseCosine, row.dySine, w.uLow, w.uHigh);
    narrow(lo, hi, w.inverseMinusSine, row.dyCosine, w.vLow, w.vHigh);
    narrow(lo, hi, w.inverseSumAcross, dy * w.sumDown, w.sumLow, w.sumHigh);
    narrow(lo, hi, w.inverseDifferenceAcross, dy * w.differenceDown, w.differenceLow, w.differenceHigh);
    if (!(lo <= hi + 2.0 * slack)) return {};
    // Columns c whose centres c + 0.5 lie within slack of dx in [lo, hi].
    return {clampedWhole(std::ceil(m.centreX + lo - 0.5 - slack), frameWidth),
            clampedWhole(std::floor(m.centreX + hi - 0.5 + slack) + 1.0, frameWidth)};
}

// The runs of every row the window reaches, in order, and the box they make up. Each version of
// the pixel loops walks them with its own run painter; next() is inlined there, so the row
// arithmetic is built for that version's processor too.
class RowRuns {
public:
    RowRuns(Canvas frame, const Mapping& m, const Window& w)
        : frame_(frame),
          m_(m),
          w_(w),
          slack_(slackOf(m)),
          rows_(rowsOf(m, w, slack_, frame.height)),
          y_(rows_.begin),
          box_{frame.width, frame.height, 0, 0} {}

    // The next row with a run: `out` at the run's first pixel, the row's terms, the run's length.
    // False after the last.
    [[gnu::always_inline]] bool next(Pixel*& out, Row& row, int32_t& count) {
        for (; y_ < rows_.end; ++y_) {
            const double dy = (static_cast<double>(y_) + 0.5) - m_.centreY;
            row = {dy * m_.sine, dy * m_.cosine, 0.0};
            const Span run = rowRun(m_, w_, row, dy, slack_, frame_.width);
            if (run.empty()) continue;
            row.firstCentre = static_cast<double>(run.begin) + 0.5;
            out = frame_.pixels + y_ * frame_.width + run.begin;
            count = static_cast<int32_t>(run.end - run.begin);
            column_ = run.begin;
            box_ = {std::min(box_.left, run.begin), std::min(box_.top, y_), std::max(box_.right, run.end), y_ + 1};
            ++y_;
            return true;
        }
        return false;
    }

    // A box holding every run so far; empty when there was none.
    PixelBox box() const { return box_.empty() ? PixelBox{} : box_; }

    // The frame row and the first column of the run next() gave last.
    int64_t row() const { return y_ - 1; }
    int64_t column() const { return column_; }

private:
    Canvas frame_;
    const Mapping& m_;
    const Window& w_;
    double slack_;
    Span rows_;
    int64_t y_;
    int64_t column_ = 0;
    PixelBox box_;
};

// The box of the pixels a draw changed, grown a row's changed columns at a time: a blended
// snowflake changes about half of the box of its runs.
class ChangedBox {
public:
    explicit ChangedBox(Canvas frame) : box_{frame.width, frame.height, 0, 0} {}

    // Columns [left, right) of frame row y changed.
    void add(int64_t y, int64_t left, int64_t right) {
        box_ = {std::min(box_.left, left), std::min(box_.top, y), std::max(box_.right, right), y + 1};
    }

    // Empty when nothing changed.
    PixelBox box() const { return box_.empty() ? PixelBox{} : box_; }

private:
    PixelBox box_;
};

}  // namespace media::raster::detail
