// OpenJPEG's handles, each given back to OpenJPEG by its own function when it goes out of scope,
// and a stream that reads bytes in memory: for the decoder here and for the tools that encode and
// read JPEG 2000 with OpenJPEG.
#pragma once

#include <openjpeg.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace media::image {

struct OpjCodecRelease {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct OpjStreamRelease {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct OpjImageRelease {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct OpjInfoRelease {
    void operator()(opj_codestream_info_v2_t* info) const { opj_destroy_cstr_info(&info); }
};

using OpjCodec = std::unique_ptr<opj_codec_t, OpjCodecRelease>;
using OpjStream = std::unique_ptr<opj_stream_t, OpjStreamRelease>;
using OpjImage = std::unique_ptr<opj_image_t, OpjImageRelease>;
using OpjCodestreamInfo = std::unique_ptr<opj_codestream_info_v2_t, OpjInfoRelease>;

// The bytes an in-memory stream reads, and how far it has read. It must outlive the stream.
struct OpjMemory {
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    size_t position = 0;
};

// A stream that reads `memory`'s bytes: a read past the end gives OpenJPEG's end, a skip or seek
// outside the bytes fails. nullptr when OpenJPEG cannot make one.
OpjStream openMemoryStream(OpjMemory& memory);

}  // namespace media::image
