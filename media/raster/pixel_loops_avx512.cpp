// paintRows and paintSpan sixteen pixels at a time, with the AVX-512 masks standing for the
// covered lanes. Lane by lane the same steps as the AVX2 version (see there), except that the
// texel index is formed in double, where row * width + column is exact, and gathered.
// GCC 12 takes the intrinsics' deliberately undefined pass-through operands for uninitialised
// variables once they are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include "media/raster/pixel.h"
#include "media/raster/pixel_loops.h"

// Only this file's own code is built for AVX-512 (see the AVX2 version).
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl")

namespace media::raster::detail {
namespace {

// floor(x / 65025) for the sixteen lanes (see kDivideMultiplier).
inline __m512i divideBy65025(__m512i x) {
    const __m512i multiplier = _mm512_set1_epi64(kDivideMultiplier);
    const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(x, multiplier), kDivideShift);
    const __m512i odd = _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(x, 32), multiplier), kDivideShift);
    return _mm512_or_si512(even, _mm512_slli_epi64(odd, 32));
}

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

inline __m512i mixChannels(__m512i src, __m512i dst, __m512i weight, __m512i rest, int shift) {
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i s = _mm512_and_si512(_mm512_srli_epi32(src, shift), byte);
    const __m512i d = _mm512_and_si512(_mm512_srli_epi32(dst, shift), byte);
    const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(s, weight), _mm512_mullo_epi32(d, rest)),
                                         _mm512_set1_epi32(kFullOpacity / 2));
    return _mm512_slli_epi32(divideBy65025(sum), shift);
}

template <bool kBlended>
inline __m512i painted(__m512i dst, __m512i src, __m512i intensity) {
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (!kBlended) {
        return _mm512_or_si512(src, opaque);
    } else {
        // Alpha and intensity are below 256, so their product fits the low 16 bits of a lane.
        const __m512i weight = _mm512_mullo_epi16(_mm512_srli_epi32(src, 24), intensity);
        const __m512i rest = _mm512_sub_epi32(_mm512_set1_epi32(kFullOpacity), weight);
        const __m512i mixed = _mm512_or_si512(
            _mm512_or_si512(mixChannels(src, dst, weight, rest, 0), mixChannels(src, dst, weight, rest, 8)),
            _mm512_or_si512(mixChannels(src, dst, weight, rest, 16), opaque));
        return _mm512_mask_mov_epi32(mixed, _mm512_testn_epi32_mask(weight, weight), dst);
    }
}

template <bool kBlended>
inline void paintLanes(Pixel* out, __m512i src, __m512i level, __mmask16 lanes) {
    const __m512i dst = kBlended ? _mm512_maskz_loadu_epi32(lanes, out) : _mm512_setzero_si512();
    _mm512_mask_storeu_epi32(out, lanes, painted<kBlended>(dst, src, level));
}

inline __mmask16 firstLanes(int64_t left) { return left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1); }

}  // namespace

template <bool kBlended, bool kScaled>
PixelBox paintRowsAvx512(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    Lanes l(m);
    const __m512i level = _mm512_set1_epi32(static_cast<int>(intensity));
    const __m512i alphas = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512d eight = _mm512_set1_pd(8.0), sixteen = _mm512_set1_pd(16.0);
    RowRuns runs(frame, m, w);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    while (runs.next(out, row, count)) {
        l.setRow(row);
        // Centres c + 0.5 with c below 2^31: counting them up in double is exact.
        __m512d centres = _mm512_add_pd(_mm512_set1_pd(row.firstCentre), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
        for (int32_t i = 0; i < count; i += 16, centres = _mm512_add_pd(centres, sixteen)) {
            __mmask8 lowCovered = 0, highCovered = 0;
            const __m256i lowIndex = samplesAt<kScaled>(l, centres, lowCovered);
            const __m256i highIndex = samplesAt<kScaled>(l, _mm512_add_pd(centres, eight), highCovered);
            // Lanes past the run are neither read from nor written to the frame.
            const __mmask16 lanes = _mm512_kand(_mm512_kunpackb(highCovered, lowCovered), firstLanes(count - i));
            if (lanes == 0) continue;
            // The gather instruction: on these processors quicker than sixteen loads (the AVX2
            // version explains why it does without).
            const __m512i index = _mm512_inserti64x4(_mm512_castsi256_si512(lowIndex), highIndex, 1);
            const __m512i src = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, index, texels, 4);
            // Transparent texels leave the frame as it is: the common case at a glyph's edges.
            const __mmask16 changed = kBlended ? _mm512_mask_test_epi32_mask(lanes, src, alphas) : lanes;
            if (changed == 0) continue;
            paintLanes<kBlended>(out + i, src, level, changed);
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

template PixelBox paintRowsAvx512<false, false>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);
template PixelBox paintRowsAvx512<false, true>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);
template PixelBox paintRowsAvx512<true, false>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);
template PixelBox paintRowsAvx512<true, true>(Canvas, const Pixel*, const Mapping&, const Window&, uint32_t);
template void paintSpanAvx512<false>(Pixel*, const Pixel*, int64_t, uint32_t);
template void paintSpanAvx512<true>(Pixel*, const Pixel*, int64_t, uint32_t);

}  // namespace media::raster::detail

#pragma GCC pop_options
