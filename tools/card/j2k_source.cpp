#include "tools/card/j2k_source.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "media/image/openjpeg.h"
#include "media/translation/translation.h"
#include "tools/card/card_picture.h"

namespace tools::card {
namespace {

using media::translation::_;
using media::translation::format;

// A reason about the JPEG 2000 file, saying so.
std::string jpeg2000Fault(const std::string& fault) { return format(_("JPEG 2000: {1}"), {fault}); }

constexpr uint8_t kCodestreamStart[] = {0xFF, 0x4F, 0xFF, 0x51};
constexpr uint8_t kJp2Signature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr int kMostPrecision = 16;
// OpenJPEG sets up the coding state of every tile as it reads the main header: a few kilobytes
// each, for up to 65,535 tiles. A photo has one tile, or a few hundred at 100 megapixels.
constexpr uint64_t kMostTiles = 4096;

bool startsWith(const assets::Bytes& bytes, const uint8_t* start, size_t count) {
    return bytes.size() >= count && std::memcmp(bytes.data(), start, count) == 0;
}

uint64_t bigEndian(const assets::Bytes& bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + size_t(i)];
    return value;
}

// The reason a picture of `count` components is refused, or an empty string.
std::string componentCountFault(uint64_t count) {
    if (count >= 1 && count <= 4) return {};
    return format(_("{1} components; 1 to 4 (grey or RGB, with or without alpha) taken"), {std::to_string(count)});
}

// Where the codestream starts: at 0, or in a JP2 file the contents of its first top-level
// codestream box, found by the boxes' lengths. nullopt when there is none.
std::optional<size_t> codestreamStart(const assets::Bytes& bytes, J2kWrapping wrapping) {
    if (wrapping == J2kWrapping::Codestream) return 0;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        uint64_t length = bigEndian(bytes, at, 4);
        size_t header = 8;
        if (length == 1) {
            if (at + 16 > bytes.size()) return std::nullopt;
            length = bigEndian(bytes, at + 8, 8);
            header = 16;
        }
        if (std::memcmp(bytes.data() + at + 4, "jp2c", 4) == 0) return at + header;
        if (length == 0 || length < header || length > bytes.size() - at) return std::nullopt;
        at += size_t(length);
    }
    return std::nullopt;
}

// What the SIZ segment right after the codestream's start says is wrong with the picture before
// OpenJPEG reads it (too many pixels, tiles or components), or an empty string. A segment too
// short to read is left to OpenJPEG to refuse.
std::string statedSizeFault(const assets::Bytes& bytes, J2kWrapping wrapping) {
    const std::optional<size_t> start = codestreamStart(bytes, wrapping);
    // SOC, SIZ, its length, capabilities, then the grid, the image and tile origins, the tile size.
    constexpr size_t kSizFields = 4 + 2 + 2 + 8 * 4 + 2;
    if (!start || bytes.size() - *start < kSizFields || bigEndian(bytes, *start, 4) != 0xFF4FFF51) return {};
    const auto field = [&](size_t index) { return bigEndian(bytes, *start + 8 + 4 * index, 4); };
    const uint64_t gridWidth = field(0), gridHeight = field(1), left = field(2), top = field(3);
    const uint64_t tileWidth = field(4), tileHeight = field(5), tileLeft = field(6), tileTop = field(7);
    const uint64_t components = bigEndian(bytes, *start + 40, 2);
    if (gridWidth <= left || gridHeight <= top || tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top)
        return {};
    const uint64_t width = gridWidth - left, height = gridHeight - top;
    if (std::string fault = pixelLimitFault(width, height); !fault.empty()) return fault;
    const uint64_t tiles =
        ((gridWidth - tileLeft + tileWidth - 1) / tileWidth) * ((gridHeight - tileTop + tileHeight - 1) / tileHeight);
    if (tiles > kMostTiles)
        return jpeg2000Fault(
            format(_("{1} tiles, over the limit of {2}"), {std::to_string(tiles), std::to_string(kMostTiles)}));
    if (std::string fault = componentCountFault(components); !fault.empty()) return jpeg2000Fault(fault);
    return {};
}

// OpenJPEG's first error message, as the reason a picture was refused.
void keepFirstError(const char* message, void* user) {
    std::string& first = *static_cast<std::string*>(user);
    if (first.empty()) first = message;
    while (!first.empty() && (first.back() == '\n' || first.back() == '.')) first.pop_back();
}

// The lowest resolution level of `levels` at which a width × height picture still covers
// `wanted`: the reduction factor, each level halving both sides (rounding up).
OPJ_UINT32 reductionFor(int64_t width, int64_t height, Size wanted, OPJ_UINT32 levels) {
    OPJ_UINT32 factor = 0;
    while (factor + 1 < levels) {
        const int64_t side = int64_t{1} << (factor + 1);
        if ((width + side - 1) / side < wanted.width || (height + side - 1) / side < wanted.height) break;
        ++factor;
    }
    return factor;
}

// The resolution levels every component has, as the main header states them.
OPJ_UINT32 resolutionLevels(opj_codec_t* codec) {
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
    if (!info) return 1;
    OPJ_UINT32 levels = info->m_default_tile_info.tccp_info ? ~OPJ_UINT32{0} : 1;
    for (OPJ_UINT32 c = 0; info->m_default_tile_info.tccp_info && c < info->nbcomps; ++c)
        levels = std::min(levels, info->m_default_tile_info.tccp_info[c].numresolutions);
    opj_destroy_cstr_info(&info);
    return std::max<OPJ_UINT32>(levels, 1);
}

// A component's sample as 8 bits.
uint32_t eightBits(const opj_image_comp_t& component, OPJ_INT32 value) {
    int64_t v = int64_t(value) + (component.sgnd ? int64_t{1} << (component.prec - 1) : 0);
    const int64_t top = (int64_t{1} << component.prec) - 1;
    v = std::clamp<int64_t>(v, 0, top);
    return uint32_t((v * 255 + top / 2) / top);
}

std::string componentFault(const opj_image_t& header) {
    if (std::string fault = componentCountFault(header.numcomps); !fault.empty()) return fault;
    if (header.color_space == OPJ_CLRSPC_SYCC || header.color_space == OPJ_CLRSPC_EYCC ||
        header.color_space == OPJ_CLRSPC_CMYK)
        return _("its colour space is not sRGB or grey");
    for (OPJ_UINT32 c = 0; c < header.numcomps; ++c)
        if (header.comps[c].prec < 1 || header.comps[c].prec > kMostPrecision)
            return format(_("a component of {1} bits; 1 to 16 taken"), {std::to_string(header.comps[c].prec)});
    return {};
}

// The decoded components as opaque pixels at the first component's size, laid over black. The
// other components are sampled at the same place of their own grid (the nearest sample of a
// subsampled one); the alpha is the component marked as such, else the 2nd of 2 or the 4th of 4.
std::optional<SourcePicture> toPixels(const opj_image_t& image, std::string& why) {
    const opj_image_comp_t* components = image.comps;
    for (OPJ_UINT32 c = 0; c < image.numcomps; ++c) {
        if (!components[c].data || components[c].w == 0 || components[c].h == 0) {
            why = jpeg2000Fault(_("a component decoded to nothing"));
            return std::nullopt;
        }
    }
    int alpha = image.numcomps % 2 == 0 ? int(image.numcomps) - 1 : -1;
    for (OPJ_UINT32 c = 0; c < image.numcomps; ++c)
        if (components[c].alpha) alpha = int(c);
    int colour[3] = {0, 0, 0};
    for (int c = 0, found = 0; c < int(image.numcomps) && found < 3; ++c)
        if (c != alpha) colour[found++] = c;
    if (image.numcomps < 3) colour[1] = colour[2] = colour[0];

    SourcePicture picture;
    picture.width = components[0].w;
    picture.height = components[0].h;
    picture.pixels.resize(size_t(picture.width * picture.height));
    const auto sample = [&](int c, int64_t x, int64_t y) {
        const opj_image_comp_t& component = components[c];
        const int64_t cx = std::min<int64_t>(x * component.w / picture.width, component.w - 1);
        const int64_t cy = std::min<int64_t>(y * component.h / picture.height, component.h - 1);
        return eightBits(component, component.data[cy * component.w + cx]);
    };
    for (int64_t y = 0; y < picture.height; ++y) {
        for (int64_t x = 0; x < picture.width; ++x) {
            const uint32_t a = alpha >= 0 ? sample(alpha, x, y) : 255;
            media::raster::Pixel pixel = 0xFF000000u;
            for (int i = 0; i < 3; ++i) pixel |= ((sample(colour[i], x, y) * a + 127) / 255) << (8 * i);
            picture.pixels[size_t(y * picture.width + x)] = pixel;
        }
    }
    return picture;
}

}  // namespace

std::optional<J2kWrapping> j2kWrapping(const assets::Bytes& bytes) {
    if (startsWith(bytes, kCodestreamStart, sizeof kCodestreamStart)) return J2kWrapping::Codestream;
    if (startsWith(bytes, kJp2Signature, sizeof kJp2Signature)) return J2kWrapping::Jp2File;
    return std::nullopt;
}

std::optional<SourcePicture> decodeJpeg2000(const assets::Bytes& bytes, J2kWrapping wrapping, std::string& why) {
    if (std::string fault = statedSizeFault(bytes, wrapping); !fault.empty()) {
        why = fault;
        return std::nullopt;
    }
    std::string firstError;
    media::image::OpjCodec codec(
        opj_create_decompress(wrapping == J2kWrapping::Jp2File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    media::image::OpjMemory input{bytes.data(), bytes.size(), 0};
    media::image::OpjStream stream = media::image::openMemoryStream(input);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!codec || !stream || !opj_setup_decoder(codec.get(), &parameters) || !opj_codec_set_threads(codec.get(), 1)) {
        why = jpeg2000Fault(_("OpenJPEG cannot start a decoder"));
        return std::nullopt;
    }
    opj_set_error_handler(codec.get(), keepFirstError, &firstError);
    opj_set_warning_handler(
        codec.get(), [](const char*, void*) {}, nullptr);
    opj_set_info_handler(
        codec.get(), [](const char*, void*) {}, nullptr);
    const auto refused = [&](const std::string& what) {
        why = jpeg2000Fault(firstError.empty() ? what : firstError);
        return std::nullopt;
    };

    opj_image_t* read = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &read);
    media::image::OpjImage image(read);
    if (!headerRead || !image) return refused(_("the header cannot be read"));
    const int64_t width = int64_t(image->x1) - image->x0, height = int64_t(image->y1) - image->y0;
    if (width <= 0 || height <= 0) return refused(_("the header states an empty picture"));
    if (std::string fault = pixelLimitFault(uint64_t(width), uint64_t(height)); !fault.empty()) {
        why = fault;
        return std::nullopt;
    }
    if (const std::string fault = componentFault(*image); !fault.empty()) {
        why = jpeg2000Fault(fault);
        return std::nullopt;
    }
    const OPJ_UINT32 factor = reductionFor(width, height, fittedSize(width, height), resolutionLevels(codec.get()));
    if (!opj_set_decoded_resolution_factor(codec.get(), factor) ||
        !opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return refused(_("the picture cannot be decoded"));
    return toPixels(*image, why);
}

}  // namespace tools::card
