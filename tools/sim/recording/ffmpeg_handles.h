// Owning handles for FFmpeg's frames, packets and codec contexts, freed the way FFmpeg frees
// them, an encoder's context found, set up and opened, and FFmpeg's words for its error codes.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

namespace tools::sim::recording {

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CodecFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};

using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;

// What FFmpeg calls the error `code` ("No such file or directory", "Invalid argument").
inline std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Why writing the file failed, in words a user can act on for the limits one meets ("no space
// left on the device"), else FFmpeg's.
inline std::string writeFailure(int code) {
    if (code == AVERROR(ENOSPC)) return "no space left on the device";
    if (code == AVERROR(EDQUOT)) return "over the disk quota";
    if (code == AVERROR(EFBIG)) return "the file grew past the largest size allowed";
    if (code == AVERROR(ENOMEM)) return "out of memory";
    return ffmpegError(code);
}

// A context for the encoder of that name; nullptr, with the reason in `error`, when this FFmpeg
// lacks it or memory runs out.
inline AVCodecContext* encoderContext(const char* name, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        error = std::string("this FFmpeg has no ") + name + " encoder";
        return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) error = "out of memory";
    return c;
}

// Opens the encoder set up in `c` with `options` (freed), or frees it: nullptr, with the reason
// in `error`, when the encoder refuses `what` ("the video").
inline AVCodecContext* openEncoder(AVCodecContext* c, AVDictionary* options, const char* what, std::string& error) {
    const int status = avcodec_open2(c, c->codec, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = std::string(c->codec->name) + " refused " + what + ": " + ffmpegError(status);
        avcodec_free_context(&c);
    }
    return c;
}

}  // namespace tools::sim::recording
