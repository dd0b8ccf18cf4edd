#include "tools/assets/j2k_codec.h"

#include <openjpeg.h>

#include "media/image/openjpeg.h"
#include "media/image/picture.h"
#include "tools/assets/j2k_output.h"

#include <algorithm>
#include <memory>

namespace tools::assets {
namespace {

using Codec = media::image::OpjCodec;
using Image = media::image::OpjImage;

}  // namespace

std::optional<Bytes> encodeJ2k(const media::image::RgbImage& image, size_t targetBytes) {
    const size_t pixels = size_t(image.width) * size_t(std::max<int64_t>(image.height, 0));
    if (image.width <= 0 || image.height <= 0 || targetBytes == 0 || image.rgb.size() != pixels * 3) {
        return std::nullopt;
    }
    opj_image_cmptparm_t components[3];
    for (auto& c : components) {
        c = {};
        c.dx = c.dy = 1;
        c.w = OPJ_UINT32(image.width);
        c.h = OPJ_UINT32(image.height);
        c.prec = 8;
        c.sgnd = 0;
    }
    Image raw(opj_image_create(3, components, OPJ_CLRSPC_SRGB));
    if (!raw) return std::nullopt;
    raw->x1 = OPJ_UINT32(image.width);
    raw->y1 = OPJ_UINT32(image.height);
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) raw->comps[c].data[i] = image.rgb[i * 3 + c];
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = float(double(pixels * 3) / double(targetBytes));
    parameters.cp_disto_alloc = 1;
    parameters.tcp_mct = 1;
    parameters.irreversible = 1;

    Codec codec(opj_create_compress(OPJ_CODEC_J2K));
    J2kOutput memory;
    media::image::OpjStream stream = openJ2kOutput(memory);
    if (!codec || !stream || !opj_setup_encoder(codec.get(), &parameters, raw.get()) ||
        !opj_start_compress(codec.get(), raw.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get())) {
        return std::nullopt;
    }
    stream.reset();  // flushes what the stream still buffers
    return memory.bytes;
}

std::optional<Bytes> encodeJ2kWithin(const media::image::RgbImage& image, size_t limitBytes) {
    size_t target = limitBytes;
    for (int attempt = 0; attempt < 8 && target > 0; ++attempt) {
        std::optional<Bytes> bytes = encodeJ2k(image, target);
        // An encoder failure ends the search at once; only an oversized result is tried again.
        if (!bytes) return std::nullopt;
        if (bytes->size() <= limitBytes) return bytes;
        const size_t overshoot = bytes->size() - limitBytes;
        // Takes off the overshoot and 8 bytes more, so the target falls on each retry. With a
        // limit of 1,000, a result of 1,030 lowers the target to 962, and a second one of 1,005
        // lowers it to 949. The comparison comes first because the unsigned subtraction would
        // wrap; 0 ends the loop.
        target = target > overshoot + 8 ? target - overshoot - 8 : 0;
    }
    return std::nullopt;
}

// The runtime's own decoder, so the tools see the picture exactly as the greeting will.
std::optional<media::image::RgbImage> decodeJ2k(const Bytes& codestream) {
    return media::image::decodeJ2k(codestream.data(), codestream.size());
}

}  // namespace tools::assets
