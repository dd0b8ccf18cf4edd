// paintRows and paintSpan eight pixels at a time. Every step is the scalar one lane by lane: the
// same double operations in the same order, texelAt as max(ceil(t) - 1, 0) (equal for t in
// [0, count]), and the blend in single precision, where it is exact (see kReciprocal).
#include <immintrin.h>

#include "media/raster/fixed_point.h"
#include "media/raster/pixel.h"
#include "media/raster/pixel_loops.h"

// Only this file's own code is built for AVX2: an inline function from a header included
// below the pragma could be the copy the linker keeps for every caller. (Clang takes its own
// pragma for the same.)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace media::raster::detail {
namespace {

// texelAt for four positions, as 32-bit lanes.
inline __m128i texelsAt(__m256d t, __m256d count) {
    // max(t, 0) gives 0 for NaN, as texelAt does.
    const __m256d inside = _mm256_min_pd(_mm256_max_pd(t, _mm256_setzero_pd()), count);
    const __m128i below = _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_ceil_pd(inside), _mm256_set1_pd(1.0)));
    return _mm_max_epi32(below, _mm_setzero_si128());
}

// The formula's terms in every lane: the draw's, and the row's (set per row).
struct Lanes {
    __m256d centreX, cosine, sine, halfWidth, halfHeight, spriteWidth, width, spriteHeight, height, across, down;
    __m128i texelsAcross;
    __m256d firstCentre, dySine, dyCosine;

    explicit Lanes(const Mapping& m)
        : centreX(_mm256_set1_pd(m.centreX)),
          cosine(_mm256_set1_pd(m.cosine)),
          sine(_mm256_set1_pd(m.sine)),
          halfWidth(_mm256_set1_pd(m.halfWidth)),
          halfHeight(_mm256_set1_pd(m.halfHeight)),
          spriteWidth(_mm256_set1_pd(m.spriteWidth)),
          width(_mm256_set1_pd(m.width)),
          spriteHeight(_mm256_set1_pd(m.spriteHeight)),
          height(_mm256_set1_pd(m.height)),
          across(_mm256_set1_pd(static_cast<double>(m.texelsAcross))),
          down(_mm256_set1_pd(static_cast<double>(m.texelsDown))),
          texelsAcross(_mm_set1_epi32(m.texelsAcross)),
          firstCentre(),
          dySine(),
          dyCosine() {}

    void setRow(const Row& row) {
        firstCentre = _mm256_set1_pd(row.firstCentre);
        dySine = _mm256_set1_pd(row.dySine);
        dyCosine = _mm256_set1_pd(row.dyCosine);
    }
};

// sampleAt for four pixels: the indices, and a bit per covered pixel in `covered`.
template <bool kScaled>
inline __m128i samplesAt(const Lanes& l, __m256d offsets, uint32_t& covered) {
    const __m256d dx = _mm256_sub_pd(_mm256_add_pd(l.firstCentre, offsets), l.centreX);
    __m256d u = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, l.cosine), l.dySine), l.halfWidth);
    __m256d v = _mm256_add_pd(_mm256_sub_pd(l.dyCosine, _mm256_mul_pd(dx, l.sine)), l.halfHeight);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d inside =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(u, zero, _CMP_GE_OQ), _mm256_cmp_pd(u, l.width, _CMP_LT_OQ)),
                      _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, l.height, _CMP_LT_OQ)));
    covered = static_cast<uint32_t>(_mm256_movemask_pd(inside));
    if constexpr (kScaled) {
        u = _mm256_div_pd(_mm256_mul_pd(u, l.spriteWidth), l.width);
        v = _mm256_div_pd(_mm256_mul_pd(v, l.spriteHeight), l.height);
    }
    return _mm_add_epi32(_mm_mullo_epi32(texelsAt(v, l.down), l.texelsAcross), texelsAt(u, l.across));
}

// One channel of mixChannel for the eight lanes, in single precision (see kReciprocal): the
// products and sums are whole numbers below 2^24, so each is exact, fused or not. `byte` moves
// the channel's byte of each lane to the lane's low byte, zeroing the others.
inline __m256i mixChannels(__m256i src, __m256i dst, __m256 weight, __m256 rest, __m256i byte, int shift) {
    const __m256 s = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(src, byte));
    const __m256 d = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(dst, byte));
    const __m256 sum = _mm256_fmadd_ps(s, weight, _mm256_fmadd_ps(d, rest, _mm256_set1_ps(kFullOpacity / 2)));
    return _mm256_slli_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(sum, _mm256_set1_ps(kReciprocal))), shift);
}

// The shuffle that moves byte k of every 32-bit lane to its low byte.
inline __m256i byteOfLanes(int k) {
    const auto z = static_cast<char>(-128);
    const auto b = [k](int lane) { return static_cast<char>(lane * 4 + k); };
    return _mm256_setr_epi8(b(0), z, z, z, b(1), z, z, z, b(2), z, z, z, b(3), z, z, z, b(0), z, z, z, b(1), z, z, z,
                            b(2), z, z, z, b(3), z, z, z);
}

// The eight texels at `index`. Plain loads: the gather instruction is many times slower on
// processors with the microcode fix for its data sampling leak.
inline __m256i gathered(const Pixel* texels, __m256i index) {
    alignas(32) int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    return _mm256_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                             static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]),
                             static_cast<int>(texels[at[4]]), static_cast<int>(texels[at[5]]),
                             static_cast<int>(texels[at[6]]), static_cast<int>(texels[at[7]]));
}

// paintedPixel's mix for the eight lanes, in lanes of weight 0 too (where paintedPixel keeps
// the frame's pixel). `weight` is the texels' alpha times the intensity.
inline __m256i mixedPixels(__m256i dst, __m256i src, __m256i weight) {
    const __m256 w = _mm256_cvtepi32_ps(weight);
    const __m256 rest = _mm256_sub_ps(_mm256_set1_ps(kFullOpacity), w);
    const __m256i red = mixChannels(src, dst, w, rest, byteOfLanes(0), 0);
    const __m256i green = mixChannels(src, dst, w, rest, byteOfLanes(1), 8);
    const __m256i blue = mixChannels(src, dst, w, rest, byteOfLanes(2), 16);
    return _mm256_or_si256(_mm256_or_si256(red, green),
                           _mm256_or_si256(blue, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

// Alpha and intensity are below 256, so their product fits the low 16 bits of a lane.
inline __m256i weightOf(__m256i src, __m256i intensity) {
    return _mm256_mullo_epi16(_mm256_srli_epi32(src, 24), intensity);
}

template <bool kBlended>
inline __m256i painted(__m256i dst, __m256i src, __m256i intensity) {
    if constexpr (!kBlended) {
        return _mm256_or_si256(src, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    } else {
        const __m256i weight = weightOf(src, intensity);
        return _mm256_blendv_epi8(mixedPixels(dst, src, weight), dst,
                                  _mm256_cmpeq_epi32(weight, _mm256_setzero_si256()));
    }
}

// A lane mask with lane i set where bit i of `bits` is.
inline __m256i laneMask(uint32_t bits) {
    const __m256i lanes = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), lanes), lanes);
}

// Paints the lanes of `bits` at `out` from `src`: the whole group with plain loads and stores.
template <bool kBlended>
inline void paintLanes(Pixel* out, __m256i src, __m256i level, uint32_t bits) {
    auto* at = reinterpret_cast<__m256i*>(out);
    if (bits == 0xFF) {
        const __m256i dst = kBlended ? _mm256_loadu_si256(at) : _mm256_setzero_si256();
        _mm256_storeu_si256(at, painted<kBlended>(dst, src, level));
        return;
    }
    const __m256i mask = laneMask(bits);
    auto* lanes = reinterpret_cast<int*>(out);
    const __m256i dst = kBlended ? _mm256_maskload_epi32(lanes, mask) : _mm256_setzero_si256();
    _mm256_maskstore_epi32(lanes, mask, painted<kBlended>(dst, src, level));
}

// The lanes step their fixed-point values less the row's doubt about them (doubtAt, the same for
// every pixel of the row): inDoubt's subtraction made once at the row's start. A value clear of
// the doubt has the same whole part less the doubt, which is all the pixels it paints use.

// Lanes of `lowered` (a value less the doubt) within the doubt of a whole number, `limit` being
// kOne - 2 * doubt (inDoubt lane by lane; the fraction is below 2^31, so the signed compare
// serves).
inline __m256i inDoubtLanes(__m256i lowered, __m256i limit) {
    return _mm256_cmpgt_epi32(_mm256_and_si256(lowered, _mm256_set1_epi32(kOne - 1)), limit);
}

// The whole parts of the lanes as unsigned numbers: those of negative values are 2^11 or more,
// above any size a draw that fixedPointFits has (values lie below 2^31 in size).
inline __m256i wholeParts(__m256i fixed) { return _mm256_srli_epi32(fixed, kFractionBits); }

inline uint32_t bitsOf(__m256i mask) { return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(mask))); }

// The eight-pixel groups of a draw that fixedPointFits: u and v, and a scaled draw's texel
// positions, stepped along the row in fixed point; the formula only where those are in doubt.
template <bool kBlended, bool kScaled>
class GroupPainter {
public:
    GroupPainter(const Pixel* texels, const Mapping& m, uint32_t intensity)
        : texels_(texels),
          formula_(m),
          step_(fixedSteps<kScaled>(m)),
          eight_{_mm256_set1_epi32(8 * step_.u), _mm256_set1_epi32(8 * step_.v), _mm256_set1_epi32(8 * step_.column),
                 _mm256_set1_epi32(8 * step_.row)},
          firstEight_{stepsOf(step_.u), stepsOf(step_.v), stepsOf(step_.column), stepsOf(step_.row)},
          width_(_mm256_set1_epi32(static_cast<int32_t>(m.width))),
          height_(_mm256_set1_epi32(static_cast<int32_t>(m.height))),
          across_(_mm256_set1_epi32(m.texelsAcross)),
          level_(_mm256_set1_epi32(static_cast<int>(intensity))) {}

    // Starts the row's run of `count` pixels, whose first has the fixed-point values `start`.
    void setRow(const Row& row, const FixedPoint& start, int32_t count) {
        formula_.setRow(row);
        const int32_t doubt = doubtAt(count + 7);
        u_ = _mm256_add_epi32(_mm256_set1_epi32(start.u - doubt), firstEight_[0]);
        v_ = _mm256_add_epi32(_mm256_set1_epi32(start.v - doubt), firstEight_[1]);
        if constexpr (kScaled) {
            column_ = _mm256_add_epi32(_mm256_set1_epi32(start.column - doubt), firstEight_[2]);
            row_ = _mm256_add_epi32(_mm256_set1_epi32(start.row - doubt), firstEight_[3]);
        }
        doubtLimit_ = _mm256_set1_epi32(kOne - 2 * doubt);
    }

    // Pixels j to j + 7 of the run from `out`, `inRun` a bit for each that the run holds (all
    // eight when kWhole); the calls go along the run eight pixels at a time. kInFrame when all
    // eight lie in the frame's row, as they do when kWhole. Returns a bit for each pixel it changed.
    template <bool kWhole, bool kInFrame>
    [[gnu::always_inline]] uint32_t paint(Pixel* out, int32_t j, uint32_t inRun) {
        const __m256i u = u_, v = v_, column = kScaled ? column_ : u, texelRow = kScaled ? row_ : v;
        u_ = _mm256_add_epi32(u_, eight_[0]);
        v_ = _mm256_add_epi32(v_, eight_[1]);
        if constexpr (kScaled) {
            column_ = _mm256_add_epi32(column_, eight_[2]);
            row_ = _mm256_add_epi32(row_, eight_[3]);
        }
        const __m256i lanes = kWhole ? _mm256_set1_epi32(-1) : laneMask(inRun);
        __m256i doubtful =
            _mm256_and_si256(lanes, _mm256_or_si256(inDoubtLanes(u, doubtLimit_), inDoubtLanes(v, doubtLimit_)));
        const __m256i uWhole = wholeParts(u), vWhole = wholeParts(v);
        const __m256i covered = _mm256_and_si256(
            lanes, _mm256_and_si256(_mm256_cmpgt_epi32(width_, uWhole), _mm256_cmpgt_epi32(height_, vWhole)));
        if constexpr (kScaled) {
            doubtful = _mm256_or_si256(doubtful,
                                       _mm256_and_si256(covered, _mm256_or_si256(inDoubtLanes(column, doubtLimit_),
                                                                                 inDoubtLanes(texelRow, doubtLimit_))));
        }
        uint32_t bits = 0;
        __m256i index, mask = covered;  // the lanes to paint, as bits and as a mask
        if (__builtin_expect(_mm256_testz_si256(doubtful, doubtful), 1)) {
            bits = bitsOf(covered);
            if (bits == 0) return 0;
            // Covered texel rows and columns lie below 2^10, so the 16-bit multiply-add forms
            // row * width exactly; lanes not covered take texel 0.
            const __m256i whole = _mm256_add_epi32(_mm256_madd_epi16(kScaled ? wholeParts(texelRow) : vWhole, across_),
                                                   kScaled ? wholeParts(column) : uWhole);
            index = _mm256_and_si256(whole, covered);
        } else {
            const __m256d low = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(j)), _mm256_setr_pd(0, 1, 2, 3));
            uint32_t lowCovered = 0, highCovered = 0;
            const __m128i lowIndex = samplesAt<kScaled>(formula_, low, lowCovered);
            const __m128i highIndex =
                samplesAt<kScaled>(formula_, _mm256_add_pd(low, _mm256_set1_pd(4.0)), highCovered);
            bits = (lowCovered | highCovered << 4) & inRun;
            if (bits == 0) return 0;
            mask = laneMask(bits);
            index = _mm256_set_m128i(highIndex, lowIndex);
        }
        const __m256i src = gathered(texels_, index);
        // Transparent texels leave the frame as it is: the common case at a glyph's edges.
        __m256i weight = _mm256_setzero_si256();
        if constexpr (kBlended) {
            weight = weightOf(src, level_);
            mask = _mm256_andnot_si256(_mm256_cmpeq_epi32(weight, _mm256_setzero_si256()), mask);
            bits = bitsOf(mask);
            if (bits == 0) return 0;
        }
        if constexpr (kInFrame) {
            // The whole group lies in the frame: the lanes left as they are (those of weight 0
            // and those past the run among them) are written back as they were, which costs no
            // more than a masked store.
            auto* at = reinterpret_cast<__m256i*>(out + j);
            const __m256i dst = _mm256_loadu_si256(at);
            const __m256i pixels = kBlended ? mixedPixels(dst, src, weight) : painted<false>(dst, src, level_);
            _mm256_storeu_si256(at, _mm256_blendv_epi8(dst, pixels, mask));
        } else {
            auto* at = reinterpret_cast<int*>(out + j);
            const __m256i dst = kBlended ? _mm256_maskload_epi32(at, mask) : _mm256_setzero_si256();
            _mm256_maskstore_epi32(at, mask, painted<kBlended>(dst, src, level_));
        }
        return bits;
    }

private:
    // 0 to 7 steps.
    static __m256i stepsOf(int32_t step) {
        return _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step));
    }

    const Pixel* texels_;
    Lanes formula_;
    FixedPoint step_;
    __m256i eight_[4];       // eight steps of u, v, column and row
    __m256i firstEight_[4];  // 0 to 7 steps of each, the lanes of a run's first eight pixels
    __m256i width_, height_, across_, level_;
    __m256i u_{}, v_{}, column_{}, row_{};  // less the row's doubt
    __m256i doubtLimit_{};                  // kOne - 2 * the row's doubt
};

// Four rows' runs, their terms, and the fixed-point values at each run's first pixel.
struct FourRuns {
    alignas(32) double dySine[4];
    alignas(32) double dyCosine[4];
    alignas(32) double centre[4];
    alignas(16) int32_t begin[4];
    alignas(16) int32_t count[4];  // 0 for a row without a run
    alignas(16) int32_t u[4];
    alignas(16) int32_t v[4];
    alignas(16) int32_t column[4];
    alignas(16) int32_t row[4];
};

// RowRuns and fixedStart for four rows at once: lane by lane the same double operations as
// rowRun, next() and fixedStart. For frames narrower than 2^31 pixels, whose columns fit the
// 32-bit lanes.
template <bool kScaled>
class FourRows {
public:
    FourRows(Canvas frame, const Mapping& m, const Window& w)
        : slack_(slackOf(m)),
          rows_(rowsOf(m, w, slack_, frame.height)),
          narrowU_(w.inverseCosine != 0.0),
          narrowV_(w.inverseMinusSine != 0.0),
          narrowSum_(w.inverseSumAcross != 0.0),
          narrowDifference_(w.inverseDifferenceAcross != 0.0),
          terms_(m),
          centreY_(_mm256_set1_pd(m.centreY)),
          lo_(_mm256_set1_pd(w.windowX - w.reachX)),
          hi_(_mm256_set1_pd(w.windowX + w.reachX)),
          inverseCosine_(_mm256_set1_pd(w.inverseCosine)),
          inverseMinusSine_(_mm256_set1_pd(w.inverseMinusSine)),
          uLow_(_mm256_set1_pd(w.uLow)),
          uHigh_(_mm256_set1_pd(w.uHigh)),
          vLow_(_mm256_set1_pd(w.vLow)),
          vHigh_(_mm256_set1_pd(w.vHigh)),
          sumDown_(_mm256_set1_pd(w.sumDown)),
          differenceDown_(_mm256_set1_pd(w.differenceDown)),
          inverseSumAcross_(_mm256_set1_pd(w.inverseSumAcross)),
          inverseDifferenceAcross_(_mm256_set1_pd(w.inverseDifferenceAcross)),
          sumLow_(_mm256_set1_pd(w.sumLow)),
          sumHigh_(_mm256_set1_pd(w.sumHigh)),
          differenceLow_(_mm256_set1_pd(w.differenceLow)),
          differenceHigh_(_mm256_set1_pd(w.differenceHigh)),
          slackLanes_(_mm256_set1_pd(slack_)),
          frameWidth_(_mm256_set1_pd(static_cast<double>(frame.width))) {}

    Span rows() const { return rows_; }

    // Rows y to y + 3; those from rows().end on have no run.
    void sums(int64_t y, FourRuns& runs) const {
        const __m256d ys = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(y)), _mm256_setr_pd(0, 1, 2, 3));
        const __m256d valid = _mm256_cmp_pd(ys, _mm256_set1_pd(static_cast<double>(rows_.end)), _CMP_LT_OQ);
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d dy = _mm256_sub_pd(_mm256_add_pd(ys, half), centreY_);
        const __m256d rowSine = _mm256_mul_pd(dy, terms_.sine), rowCosine = _mm256_mul_pd(dy, terms_.cosine);
        __m256d lo = lo_, hi = hi_;
        if (narrowU_) narrow(lo, hi, inverseCosine_, rowSine, uLow_, uHigh_);
        if (narrowV_) narrow(lo, hi, inverseMinusSine_, rowCosine, vLow_, vHigh_);
        if (narrowSum_) narrow(lo, hi, inverseSumAcross_, _mm256_mul_pd(dy, sumDown_), sumLow_, sumHigh_);
        if (narrowDifference_)
            narrow(lo, hi, inverseDifferenceAcross_, _mm256_mul_pd(dy, differenceDown_), differenceLow_,
                   differenceHigh_);
        const __m256d twice = _mm256_add_pd(slackLanes_, slackLanes_);
        const __m256d some = _mm256_and_pd(valid, _mm256_cmp_pd(lo, _mm256_add_pd(hi, twice), _CMP_LE_OQ));
        const __m256d first = _mm256_sub_pd(_mm256_sub_pd(_mm256_add_pd(terms_.centreX, lo), half), slackLanes_);
        const __m256d last = _mm256_add_pd(_mm256_sub_pd(_mm256_add_pd(terms_.centreX, hi), half), slackLanes_);
        const __m256d from = whole(_mm256_ceil_pd(first));
        const __m256d to = whole(_mm256_add_pd(_mm256_floor_pd(last), _mm256_set1_pd(1.0)));
        const __m128i length = _mm256_cvttpd_epi32(_mm256_and_pd(some, _mm256_sub_pd(to, from)));
        store(runs.begin, _mm256_cvttpd_epi32(from));
        store(runs.count, _mm_max_epi32(length, _mm_setzero_si128()));
        const __m256d centres = _mm256_add_pd(from, half);
        _mm256_store_pd(runs.dySine, rowSine);
        _mm256_store_pd(runs.dyCosine, rowCosine);
        _mm256_store_pd(runs.centre, centres);
        // fixedStart's values at the runs' first pixels.
        const __m256d dx = _mm256_sub_pd(centres, terms_.centreX);
        const __m256d u = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, terms_.cosine), rowSine), terms_.halfWidth);
        const __m256d v = _mm256_add_pd(_mm256_sub_pd(rowCosine, _mm256_mul_pd(dx, terms_.sine)), terms_.halfHeight);
        const __m256d one = _mm256_set1_pd(static_cast<double>(kOne));
        store(runs.u, _mm256_cvttpd_epi32(_mm256_mul_pd(u, one)));
        store(runs.v, _mm256_cvttpd_epi32(_mm256_mul_pd(v, one)));
        if constexpr (kScaled) {
            const __m256d t = _mm256_div_pd(_mm256_mul_pd(u, terms_.spriteWidth), terms_.width);
            const __m256d s = _mm256_div_pd(_mm256_mul_pd(v, terms_.spriteHeight), terms_.height);
            store(runs.column, _mm256_cvttpd_epi32(_mm256_mul_pd(t, one)));
            store(runs.row, _mm256_cvttpd_epi32(_mm256_mul_pd(s, one)));
        }
    }

private:
    static void store(int32_t* to, __m128i lanes) { _mm_store_si128(reinterpret_cast<__m128i*>(to), lanes); }

    // narrow() in every lane.
    static void narrow(__m256d& lo, __m256d& hi, __m256d inverse, __m256d offset, __m256d low, __m256d high) {
        const __m256d a = _mm256_mul_pd(_mm256_sub_pd(low, offset), inverse);
        const __m256d b = _mm256_mul_pd(_mm256_sub_pd(high, offset), inverse);
        const __m256d swap = _mm256_cmp_pd(a, b, _CMP_GT_OQ);
        lo = _mm256_max_pd(_mm256_blendv_pd(a, b, swap), lo);
        hi = _mm256_min_pd(_mm256_blendv_pd(b, a, swap), hi);
    }

    // clampedWhole() in every lane, still as a double.
    __m256d whole(__m256d t) const {
        const __m256d number = _mm256_and_pd(_mm256_cmp_pd(t, t, _CMP_ORD_Q), t);
        return _mm256_round_pd(_mm256_min_pd(frameWidth_, _mm256_max_pd(number, _mm256_setzero_pd())),
                               _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }

    double slack_;
    Span rows_;
    bool narrowU_, narrowV_, narrowSum_, narrowDifference_;
    Lanes terms_;  // the formula's
    __m256d centreY_, lo_, hi_, inverseCosine_, inverseMinusSine_, uLow_, uHigh_, vLow_, vHigh_;
    __m256d sumDown_, differenceDown_, inverseSumAcross_, inverseDifferenceAcross_, sumLow_, sumHigh_, differenceLow_,
        differenceHigh_;
    __m256d slackLanes_, frameWidth_;
};

// paintRows for the draws that fixedPointFits, four rows at a time. The box returned holds the
// pixels changed.
template <bool kBlended, bool kScaled>
PixelBox paintGroups(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    GroupPainter<kBlended, kScaled> painter(texels, m, intensity);
    const FourRows<kScaled> fourRows(frame, m, w);
    const Span rows = fourRows.rows();
    ChangedBox box(frame);
    for (int64_t y = rows.begin; y < rows.end; y += 4) {
        FourRuns runs;
        fourRows.sums(y, runs);
        for (int r = 0; r < 4; ++r) {
            const int32_t count = runs.count[r];
            if (count == 0) continue;
            const FixedPoint start{runs.u[r], runs.v[r], kScaled ? runs.column[r] : runs.u[r],
                                   kScaled ? runs.row[r] : runs.v[r]};
            painter.setRow({runs.dySine[r], runs.dyCosine[r], runs.centre[r]}, start, count);
            Pixel* const out = frame.pixels + (y + r) * frame.width + runs.begin[r];
            int32_t first = -1, last = -1;
            const auto note = [&](int32_t j, uint32_t changed) {
                if (changed == 0) return;
                if (first < 0) first = j + __builtin_ctz(changed);
                last = j + 32 - __builtin_clz(changed);
            };
            int32_t j = 0;
            for (; j + 8 <= count; j += 8) note(j, painter.template paint<true, true>(out, j, 0xFFu));
            if (j < count) {
                const uint32_t inRun = (1u << (count - j)) - 1;
                if (runs.begin[r] + j + 8 <= frame.width) note(j, painter.template paint<false, true>(out, j, inRun));
                else note(j, painter.template paint<false, false>(out, j, inRun));
            }
            if (first >= 0) box.add(y + r, runs.begin[r] + first, runs.begin[r] + last);
        }
    }
    return box.box();
}

}  // namespace

template <bool kBlended, bool kScaled>
PixelBox paintRowsAvx2(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    if (fixedPointFits(m, kScaled) && frame.width <= INT32_MAX)
        return paintGroups<kBlended, kScaled>(frame, texels, m, w, intensity);
    Lanes l(m);
    const __m256i level = _mm256_set1_epi32(static_cast<int>(intensity));
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256d four = _mm256_set1_pd(4.0), eight = _mm256_set1_pd(8.0);
    RowRuns runs(frame, m, w);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    while (runs.next(out, row, count)) {
        l.setRow(row);
        __m256d low = _mm256_setr_pd(0, 1, 2, 3);
        for (int32_t i = 0; i < count; i += 8, low = _mm256_add_pd(low, eight)) {
            // Offsets i + lane are whole doubles below 2^31, so counting them up in double is exact.
            uint32_t lowCovered = 0, highCovered = 0;
            const __m128i lowIndex = samplesAt<kScaled>(l, low, lowCovered);
            const __m128i highIndex = samplesAt<kScaled>(l, _mm256_add_pd(low, four), highCovered);
            uint32_t bits = lowCovered | highCovered << 4;
            // Lanes past the run are neither read from nor written to the frame.
            if (count - i < 8) bits &= (1u << (count - i)) - 1;
            if (bits == 0) continue;
            // Uncovered lanes still sample a valid texel: positions are clamped into the sprite.
            const __m256i src = gathered(texels, _mm256_set_m128i(highIndex, lowIndex));
            // Eight transparent texels leave the frame as it is: the common case at a glyph's edges.
            if (kBlended && _mm256_testz_si256(src, alphas)) continue;
            paintLanes<kBlended>(out + i, src, level, bits);
        }
    }
    return runs.box();
}

template <bool kBlended>
void paintSpanAvx2(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity) {
    const __m256i level = _mm256_set1_epi32(static_cast<int>(intensity));
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int64_t i = 0; i < count; i += 8) {
        const uint32_t bits = count - i < 8 ? (1u << (count - i)) - 1 : 0xFFu;
        const __m256i src = bits == 0xFF ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i))
                                         : _mm256_maskload_epi32(reinterpret_cast<const int*>(in + i), laneMask(bits));
        if (kBlended && _mm256_testz_si256(src, alphas)) continue;
        paintLanes<kBlended>(out + i, src, level, bits);
    }
}

MEDIA_RASTER_INSTANTIATE_PIXEL_LOOPS(paintRowsAvx2, paintSpanAvx2)

}  // namespace media::raster::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
