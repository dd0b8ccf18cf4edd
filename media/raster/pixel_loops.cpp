#include "media/raster/pixel_loops.h"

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

PixelLoops loops = widestBelow(PixelLoops::Avx512);

// paintRows for the draws that fixedPointFits: u and v, and a scaled draw's texel positions,
// stepped pixel by pixel in fixed point; the formula only for pixels where those are in doubt.
// A row is gone through kStretch pixels at a time, twice: first for the pixels that change and
// their texels, with no branch that the texels decide, then to paint those. The box returned
// holds the pixels changed.
template <bool kBlended, bool kScaled>
PixelBox paintStepped(Canvas frame, const Pixel* texels, const Mapping& m, const Window& w, uint32_t intensity) {
    constexpr int32_t kStretch = 256;
    const FixedPoint step = fixedSteps<kScaled>(m);
    const auto width = static_cast<uint32_t>(m.width), height = static_cast<uint32_t>(m.height);
    RowRuns runs(frame, m, w);
    ChangedBox box(frame);
    Pixel* out = nullptr;
    Row row{};
    int32_t count = 0;
    int32_t changing[kStretch];
    Pixel sampled[kStretch];
    while (runs.next(out, row, count)) {
        FixedPoint at = fixedStart<kScaled>(m, row);
        const int32_t doubt = doubtAt(count);
        int32_t first = count, last = -1;
        for (int32_t from = 0; from < count; from += kStretch) {
            int32_t changes = 0;
            for (int32_t i = from; i < std::min(count, from + kStretch); ++i) {
                int32_t index = 0;
                bool covered = false;
                if (__builtin_expect(inDoubt(at.u, doubt) || inDoubt(at.v, doubt), 0)) {
                    covered = sampleAt<kScaled>(m, row, i, index);
                } else {
                    covered = static_cast<uint32_t>(at.u >> kFractionBits) < width &&
                              static_cast<uint32_t>(at.v >> kFractionBits) < height;
                    if (covered && kScaled && (inDoubt(at.column, doubt) || inDoubt(at.row, doubt))) {
                        sampleAt<kScaled>(m, row, i, index);
                    } else {
                        index = (at.row >> kFractionBits) * m.texelsAcross + (at.column >> kFractionBits);
                    }
                }
                at = {at.u + step.u, at.v + step.v, at.column + step.column, at.row + step.row};
                // Pixels not covered read texel 0, and are not kept; nor are transparent texels,
                // which leave the frame as it is (the common case at a glyph's edges).
                const Pixel texel = texels[covered ? index : 0];
                changing[changes] = i;
                sampled[changes] = texel;
                changes += covered && (!kBlended || alphaOf(texel) != 0);
            }
            for (int32_t k = 0; k < changes; ++k)
                out[changing[k]] = paintedPixel<kBlended>(out[changing[k]], sampled[k], intensity);
            if (changes == 0) continue;
            first = std::min(first, changing[0]);
            last = changing[changes - 1];
        }
        if (last >= first) box.add(runs.row(), runs.column() + first, runs.column() + last + 1);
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
