// The JPEG 2000 decoder: a bare codestream decoded from memory by OpenJPEG, its first three
// components turned into 8-bit RGB on the image grid.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "media/image/j2k_size.h"
#include "media/image/picture.h"
#include "media/image/refusal.h"

namespace media::image {
namespace {

// The bytes OpenJPEG reads through its stream callbacks.
struct MemorySource {
    const uint8_t* bytes;
    size_t count;
    size_t position;
};

OPJ_SIZE_T readSource(void* buffer, OPJ_SIZE_T wanted, void* user) {
    auto* source = static_cast<MemorySource*>(user);
    if (source->position >= source->count) return static_cast<OPJ_SIZE_T>(-1);
    const size_t n = std::min<size_t>(wanted, source->count - source->position);
    std::memcpy(buffer, source->bytes + source->position, n);
    source->position += n;
    return n;
}

OPJ_OFF_T skipSource(OPJ_OFF_T distance, void* user) {
    auto* source = static_cast<MemorySource*>(user);
    const OPJ_OFF_T left = static_cast<OPJ_OFF_T>(source->count - source->position);
    const OPJ_OFF_T back = -static_cast<OPJ_OFF_T>(source->position);
    if (distance > left || distance < back) return -1;
    source->position = static_cast<size_t>(static_cast<OPJ_OFF_T>(source->position) + distance);
    return distance;
}

OPJ_BOOL seekSource(OPJ_OFF_T offset, void* user) {
    auto* source = static_cast<MemorySource*>(user);
    if (offset < 0 || static_cast<uint64_t>(offset) > source->count) return OPJ_FALSE;
    source->position = static_cast<size_t>(offset);
    return OPJ_TRUE;
}

void ignoreMessage(const char*, void*) {}

// Keeps OpenJPEG's first error message, without its line end, for the refusal's reason.
void keepFirstError(const char* message, void* user) {
    auto* first = static_cast<std::string*>(user);
    if (!first->empty() || message == nullptr) return;
    *first = message;
    while (!first->empty() && (first->back() == '\n' || first->back() == '\r')) first->pop_back();
}

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// A decoder whose first error message goes to *firstError.
std::unique_ptr<opj_codec_t, CodecDeleter> makeDecoder(std::string* firstError) {
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(OPJ_CODEC_J2K));
    if (!codec) return nullptr;
    opj_set_info_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_error_handler(codec.get(), keepFirstError, firstError);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) return nullptr;
    return codec;
}

std::unique_ptr<opj_stream_t, StreamDeleter> makeStream(MemorySource* source) {
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_default_create(OPJ_TRUE));
    if (!stream) return nullptr;
    opj_stream_set_user_data(stream.get(), source, nullptr);
    // Without the length OpenJPEG aborts the process on an assertion, even on a valid codestream.
    opj_stream_set_user_data_length(stream.get(), source->count);
    opj_stream_set_read_function(stream.get(), readSource);
    opj_stream_set_skip_function(stream.get(), skipSource);
    opj_stream_set_seek_function(stream.get(), seekSource);
    return stream;
}

bool isUsableComponent(const opj_image_comp_t& component) {
    return component.data != nullptr && component.w > 0 && component.h > 0 && component.dx > 0 && component.dy > 0 &&
           component.prec >= 1 && component.prec <= 31;
}

// One sample brought to 0..255: signed samples shifted up by half their range, out-of-range
// samples clamped, wider precisions cut to their top 8 bits, narrower ones stretched to 0..255.
uint8_t toEightBits(int32_t sample, const opj_image_comp_t& component) {
    const int64_t top = (int64_t{1} << component.prec) - 1;
    int64_t value = sample;
    if (component.sgnd) value += int64_t{1} << (component.prec - 1);
    value = std::clamp<int64_t>(value, 0, top);
    if (component.prec >= 8) return static_cast<uint8_t>(value >> (component.prec - 8));
    return static_cast<uint8_t>((value * 255 + top / 2) / top);
}

// The component's sample index covering image grid position `grid` along one axis: the sample
// whose area holds it, clamped to the samples there are.
int64_t sampleIndex(int64_t grid, uint32_t step, uint32_t origin, uint32_t samples) {
    return std::clamp<int64_t>(grid / step - origin, 0, int64_t{samples} - 1);
}

std::optional<RgbImage> toRgb(const opj_image_t& decoded, int64_t width, int64_t height, std::string* why) {
    for (int c = 0; c < 3; ++c) {
        if (!isUsableComponent(decoded.comps[c])) {
            return refuse(why, "JPEG 2000: component " + std::to_string(c) + " decoded to no usable samples");
        }
    }
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width * height * 3));
    std::vector<int64_t> columns(static_cast<size_t>(width));
    for (int c = 0; c < 3; ++c) {
        const opj_image_comp_t& component = decoded.comps[c];
        for (int64_t x = 0; x < width; ++x) {
            columns[static_cast<size_t>(x)] = sampleIndex(decoded.x0 + x, component.dx, component.x0, component.w);
        }
        for (int64_t y = 0; y < height; ++y) {
            const int64_t sy = sampleIndex(decoded.y0 + y, component.dy, component.y0, component.h);
            const OPJ_INT32* row = component.data + sy * component.w;
            uint8_t* out = &image.rgb[static_cast<size_t>(y * width * 3 + c)];
            for (int64_t x = 0; x < width; ++x) out[x * 3] = toEightBits(row[columns[static_cast<size_t>(x)]], component);
        }
    }
    return image;
}

}  // namespace

bool looksLikeJ2k(const uint8_t* bytes, size_t count) {
    return bytes != nullptr && count >= 4 && bytes[0] == 0xFF && bytes[1] == 0x4F && bytes[2] == 0xFF &&
           bytes[3] == 0x51;
}

std::optional<RgbImage> decodeJ2k(const uint8_t* bytes, size_t count, std::string* why) {
    if (why) why->clear();
    if (!looksLikeJ2k(bytes, count)) return refuse(why, "JPEG 2000: the bytes do not start SOC, SIZ");
    if (!hasAcceptableSize(bytes, count, why)) return std::nullopt;
    std::string openJpegError;
    const auto failed = [&](const char* step) {
        return refuse(why, std::string("JPEG 2000: ") + step +
                               (openJpegError.empty() ? "" : " (OpenJPEG: " + openJpegError + ")"));
    };
    auto codec = makeDecoder(&openJpegError);
    MemorySource source{bytes, count, 0};
    auto stream = makeStream(&source);
    if (!codec || !stream) return failed("no memory for the decoder");

    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header);
    std::unique_ptr<opj_image_t, ImageDeleter> image(header);
    if (!headerRead || !image) return failed("the main header does not read");
    // The SIZ check above has seen these already; OpenJPEG's own reading has the last word.
    if (image->numcomps < 3 || image->numcomps > 4 || image->x1 <= image->x0 || image->y1 <= image->y0) {
        return failed("the main header declares no usable image");
    }
    const int64_t width = int64_t{image->x1} - image->x0;
    const int64_t height = int64_t{image->y1} - image->y0;
    if (std::string problem = sizeLimitProblem(width, height); !problem.empty()) {
        return refuse(why, "JPEG 2000: " + problem);
    }
    if (!opj_decode(codec.get(), stream.get(), image.get())) return failed("the codestream does not decode");
    if (!opj_end_decompress(codec.get(), stream.get())) return failed("the codestream does not end properly");
    return toRgb(*image, width, height, why);
}

}  // namespace media::image
