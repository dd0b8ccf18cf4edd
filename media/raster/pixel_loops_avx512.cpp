// paintRows and paintSpan sixteen pixels at a time, with the AVX-512 masks standing for the
// covered lanes. Draws that fixedPointFits step u and v in fixed point along groups of
// sixteen pixels, with the row runs found eight rows at a time; the formula itself runs only for
// groups in doubt (fixed_point.h). Other draws take the formula lane by lane, the same steps as
// the AVX2 version (see there), except that the texel index is formed in double, where
// row * width + column is exact. Either way the texels are gathered.
// GCC 12 takes the intrinsics' deliberately undefined pass-through operands for uninitialised
// variables once they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include <immintrin.h>

#include "media/raster/fixed_point.h"
#include "media/raster/pixel.h"
#include "media/raster/pixel_loops.h"

// Only this file's own code is built for AVX-512 (see the AVX2 version).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl")
#endif

namespace media::raster::detail {
namespace {

// texelAt plus one for eight positions that a covered pixel samples, still as doubles. Those lie
// in [0, count], where texelAt(t) + 1 is ceil(t) but for t = 0, which the smallest double above 0
// stands in for. (Lanes of pixels not covered are neither read nor written.)
inline __m512d texelsAfter(__m512d t) {
    const __m512d above = _mm512_max_pd(t, _mm512_set1_pd(__DBL_DENORM_MIN__));
    return _mm512_roundscale_pd(above, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
}

// The formula's terms in every lane: the draw's, and the row's (set per row).
struct Lanes {
    __m512d centreX, cosine, sine, halfWidth, halfHeight, spriteWidth, width, spriteHeight, height, across;
    __m512d pastRow;  // across + 1, the index of texel (0, 0) less that of texel (1, 1)
    __m512d dySine, dyCosine;

    explicit Lanes(const Mapping& m)
        : centreX(_mm512_set1_pd(m.centreX)),
          cosine(_mm512_set1_pd(m.cosine)),
          sine(_mm512_set1_pd(m.sine)),
          halfWidth(_mm512_set1_pd(m.halfWidth)),
          halfHeight(_mm512_set1_pd(m.halfHeight)),
          spriteWidth(_mm512_set1_pd(m.spriteWidth)),
          width(_mm512_set1_pd(m.width)),
          spriteHeight(_mm512_set1_pd(m.spriteHeight)),
          height(_mm512_set1_pd(m.height)),
          across(_mm512_set1_pd(static_cast<double>(m.texelsAcross))),
          pastRow(_mm512_set1_pd(static_cast<double>(m.texelsAcross) + 1.0)),
          dySine(),
          dyCosine() {}

    void setRow(const Row& row) {
        dySine = _mm512_set1_pd(row.dySine);
        dyCosine = _mm512_set1_pd(row.dyCosine);
    }
};

// sampleAt for the eight pixels centred at `centres`: the covered ones in `covered`, and the
// indices they sample.
template <bool kScaled>
inline __m256i samplesAt(const Lanes& l, __m512d centres, __mmask8& covered) {
    const __m512d dx = _mm512_sub_pd(centres, l.centreX);
    __m512d u = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, l.cosine), l.dySine), l.halfWidth);
    __m512d v = _mm512_add_pd(_mm512_sub_pd(l.dyCosine, _mm512_mul_pd(dx, l.sine)), l.halfHeight);
    const __m512d zero = _mm512_setzero_pd();
    covered = _mm512_cmp_pd_mask(u, zero, _CMP_GE_OQ);
    covered = _mm512_mask_cmp_pd_mask(covered, u, l.width, _CMP_LT_OQ);
    covered = _mm512_mask_cmp_pd_mask(covered, v, zero, _CMP_GE_OQ);
    covered = _mm512_mask_cmp_pd_mask(covered, v, l.height, _CMP_LT_OQ);
    if constexpr (kScaled) {
        u = _mm512_div_pd(_mm512_mul_pd(u, l.spriteWidth), l.width);
        v = _mm512_div_pd(_mm512_mul_pd(v, l.spriteHeight), l.height);
    }
    // Row times width plus column is a whole number below 2^31, and so is every step on the way:
    // exact in double, fused or not.
    const __m512d index = _mm512_fmadd_pd(texelsAfter(v), l.across, _mm512_sub_pd(texelsAfter(u), l.pastRow));
    return _mm512_cvttpd_epi32(index);
}

// samplesAt for the sixteen pixels from the one centred at `centres`' first lane on: the covered
// ones among `lanes` in `covered`, and the indices they sample.
template <bool kScaled>
inline __m512i samplesAt(const Lanes& l, __m512d centres, __mmask16 lanes, __mmask16& covered) {
    __mmask8 lowCovered = 0, highCovered = 0;
    const __m256i lowIndex = samplesAt<kScaled>(l, centres, lowCovered);
    const __m256i highIndex = samplesAt<kScaled>(l, _mm512_add_pd(centres, _mm512_set1_pd(8.0)), highCovered);
    covered = _mm512_kand(_mm512_kunpackb(highCovered, lowCovered), lanes);
    return _mm512_inserti64x4(_mm512_castsi256_si512(lowIndex), highIndex, 1);
}

// One channel of mixChannel for the sixteen lanes, in single precision (see kReciprocal).
inline __m512i mixChannels(__m512i src, __m512i dst, __m512 weight, __m512 rest, int shift) {
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512 s = _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(src, shift), byte));
    const __m512 d = _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(dst, shift), byte));
    const __m512 sum = _mm512_fmadd_ps(s, weight, _mm512_fmadd_ps(d, rest, _mm512_set1_ps(kFullOpacity / 2)));
    return _mm512_slli_epi32(_mm512_cvttps_epi32(_mm512_mul_ps(sum, _mm512_set1_ps(kReciprocal))), shift);
}

template <bool kBlended>
inline __m512i painted(__m512i dst, __m512i src, __m512i intensity) {
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (!kBlended) {
        return _mm512_or_si512(src, opaque);
    } else {
        // Alpha and intensity are below 256, so their product fits the low 16 bits of a lane.
        const __m512i weight = _mm512_mullo_epi16(_mm512_srli_epi32(src, 24), intensity);
        const __m512 w = _mm512_cvtepi32_ps(weight);
        const __m512 rest = _mm512_sub_ps(_mm512_set1_ps(kFullOpacity), w);
        const __m512i mixed =
            _mm512_ternarylogic_epi32(_mm512_or_si512(mixChannels(src, dst, w, rest, 0), opaque),
                                      mixChannels(src, dst, w, rest, 8), mixChannels(src, dst, w, rest, 16), 0xFE);
        return _mm512_mask_mov_epi32(mixed, _mm512_testn_epi32_mask(weight, weight), dst);
    }
}

template <bool kBlended>
inline void paintLanes(Pixel* out, __m512i src, __m512i level, __mmask16 lanes) {
    const __m512i dst = kBlended ? _mm512_maskz_loadu_epi32(lanes, out) : _mm512_setzero_si512();
    _mm512_mask_storeu_epi32(out, lanes, painted<kBlended>(dst, src, level));
}

// Paints the `covered` lanes of the sixteen pixels from `out` with the texels at `index`. Returns
// the lanes it changed.
template <bool kBlended>
inline __mmask16 paintSampled(Pixel* out, const Pixel* texels, __m512i index, __mmask16 covered, __m512i level) {
    if (covered == 0) return 0;
    // The gather instruction: on these processors quicker than sixteen loads (the AVX2 version
    // explains why it does without).
    const __m512i src = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), covered, index, texels, 4);
    // Transparent texels leave the frame as it is: the common case at a glyph's edges.
    const __mmask16 changed =
        kBlended ? _mm512_mask_test_epi32_mask(covered, src, _mm512_set1_epi32(static_cast<int>(0xFF000000u)))
                 : covered;
    if (changed != 0) paintLanes<kBlended>(out, src, level, changed);
    return changed;
}

inline __mmask16 firstLanes(int64_t left) { return left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1); }

// Lanes whose fixed-point value is within `doubt` of a whole number, among `lanes`.
inline __mmask16 inDoubt(__mmask16 lanes, __m512i fixed, int32_t doubt) {
    const __m512i fraction =
        _mm512_and_si512(_mm512_sub_epi32(fixed, _mm512_set1_epi32(doubt)), _mm512_set1_epi32(kOne - 1));
    return _mm512_mask_cmpgt_epu32_mask(lanes, fraction, _mm512_set1_epi32(kOne - 2 * doubt));
}

// Eight rows' runs, their terms, and the fixed-point values at each run's first pixel.
struct EightRuns {
    alignas(64) int64_t begin[8];
    alignas(64) double dySine[8];
    alignas(64) double dyCosine[8];
    alignas(64) double centre[8];
    alignas(32) int32_t count[8];  // 0 for a row without a run
    alignas(32) int32_t u[8];
    alignas(32) int32_t v[8];
    alignas(32) int32_t column[8];  // the texel position across: u * spriteWidth / width if scaled
    alignas(32) int32_t row[8];     // and down
};

// RowRuns for eight rows at once: lane by lane the same double operations as rowRun and next(),
// with the fixed-point values at each run's first pixel.
template <bool kScaled>
class EightRows {
public:
    EightRows(Canvas frame, const Mapping& m, const Window& w)
        : slack_(slackOf(m)),
          rows_(rowsOf(m, w, slack_, frame.height)),
          narrowU_(w.inverseCosine != 0.0),
          narrowV_(w.inverseMinusSine != 0.0),
          narrowSum_(w.inverseSumAcross != 0.0),
          narrowDifference_(w.inverseDifferenceAcross != 0.0),
          terms_(m),
          centreY_(_mm512_set1_pd(m.centreY)),
          lo_(_mm512_set1_pd(w.windowX - w.reachX)),
          hi_(_mm512_set1_pd(w.windowX + w.reachX)),
          inverseCosine_(_mm512_set1_pd(w.inverseCosine)),
          inverseMinusSine_(_mm512_set1_pd(w.inverseMinusSine)),
          uLow_(_mm512_set1_pd(w.uLow)),
          uHigh_(_mm512_set1_pd(w.uHigh)),
          vLow_(_mm512_set1_pd(w.vLow)),
          vHigh_(_mm512_set1_pd(w.vHigh)),
          sumDown_(_mm512_set1_pd(w.sumDown)),
          differenceDown_(_mm512_set1_pd(w.differenceDown)),
          inverseSumAcross_(_mm512_set1_pd(w.inverseSumAcross)),
          inverseDifferenceAcross_(_mm512_set1_pd(w.inverseDifferenceAcross)),
          sumLow_(_mm512_set1_pd(w.sumLow)),
          sumHigh_(_mm512_set1_pd(w.sumHigh)),
          differenceLow_(_mm512_set1_pd(w.differenceLow)),
          differenceHigh_(_mm512_set1_pd(w.differenceHigh)),
          slackLanes_(_mm512_set1_pd(slack_)),
          frameWidth_(_mm512_set1_pd(static_cast<double>(frame.width))) {}

    Span rows() const { return rows_; }

    // Rows y to y + 7; those from rows().end on have no run.
    void sums(int64_t y, EightRuns& runs) const {
        const __m512i ys = _mm512_add_epi64(_mm512_set1_epi64(y), _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7));
        const __mmask8 valid = _mm512_cmplt_epi64_mask(ys, _mm512_set1_epi64(rows_.end));
        const __m512d dy = _mm512_sub_pd(_mm512_add_pd(_mm512_cvtepi64_pd(ys), _mm512_set1_pd(0.5)), centreY_);
        const __m512d rowSine = _mm512_mul_pd(dy, terms_.sine), rowCosine = _mm512_mul_pd(dy, terms_.cosine);
        __m512d lo = lo_, hi = hi_;
        if (narrowU_) narrow(lo, hi, inverseCosine_, rowSine, uLow_, uHigh_);
        if (narrowV_) narrow(lo, hi, inverseMinusSine_, rowCosine, vLow_, vHigh_);
        if (narrowSum_) narrow(lo, hi, inverseSumAcross_, _mm512_mul_pd(dy, sumDown_), sumLow_, sumHigh_);
        if (narrowDifference_)
            narrow(lo, hi, inverseDifferenceAcross_, _mm512_mul_pd(dy, differenceDown_), differenceLow_,
                   differenceHigh_);
        const __m512d twice = _mm512_add_pd(slackLanes_, slackLanes_);
        const __mmask8 some = _mm512_mask_cmp_pd_mask(valid, lo, _mm512_add_pd(hi, twice), _CMP_LE_OQ);
        const __m512d half = _mm512_set1_pd(0.5);
        const __m512d first = _mm512_sub_pd(_mm512_sub_pd(_mm512_add_pd(terms_.centreX, lo), half), slackLanes_);
        const __m512d last = _mm512_add_pd(_mm512_sub_pd(_mm512_add_pd(terms_.centreX, hi), half), slackLanes_);
        const __m512i from = whole(_mm512_roundscale_pd(first, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
        const __m512i to = whole(
            _mm512_add_pd(_mm512_roundscale_pd(last, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), _mm512_set1_pd(1.0)));
        const __m512i length = _mm512_maskz_sub_epi64(some, to, from);
        _mm512_store_si512(runs.begin, from);
        store(runs.count, _mm512_cvtepi64_epi32(_mm512_max_epi64(length, _mm512_setzero_si512())));
        const __m512d centres = _mm512_add_pd(_mm512_cvtepi64_pd(from), half);
        _mm512_store_pd(runs.dySine, rowSine);
        _mm512_store_pd(runs.dyCosine, rowCosine);
        _mm512_store_pd(runs.centre, centres);
        // The formula's values (sampleAt) at the runs' first pixels.
        const __m512d dx = _mm512_sub_pd(centres, terms_.centreX);
        const __m512d u = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, terms_.cosine), rowSine), terms_.halfWidth);
        const __m512d v = _mm512_add_pd(_mm512_sub_pd(rowCosine, _mm512_mul_pd(dx, terms_.sine)), terms_.halfHeight);
        const __m512d one = _mm512_set1_pd(static_cast<double>(kOne));
        store(runs.u, _mm512_cvttpd_epi32(_mm512_mul_pd(u, one)));
        store(runs.v, _mm512_cvttpd_epi32(_mm512_mul_pd(v, one)));
        if constexpr (kScaled) {
            const __m512d t = _mm512_div_pd(_mm512_mul_pd(u, terms_.spriteWidth), terms_.width);
            const __m512d s = _mm512_div_pd(_mm512_mul_pd(v, terms_.spriteHeight), terms_.height);
            store(runs.column, _mm512_cvttpd_epi32(_mm512_mul_pd(t, one)));
            store(runs.row, _mm512_cvttpd_epi32(_mm512_mul_pd(s, one)));
        }
    }

private:
    static void store(int32_t* to, __m256i lanes) { _mm256_store_si256(reinterpret_cast<__m256i*>(to), lanes); }

    // narrow() in every lane.
    static void narrow(__m512d& lo, __m512d& hi, __m512d inverse, __m512d offset, __m512d low, __m512d high) {
        __m512d a = _mm512_mul_pd(_mm512_sub_pd(low, offset), inverse);
        __m512d b = _mm512_mul_pd(_mm512_sub_pd(high, offset), inverse);
        const __mmask8 swap = _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ);
        const __m512d least = _mm512_mask_blend_pd(swap, a, b);
        b = _mm512_mask_blend_pd(swap, b, a);
        a = least;
        lo = _mm512_max_pd(a, lo);
        hi = _mm512_min_pd(b, hi);
    }

    // clampedWhole() in every lane.
    __m512i whole(__m512d t) const {
        const __m512d number = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(t, t, _CMP_ORD_Q), t);
        return _mm512_cvttpd_epi64(_mm512_min_pd(frameWidth_, _mm512_max_pd(number, _mm512_setzero_pd())));
    }

    double slack_;
    Span rows_;
    bool narrowU_, narrowV_, narrowSum_, narrowDifference_;
    Lanes terms_;  // the formula's
    __m512d centreY_, lo_, hi_, inverseCosine_, inverseMinusSine_, uLow_, uHigh_, vLow_, vHigh_;
    __m512d sumDown_, differenceDown_, inverseSumAcross_, inverseDifferenceAcross_, sumLow_, sumHigh_, differenceLow_,
        differenceHigh_;
    __m512d slackLanes_, frameWidth_;
};

// The sixteen-pixel groups of a draw that fixedPointFits: u and v, and the texel positions of a
// scaled draw, stepped along the group in fixed point; the formula only where those are in doubt.
template <bool kBlended, bool kScaled>
class GroupPainter {
public:
    GroupPainter(const Pixel* texels, const Mapping& m, uint32_t intensity)
        : texels_(texels),
          formula_(m),
          step_(fixedSteps<kScaled>(m)),
          uSteps_(steps(step_.u)),
          vSteps_(steps(step_.v)),
          columnSteps_(steps(step_.column)),
          rowSteps_(steps(step_.row)),
          width_(_mm512_set1_epi32(static_cast<int32_t>(m.width))),
          height_(_mm512_set1_epi32(static_cast<int32_t>(m.height))),
          across_(_mm512_set1_epi32(m.texelsAcross)),
          level_(_mm512_set1_epi32(static_cast<int>(intensity))) {}

    // Pixels j to j + 15 (those of the run) of row r's run. Returns the lanes it changed.
    [[gnu::always_inline]] __mmask16 paint(Pixel* out, int32_t j, const EightRuns& runs, int r) {
        const __mmask16 lanes = firstLanes(runs.count[r] - j);
        const __m512i u = stepped(runs.u[r], j, step_.u, uSteps_);
        const __m512i v = stepped(runs.v[r], j, step_.v, vSteps_);
        const int32_t doubt = doubtAt(j + 15);
        bool clear = _kortestz_mask16_u8(inDoubt(lanes, u, doubt), inDoubt(lanes, v, doubt));
        __m512i column = _mm512_srai_epi32(u, kFractionBits), texelRow = _mm512_srai_epi32(v, kFractionBits);
        __mmask16 covered = _mm512_mask_cmplt_epu32_mask(lanes, column, width_);
        covered = _mm512_mask_cmplt_epu32_mask(covered, texelRow, height_);
        if constexpr (kScaled) {
            const __m512i t = stepped(runs.column[r], j, step_.column, columnSteps_);
            const __m512i s = stepped(runs.row[r], j, step_.row, rowSteps_);
            clear = clear && _kortestz_mask16_u8(inDoubt(covered, t, doubt), inDoubt(covered, s, doubt));
            column = _mm512_srai_epi32(t, kFractionBits);
            texelRow = _mm512_srai_epi32(s, kFractionBits);
        }
        __m512i index;
        if (__builtin_expect(clear, 1)) {
            // Covered texel rows and columns lie below 2^10, so the 16-bit multiply-add forms
            // row * width exactly.
            index = _mm512_add_epi32(_mm512_madd_epi16(texelRow, across_), column);
        } else {
            formula_.setRow({runs.dySine[r], runs.dyCosine[r], 0.0});
            const __m512d centres =
                _mm512_add_pd(_mm512_set1_pd(runs.centre[r] + j), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
            index = samplesAt<kScaled>(formula_, centres, lanes, covered);
        }
        return paintSampled<kBlended>(out + j, texels_, index, covered, level_);
    }

private:
    static __m512i steps(int32_t step) {
        return _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                  _mm512_set1_epi32(step));
    }

    // The values of pixels j to j + 15 from the run's first.
    static __m512i stepped(int32_t first, int32_t j, int32_t step, __m512i steps) {
        return _mm512_add_epi32(_mm512_set1_epi32(first + j * step), steps);
    }

    const Pixel* texels_;
    Lanes formula_;
    FixedPoint step_;
    __m512i uSteps_, vSteps_, columnSteps_, rowSteps_, width_, height_, across_, level_;
};

// paintRows for the draws that fixedPointFits, eight rows at a time. The box returned holds the
// pixels changed (ChangedBox).
template <bool kBlended, bool kScaled>
PixelBox paintGroups(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    GroupPainter<kBlended, kScaled> painter(texels, m, intensity);
    const EightRows<kScaled> eightRows(frame, m, w);
    const Span rows = eightRows.rows();
    ChangedBox box(frame);
    for (int64_t y = rows.begin; y < rows.end; y += 8) {
        EightRuns runs;
        eightRows.sums(y, runs);
        for (int r = 0; r < 8; ++r) {
            // The rows eight on are much like these: ask for them while these are painted.
            if (y + r + 8 < rows.end) {
                const Pixel* ahead = frame.pixels + (y + r + 8) * frame.width + runs.begin[r];
                __builtin_prefetch(ahead, 1);
                __builtin_prefetch(ahead + runs.count[r], 1);
            }
        }
        for (int r = 0; r < 8; ++r) {
            Pixel* const out = frame.pixels + (y + r) * frame.width + runs.begin[r];
            for (int32_t j = 0; j < runs.count[r]; j += 16) {
                const uint32_t changed = painter.paint(out, j, runs, r);
                if (changed == 0) continue;
                const int64_t first = runs.begin[r] + j;
                box.add(y + r, first + __builtin_ctz(changed), first + 32 - __builtin_clz(changed));
            }
        }
    }
    return box.box();
}

}  // namespace

template <bool kBlended, bool kScaled>
PixelBox paintRowsAvx512(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    if (fixedPointFits(m, kScaled)) return paintGroups<kBlended, kScaled>(frame, texels, m, w, intensity);
    Lanes l(m);
    const __m512i level = _mm512_set1_epi32(static_cast<int>(intensity));
    const __m512d sixteen = _mm512_set1_pd(16.0);
    RowRuns runs(frame, m, w);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    while (runs.next(out, row, count)) {
        l.setRow(row);
        // Centres c + 0.5 with c below 2^31: counting them up in double is exact.
        __m512d centres = _mm512_add_pd(_mm512_set1_pd(row.firstCentre), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
        for (int32_t i = 0; i < count; i += 16, centres = _mm512_add_pd(centres, sixteen)) {
            // Lanes past the run are neither read from nor written to the frame.
            __mmask16 covered = 0;
            const __m512i index = samplesAt<kScaled>(l, centres, firstLanes(count - i), covered);
            paintSampled<kBlended>(out + i, texels, index, covered, level);
        }
    }
    return runs.box();
}

template <bool kBlended>
void paintSpanAvx512(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity) {
    const __m512i level = _mm512_set1_epi32(static_cast<int>(intensity));
    const __m512i alphas = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    for (int64_t i = 0; i < count; i += 16) {
        __mmask16 lanes = firstLanes(count - i);
        const __m512i src = _mm512_maskz_loadu_epi32(lanes, in + i);
        if (kBlended) lanes = _mm512_mask_test_epi32_mask(lanes, src, alphas);
        if (lanes == 0) continue;
        paintLanes<kBlended>(out + i, src, level, lanes);
    }
}

MEDIA_RASTER_INSTANTIATE_PIXEL_LOOPS(paintRowsAvx512, paintSpanAvx512)

}  // namespace media::raster::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
