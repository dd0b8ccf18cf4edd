#include "tests/image/j2k_encoder.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>

#include "tools/assets/j2k_output.h"

namespace tests::image {
namespace {

// Replaces OpenJPEG's message handlers, so a failed encoding shows as an empty result and not as
// messages.
void ignore(const char*, void*) {}

}  // namespace

std::vector<uint8_t> encodeJ2k(int width, int height, const std::vector<J2kComponent>& components, J2kFormat format,
                               int tileSize) {
    std::vector<opj_image_cmptparm_t> parameters(components.size());
    bool subsampled = false;
    for (size_t c = 0; c < components.size(); ++c) {
        opj_image_cmptparm_t& p = parameters[c];
        std::memset(&p, 0, sizeof p);
        p.dx = static_cast<OPJ_UINT32>(components[c].dx);
        p.dy = static_cast<OPJ_UINT32>(components[c].dy);
        p.w = static_cast<OPJ_UINT32>((width + components[c].dx - 1) / components[c].dx);
        p.h = static_cast<OPJ_UINT32>((height + components[c].dy - 1) / components[c].dy);
        p.prec = static_cast<OPJ_UINT32>(components[c].precision);
        p.sgnd = components[c].isSigned;
        subsampled = subsampled || p.dx != 1 || p.dy != 1;
    }
    opj_image_t* image =
        opj_image_create(static_cast<OPJ_UINT32>(components.size()), parameters.data(), OPJ_CLRSPC_SRGB);
    if (!image) return {};
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    for (size_t c = 0; c < components.size(); ++c) {
        const size_t n = static_cast<size_t>(image->comps[c].w) * image->comps[c].h;
        std::memcpy(image->comps[c].data, components[c].samples.data(),
                    std::min(n, components[c].samples.size()) * sizeof(int32_t));
    }
    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0;
    settings.cp_disto_alloc = 1;
    settings.irreversible = 0;
    settings.tcp_mct = components.size() >= 3 && !subsampled ? 1 : 0;
    if (tileSize > 0) {
        settings.tile_size_on = OPJ_TRUE;
        settings.cp_tdx = settings.cp_tdy = tileSize;
    }
    // Every resolution level must keep at least one sample of the smallest component (in a tile).
    OPJ_UINT32 smallest = UINT32_MAX;
    for (const auto& p : parameters) smallest = std::min({smallest, p.w, p.h});
    if (tileSize > 0) smallest = std::min(smallest, OPJ_UINT32(tileSize / 2));
    settings.numresolution = 1;
    while (settings.numresolution < 6 && (OPJ_UINT32{1} << settings.numresolution) <= smallest)
        ++settings.numresolution;

    std::vector<uint8_t> result;
    opj_codec_t* codec = opj_create_compress(format == J2kFormat::Codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    opj_set_info_handler(codec, ignore, nullptr);
    opj_set_warning_handler(codec, ignore, nullptr);
    opj_set_error_handler(codec, ignore, nullptr);
    ::tools::assets::J2kOutput output;
    media::image::OpjStream stream = ::tools::assets::openJ2kOutput(output);
    const bool encoded = stream && opj_setup_encoder(codec, &settings, image) &&
                         opj_start_compress(codec, image, stream.get()) && opj_encode(codec, stream.get()) &&
                         opj_end_compress(codec, stream.get());
    stream.reset();  // flushes what the stream still buffers
    if (encoded) result = output.bytes;
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return result;
}

std::vector<uint8_t> sampleJ2k() {
    const int width = 11, height = 6;
    std::vector<J2kComponent> components(3);
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < height; ++y) {
            // Rows are the outer loop, to match the row-major layout. The sum wraps at 256 to stay
            // within 8 bits: x 10, y 5, c 2 gives 595, stored as 83.
            for (int x = 0; x < width; ++x) components[c].samples.push_back((x * 23 + y * 41 + c * 80) % 256);
        }
    }
    return encodeJ2k(width, height, components);
}

}  // namespace tests::image
