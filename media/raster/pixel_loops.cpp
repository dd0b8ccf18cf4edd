#include "media/raster/pixel_loops.h"

#include <emmintrin.h>

#include <algorithm>

#include "media/raster/fixed_point.h"
#include "media/raster/pixel.h"

namespace media::raster::detail {
namespace {

PixelLoops widestBelow(PixelLoops wanted) {
    // Static initialisers may run before the runtime has read the processor's features.
    __builtin_cpu_init();
    if (wanted == PixelLoops::Avx512 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
        return PixelLoops::Avx512;
    }
    if (wanted != PixelLoops::Plain && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return PixelLoops::Avx2;
    return PixelLoops::Plain;
}

// Holds Plain, the zero value, until this initialiser runs, so a draw from an earlier one takes
// the plain loops.
PixelLoops loops = widestBelow(PixelLoops::Avx512);

// The plain loops use only what every x86-64 processor has: SSE2, four 32-bit lanes.

// paintedPixel for four lanes (see kReciprocal for the blend's single precision, where every
// product and sum is a whole number below 2^24 and so exact). `weight` is the texels' alpha
// times the intensity; lanes of weight 0 are mixed too, and left out by the caller.
template <bool kBlended>
inline __m128i paintedLanes(__m128i dst, __m128i src, __m128i weight) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (!kBlended) {
        return _mm_or_si128(src, alpha);
    } else {
        const __m128 w = _mm_cvtepi32_ps(weight);
        const __m128 rest = _mm_sub_ps(_mm_set1_ps(kFullOpacity), w);
        const __m128i low = _mm_set1_epi32(0xFF);
        __m128i mixed = alpha;
        for (int shift = 0; shift < 24; shift += 8) {
            const __m128 s = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(src, shift), low));
            const __m128 d = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(dst, shift), low));
            const __m128 sum =
                _mm_add_ps(_mm_mul_ps(s, w), _mm_add_ps(_mm_mul_ps(d, rest), _mm_set1_ps(kFullOpacity / 2)));
            const __m128i quotient = _mm_cvttps_epi32(_mm_mul_ps(sum, _mm_set1_ps(kReciprocal)));
            mixed = _mm_or_si128(mixed, _mm_slli_epi32(quotient, shift));
        }
        return mixed;
    }
}

// Lanes of `lowered` (a fixed-point value less the row's doubt) within the doubt of a whole
// number, `limit` being kOne - 2 * doubt: inDoubt lane by lane, the subtraction made once a row.
inline __m128i inDoubtLanes(__m128i lowered, __m128i limit) {
    return _mm_cmpgt_epi32(_mm_and_si128(lowered, _mm_set1_epi32(kOne - 1)), limit);
}

// The whole parts as unsigned numbers: those of negative values are 2^11 or more, above any
// size a draw that fixedPointFits has.
inline __m128i wholeParts(__m128i fixed) { return _mm_srli_epi32(fixed, kFractionBits); }

inline uint32_t bitsOf(__m128i mask) { return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(mask))); }

// A lane mask with lane i set where bit i of `bits` is.
inline __m128i laneMask(uint32_t bits) {
    const __m128i lanes = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), lanes), lanes);
}

// The four-pixel groups of a draw that fixedPointFits: u and v, and a scaled draw's texel
// positions, stepped along the row in fixed point; the formula only where those are in doubt.
template <bool kBlended, bool kScaled>
class FourLanes {
public:
    FourLanes(const Pixel* texels, const Mapping& m, uint32_t intensity)
        : texels_(texels),
          m_(m),
          step_(fixedSteps<kScaled>(m)),
          four_{_mm_set1_epi32(4 * step_.u), _mm_set1_epi32(4 * step_.v), _mm_set1_epi32(4 * step_.column),
                _mm_set1_epi32(4 * step_.row)},
          firstFour_{stepsOf(step_.u), stepsOf(step_.v), stepsOf(step_.column), stepsOf(step_.row)},
          width_(_mm_set1_epi32(static_cast<int32_t>(m.width))),
          height_(_mm_set1_epi32(static_cast<int32_t>(m.height))),
          across_(_mm_set1_epi32(m.texelsAcross)),
          level_(_mm_set1_epi32(static_cast<int>(intensity))) {}

    // Starts a row's run of `count` pixels.
    void setRow(const Row& row, int32_t count) {
        row_ = row;
        const FixedPoint start = fixedStart<kScaled>(m_, row);
        const int32_t doubt = doubtAt(count + 3);
        u_ = _mm_add_epi32(_mm_set1_epi32(start.u - doubt), firstFour_[0]);
        v_ = _mm_add_epi32(_mm_set1_epi32(start.v - doubt), firstFour_[1]);
        if constexpr (kScaled) {
            column_ = _mm_add_epi32(_mm_set1_epi32(start.column - doubt), firstFour_[2]);
            texelRow_ = _mm_add_epi32(_mm_set1_epi32(start.row - doubt), firstFour_[3]);
        }
        doubtLimit_ = _mm_set1_epi32(kOne - 2 * doubt);
    }

    // Pixels j to j + 3 of the run from `out`, `inRun` a bit for each that the run holds; the
    // calls go along the run four pixels at a time. kInFrame when all four lie in the frame's
    // row. Returns a bit for each pixel it changed.
    template <bool kInFrame>
    [[gnu::always_inline]] uint32_t paint(Pixel* out, int32_t j, uint32_t inRun) {
        const __m128i u = u_, v = v_, column = kScaled ? column_ : u, texelRow = kScaled ? texelRow_ : v;
        u_ = _mm_add_epi32(u_, four_[0]);
        v_ = _mm_add_epi32(v_, four_[1]);
        if constexpr (kScaled) {
            column_ = _mm_add_epi32(column_, four_[2]);
            texelRow_ = _mm_add_epi32(texelRow_, four_[3]);
        }
        const __m128i lanes = laneMask(inRun);
        __m128i doubtful =
            _mm_and_si128(lanes, _mm_or_si128(inDoubtLanes(u, doubtLimit_), inDoubtLanes(v, doubtLimit_)));
        const __m128i covered = _mm_and_si128(
            lanes, _mm_and_si128(_mm_cmpgt_epi32(width_, wholeParts(u)), _mm_cmpgt_epi32(height_, wholeParts(v))));
        if constexpr (kScaled) {
            doubtful =
                _mm_or_si128(doubtful, _mm_and_si128(covered, _mm_or_si128(inDoubtLanes(column, doubtLimit_),
                                                                           inDoubtLanes(texelRow, doubtLimit_))));
        }
        alignas(16) int32_t index[4];
        uint32_t bits = 0;
        if (__builtin_expect(bitsOf(doubtful) == 0, 1)) {
            bits = bitsOf(covered);
            if (bits == 0) return 0;
            // Covered texel rows and columns lie below 2^10, so the 16-bit multiply-add forms
            // row * width exactly; lanes not covered take texel 0.
            const __m128i whole = _mm_add_epi32(_mm_madd_epi16(wholeParts(texelRow), across_), wholeParts(column));
            _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_and_si128(whole, covered));
        } else {
            for (int32_t k = 0; k < 4; ++k) {
                index[k] = 0;
                if ((inRun >> k & 1) != 0 && sampleAt<kScaled>(m_, row_, j + k, index[k])) bits |= 1u << k;
            }
            if (bits == 0) return 0;
        }
        const __m128i src = _mm_setr_epi32(static_cast<int>(texels_[index[0]]), static_cast<int>(texels_[index[1]]),
                                           static_cast<int>(texels_[index[2]]), static_cast<int>(texels_[index[3]]));
        // Transparent texels leave the frame as it is: the common case at a glyph's edges.
        __m128i weight = _mm_setzero_si128();
        if constexpr (kBlended) {
            weight = _mm_mullo_epi16(_mm_srli_epi32(src, 24), level_);
            bits &= ~bitsOf(_mm_cmpeq_epi32(weight, _mm_setzero_si128()));
            if (bits == 0) return 0;
        }
        if constexpr (kInFrame) {
            // The lanes left as they are are written back as they were.
            auto* at = reinterpret_cast<__m128i*>(out + j);
            const __m128i dst = _mm_loadu_si128(at);
            const __m128i mask = laneMask(bits);
            const __m128i pixels = paintedLanes<kBlended>(dst, src, weight);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(mask, pixels), _mm_andnot_si128(mask, dst)));
        } else {
            alignas(16) Pixel dst[4], pixels[4];
            for (int32_t k = 0; k < 4; ++k) dst[k] = (bits >> k & 1) != 0 ? out[j + k] : 0;
            _mm_store_si128(reinterpret_cast<__m128i*>(pixels),
                            paintedLanes<kBlended>(_mm_load_si128(reinterpret_cast<const __m128i*>(dst)), src, weight));
            for (int32_t k = 0; k < 4; ++k) {
                if ((bits >> k & 1) != 0) out[j + k] = pixels[k];
            }
        }
        return bits;
    }

private:
    // 0 to 3 steps.
    static __m128i stepsOf(int32_t step) { return _mm_setr_epi32(0, step, 2 * step, 3 * step); }

    const Pixel* texels_;
    const Mapping& m_;
    FixedPoint step_;
    __m128i four_[4];       // four steps of u, v, column and row
    __m128i firstFour_[4];  // 0 to 3 steps of each, the lanes of a run's first four pixels
    __m128i width_, height_, across_, level_;
    Row row_{};
    __m128i u_{}, v_{}, column_{}, texelRow_{};  // less the row's doubt
    __m128i doubtLimit_{};                       // kOne - 2 * the row's doubt
};

// paintRows for the draws that fixedPointFits, four pixels at a time. The box returned holds
// the pixels changed.
template <bool kBlended, bool kScaled>
PixelBox paintStepped(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    FourLanes<kBlended, kScaled> painter(texels, m, intensity);
    RowRuns runs(frame, m, w);
    ChangedBox box(frame);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    while (runs.next(out, row, count)) {
        painter.setRow(row, count);
        int32_t first = -1, last = -1;
        const auto note = [&](int32_t j, uint32_t changed) {
            if (changed == 0) return;
            if (first < 0) first = j + __builtin_ctz(changed);
            last = j + 32 - __builtin_clz(changed);
        };
        const int64_t room = frame.width - runs.column();
        int32_t j = 0;
        for (; j + 4 <= count; j += 4) note(j, painter.template paint<true>(out, j, 0xFu));
        if (j < count) {
            const uint32_t inRun = (1u << (count - j)) - 1;
            if (j + 4 <= room) note(j, painter.template paint<true>(out, j, inRun));
            else note(j, painter.template paint<false>(out, j, inRun));
        }
        if (first >= 0) box.add(runs.row(), runs.column() + first, runs.column() + last);
    }
    return box.box();
}

}  // namespace

PixelLoops choosePixelLoops(PixelLoops wanted) { return loops = widestBelow(wanted); }

const char* pixelLoopsName(PixelLoops version) {
    switch (version) {
        case PixelLoops::Plain: return "plain";
        case PixelLoops::Avx2: return "AVX2";
        case PixelLoops::Avx512: return "AVX-512";
    }
    return "";
}

template <bool kBlended, bool kScaled>
PixelBox paintRows(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    if (loops == PixelLoops::Avx512) return paintRowsAvx512<kBlended, kScaled>(frame, texels, m, w, intensity);
    if (loops == PixelLoops::Avx2) return paintRowsAvx2<kBlended, kScaled>(frame, texels, m, w, intensity);
    if (fixedPointFits(m, kScaled)) return paintStepped<kBlended, kScaled>(frame, texels, m, w, intensity);
    RowRuns runs(frame, m, w);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    while (runs.next(out, row, count)) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t index = 0;
            if (sampleAt<kScaled>(m, row, i, index)) out[i] = paintedPixel<kBlended>(out[i], texels[index], intensity);
        }
    }
    return runs.box();
}

template <bool kBlended>
void paintSpan(Pixel* out, const Pixel* in, int64_t count, uint32_t intensity) {
    if (loops == PixelLoops::Avx512) return paintSpanAvx512<kBlended>(out, in, count, intensity);
    if (loops == PixelLoops::Avx2) return paintSpanAvx2<kBlended>(out, in, count, intensity);
    for (int64_t i = 0; i < count; ++i) out[i] = paintedPixel<kBlended>(out[i], in[i], intensity);
}

MEDIA_RASTER_INSTANTIATE_PIXEL_LOOPS(paintRows, paintSpan)

}  // namespace media::raster::detail
