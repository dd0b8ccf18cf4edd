#include "tools/sim/video/colour_converter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace sim::video {
namespace {

// The shown pixels' bytes are red, green, blue and an alpha that is always opaque.
constexpr AVPixelFormat kShownFormat = AV_PIX_FMT_RGB0;

// Gives `frame` its own writable buffers of this format and size. Buffers an encoder still
// holds stay with it: the frame gets new ones, without copying what is about to be overwritten.
bool prepare(AVFrame* frame, AVPixelFormat format, int64_t width, int64_t height) {
    if (frame->data[0] && av_frame_is_writable(frame)) return true;
    av_frame_unref(frame);
    frame->format = format;
    frame->width = int(width);
    frame->height = int(height);
    return av_frame_get_buffer(frame, 0) >= 0;
}

}  // namespace

ColourConverter::ColourConverter(int64_t width, int64_t height, int threads) : width_(width), height_(height) {
    SwsContext* c = sws_alloc_context();
    if (!c) return;
    av_opt_set_int(c, "srcw", width, 0);
    av_opt_set_int(c, "srch", height, 0);
    av_opt_set_int(c, "src_format", kShownFormat, 0);
    av_opt_set_int(c, "dstw", width, 0);
    av_opt_set_int(c, "dsth", height, 0);
    av_opt_set_int(c, "dst_format", AV_PIX_FMT_YUV420P, 0);
    // Each chroma sample the mean of the four pixels it covers, computed at full precision: the
    // faster paths take one pixel's colour and lose up to a decibel on the snow's edges.
    av_opt_set_int(c, "sws_flags", SWS_AREA | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, 0);
    av_opt_set_int(c, "threads", threads > 0 ? threads : 1, 0);
    if (sws_init_context(c, nullptr, nullptr) < 0) {
        sws_freeContext(c);
        return;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(c, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    context_ = c;
}

ColourConverter::~ColourConverter() { sws_freeContext(context_); }

bool ColourConverter::take(const uint32_t* pixels, AVFrame* shown) const {
    if (!prepare(shown, kShownFormat, width_, height_)) return false;
    av_image_copy_plane(shown->data[0], shown->linesize[0], reinterpret_cast<const uint8_t*>(pixels), int(width_ * 4),
                        int(width_ * 4), int(height_));
    return true;
}

bool ColourConverter::convert(const AVFrame* shown, AVFrame* frame) {
    if (!context_ || !prepare(frame, AV_PIX_FMT_YUV420P, width_, height_)) return false;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    return sws_scale_frame(context_, frame, shown) >= 0;
}

}  // namespace sim::video
