#include "tools/sim/recording/colour_converter.h"

#include <algorithm>

#include "tools/sim/recording/plane_handover.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
}

namespace tools::sim::recording {
namespace {

// BT.709's luma weights.
constexpr double kRed = 0.2126, kBlue = 0.0722, kGreen = 1 - kRed - kBlue;
// The studio range's spans over 8-bit full range.
constexpr double kLumaSpan = 219.0 / 255, kChromaSpan = 224.0 / 255;

// Weights in 16-bit fixed point, rounded to the nearest.
constexpr int32_t fixed(double weight) { return int32_t(weight * 65536 + (weight < 0 ? -0.5 : 0.5)); }

constexpr int32_t kYr = fixed(kLumaSpan * kRed), kYg = fixed(kLumaSpan * kGreen), kYb = fixed(kLumaSpan * kBlue);
constexpr int32_t kUr = fixed(-kChromaSpan * kRed / (2 * (1 - kBlue)));
constexpr int32_t kUg = fixed(-kChromaSpan * kGreen / (2 * (1 - kBlue)));
constexpr int32_t kUb = fixed(kChromaSpan / 2);
constexpr int32_t kVr = fixed(kChromaSpan / 2);
constexpr int32_t kVg = fixed(-kChromaSpan * kGreen / (2 * (1 - kRed)));
constexpr int32_t kVb = fixed(-kChromaSpan * kBlue / (2 * (1 - kRed)));

// Offsets with the rounding half: luma on single pixels, chroma on sums of four.
constexpr int32_t kLumaOffset = (16 << 16) + (1 << 15);
constexpr int32_t kChromaOffset = (128 << 18) + (1 << 17);

inline int32_t red(uint32_t p) { return int32_t(p & 0xff); }
inline int32_t green(uint32_t p) { return int32_t((p >> 8) & 0xff); }
inline int32_t blue(uint32_t p) { return int32_t((p >> 16) & 0xff); }

[[gnu::always_inline]] inline void lumaRow(const uint32_t* __restrict in, uint8_t* __restrict out, int64_t width) {
    for (int64_t x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        out[x] = uint8_t((kYr * red(p) + kYg * green(p) + kYb * blue(p) + kLumaOffset) >> 16);
    }
}

// The chroma of the pixels `a` to `d` (some may repeat).
inline void chromaOf(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t& cb, uint8_t& cr) {
    const int32_t r = red(a) + red(b) + red(c) + red(d);
    const int32_t g = green(a) + green(b) + green(c) + green(d);
    const int32_t bl = blue(a) + blue(b) + blue(c) + blue(d);
    cb = uint8_t((kUr * r + kUg * g + kUb * bl + kChromaOffset) >> 18);
    cr = uint8_t((kVr * r + kVg * g + kVb * bl + kChromaOffset) >> 18);
}

// The chroma of the pixel pairs in rows `top` and `bottom` (the same row at an odd last one);
// an odd last column's pixels count twice.
[[gnu::always_inline]] inline void chromaRow(const uint32_t* __restrict top, const uint32_t* __restrict bottom,
                                             uint8_t* __restrict cb, uint8_t* __restrict cr, int64_t width) {
    const int64_t pairs = width / 2;
    for (int64_t x = 0; x < pairs; ++x)
        chromaOf(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1], cb[x], cr[x]);
    if (width % 2) chromaOf(top[width - 1], top[width - 1], bottom[width - 1], bottom[width - 1], cb[pairs], cr[pairs]);
}

// The planes' rows start on this many bytes, as the encoders' vector loops like them.
constexpr int kRowAlignment = 64;

}  // namespace

ColourConverter::ColourConverter(int64_t width, int64_t height)
    : width_(width),
      height_(height),
      planes_(av_buffer_pool_init(
          size_t(av_image_get_buffer_size(AV_PIX_FMT_YUV420P, int(width), int(height), kRowAlignment)) +
              AV_INPUT_BUFFER_PADDING_SIZE,
          nullptr)) {}

ColourConverter::~ColourConverter() { av_buffer_pool_uninit(&planes_); }

namespace {

// Gives `frame` its own writable 4:2:0 planes of this size from `planes`. Planes an encoder still
// holds stay with it: the frame gets others, without copying what is about to be overwritten.
bool prepare(AVFrame* frame, int64_t width, int64_t height, AVBufferPool* planes) {
    if (frame->data[0] && av_frame_is_writable(frame)) {
        planesTaken(frame->data[0]);
        return true;
    }
    av_frame_unref(frame);
    if (!planes || !(frame->buf[0] = av_buffer_pool_get(planes))) return false;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = int(width);
    frame->height = int(height);
    return av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, AV_PIX_FMT_YUV420P, int(width),
                                int(height), kRowAlignment) >= 0;
}

// Every plane of `frame` from `pixels`.
[[gnu::always_inline]] inline void fillPlanes(const uint32_t* pixels, AVFrame* frame, int64_t width, int64_t height) {
    for (int64_t y = 0; y < height; ++y) lumaRow(pixels + y * width, frame->data[0] + y * frame->linesize[0], width);
    for (int64_t y = 0; y < (height + 1) / 2; ++y) {
        const uint32_t* top = pixels + 2 * y * width;
        const uint32_t* bottom = pixels + std::min(2 * y + 1, height - 1) * width;
        chromaRow(top, bottom, frame->data[1] + y * frame->linesize[1], frame->data[2] + y * frame->linesize[2], width);
    }
}

// fillPlanes for any processor, and for AVX2 ones: eight pixels a step against four, chosen at
// run time (not by the loader, which would call the choice before the sanitizers start).
void planes(const uint32_t* pixels, AVFrame* frame, int64_t width, int64_t height) {
    fillPlanes(pixels, frame, width, height);
}
[[gnu::target("avx2")]] void planesWithAvx2(const uint32_t* pixels, AVFrame* frame, int64_t width, int64_t height) {
    fillPlanes(pixels, frame, width, height);
}

}  // namespace

bool ColourConverter::convert(const uint32_t* pixels, AVFrame* frame) const {
    if (!prepare(frame, width_, height_, planes_)) return false;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? planesWithAvx2 : planes)(pixels, frame, width_, height_);
    return true;
}

}  // namespace tools::sim::recording
