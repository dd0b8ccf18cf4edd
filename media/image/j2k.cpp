// The JPEG 2000 decoder: a bare codestream whose headers' decoding cost is within the budget,
// decoded from memory by OpenJPEG, whole or tile by tile, its first three components turned into
// 8-bit RGB on the image grid.
#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "media/image/j2k_cost.h"
#include "media/image/j2k_header.h"
#include "media/image/j2k_samples.h"
#include "media/image/openjpeg.h"
#include "media/image/picture.h"
#include "media/image/refusal.h"

namespace media::image {
namespace {

void ignoreMessage(const char*, void*) {}

// A refusal's reason once OpenJPEG is at work, written without allocating: the caller's string
// has this much room from the start, and the text is put together in a buffer of this size. An
// allocation failing inside OpenJPEG makes it report an error, and one failing in its callbacks
// or in the refusal would have nowhere to go but std::terminate.
constexpr size_t kReasonBytes = 256;

// OpenJPEG's first error message, without its line end, for the refusal's reason.
struct FirstError {
    char text[160] = {};
};

void keepFirstError(const char* message, void* user) {
    auto* first = static_cast<FirstError*>(user);
    if (first->text[0] != 0 || message == nullptr) return;
    std::snprintf(first->text, sizeof first->text, "%s", message);
    for (size_t n = std::strlen(first->text); n > 0 && (first->text[n - 1] == '\n' || first->text[n - 1] == '\r');)
        first->text[--n] = 0;
}

// Refuses with "JPEG 2000: <step>", and OpenJPEG's first error message when there is one, into
// the room *why was given (cut to that room when even it could not be had).
std::nullopt_t refuseWithoutAllocating(std::string* why, const char* step, const FirstError& error) {
    if (!why) return std::nullopt;
    char reason[kReasonBytes];
    if (error.text[0] != 0) std::snprintf(reason, sizeof reason, "JPEG 2000: %s (OpenJPEG: %s)", step, error.text);
    else std::snprintf(reason, sizeof reason, "JPEG 2000: %s", step);
    why->assign(reason, std::min(std::strlen(reason), why->capacity()));
    return std::nullopt;
}

// A decoder on `threads` threads whose first error message goes to *firstError.
OpjCodec makeDecoder(FirstError* firstError, unsigned threads) {
    OpjCodec codec(opj_create_decompress(OPJ_CODEC_J2K));
    if (!codec) return nullptr;
    opj_set_info_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_error_handler(codec.get(), keepFirstError, firstError);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) return nullptr;
    // Set even for one thread (0 workers: the caller's thread alone), or OPJ_NUM_THREADS in the
    // environment would choose. A library built without threads refuses and decodes on the
    // caller's thread.
    opj_codec_set_threads(codec.get(), threads > 1 ? int(threads) : 0);
    return codec;
}

// The grids of components 0 to 2 of the whole image, as the picture is painted from them; false
// for a component the picture cannot be painted from.
bool componentGrids(const opj_image_t& header, ComponentGrid (&grids)[3]) {
    for (int c = 0; c < 3; ++c) {
        const opj_image_comp_t& component = header.comps[c];
        if (component.dx == 0 || component.dy == 0 || component.prec < 1 || component.prec > 31) return false;
        grids[c] = componentGrid(header, c);
    }
    return true;
}

// Decodes tile after tile into the picture, so that OpenJPEG holds one tile's samples at a time
// rather than the whole image's. Tiles the codestream leaves out stay black, as they do when
// OpenJPEG decodes the whole image.
bool decodeTileByTile(opj_codec_t* codec, opj_stream_t* stream, const opj_image_t& header,
                      const ComponentGrid (&grids)[3], RgbImage& picture) {
    std::vector<uint8_t> samples;
    while (true) {
        OPJ_UINT32 tile = 0, size = 0, components = 0;
        OPJ_INT32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        OPJ_BOOL more = OPJ_FALSE;
        if (!opj_read_tile_header(codec, stream, &tile, &size, &x0, &y0, &x1, &y1, &components, &more)) return false;
        if (!more) return true;
        samples.resize(size);
        if (!opj_decode_tile_data(codec, tile, samples.data(), size, stream)) return false;
        // The tile's components follow each other, each its samples row after row.
        size_t offset = 0;
        for (OPJ_UINT32 c = 0; c < components && c < header.numcomps; ++c) {
            const opj_image_comp_t& component = header.comps[c];
            const int64_t left = ceilDiv(x0, component.dx), top = ceilDiv(y0, component.dy);
            const int64_t width = ceilDiv(x1, component.dx) - left, height = ceilDiv(y1, component.dy) - top;
            const uint32_t bytes = tileSampleBytes(component.prec);
            const size_t length = static_cast<size_t>(std::max<int64_t>(width * height, 0)) * bytes;
            if (offset + length > samples.size()) return false;
            if (c < 3)
                paintSamples(picture, int(c), grids[c], samples.data() + offset, bytes, left, top, width, height);
            offset += length;
        }
    }
}

// Whether OpenJPEG's own reading of the main header agrees with the one the cost was estimated
// from: the tile grid, the layers, and every component's resolutions, code-block size and
// precinct sizes.
bool openJpegReadsTheSame(opj_codec_t* codec, const J2kHeader& declared) {
    OpjCodestreamInfo info(opj_get_cstr_info(codec));
    if (!info || info->tx0 != declared.tileLeft || info->ty0 != declared.tileTop || info->tdx != declared.tileWidth ||
        info->tdy != declared.tileHeight || info->tw != declared.tilesAcross || info->th != declared.tilesDown ||
        info->nbcomps != declared.components.size()) {
        return false;
    }
    const opj_tile_info_v2_t& tile = info->m_default_tile_info;
    if (tile.numlayers != declared.mainCoding.layers || tile.tccp_info == nullptr) return false;
    for (size_t c = 0; c < declared.components.size(); ++c) {
        const opj_tccp_info_t& theirs = tile.tccp_info[c];
        const J2kCodingStyle& ours = declared.mainCoding.components[c];
        if (theirs.numresolutions != ours.levels + 1 || theirs.cblkw != ours.codeBlockWidthLog2 ||
            theirs.cblkh != ours.codeBlockHeightLog2) {
            return false;
        }
        // OpenJPEG 2.5 copies only the first `numresolutions` bytes of its precinct sizes (32-bit
        // numbers, one for each resolution) into this structure: those bytes are compared.
        OPJ_UINT32 widths[OPJ_J2K_MAXRLVLS] = {}, heights[OPJ_J2K_MAXRLVLS] = {};
        for (uint32_t r = 0; r <= ours.levels; ++r) {
            widths[r] = ours.precinctWidthLog2[r];
            heights[r] = ours.precinctHeightLog2[r];
        }
        if (std::memcmp(theirs.prcw, widths, theirs.numresolutions) != 0 ||
            std::memcmp(theirs.prch, heights, theirs.numresolutions) != 0) {
            return false;
        }
    }
    return true;
}

// An OpenJPEG decoder on a codestream in memory, its main header read.
struct OpenDecoder {
    OpjMemory source;
    FirstError error;
    OpjCodec codec;
    OpjStream stream;
    OpjImage image;
    const char* failure = nullptr;  // the step that failed, when one did
};

// A decoder on `threads` threads that has read the main header; its failure says which step
// did not work.
std::unique_ptr<OpenDecoder> openDecoder(const uint8_t* bytes, size_t count, unsigned threads) {
    auto decoder = std::make_unique<OpenDecoder>();
    decoder->source = {bytes, count, 0};
    decoder->codec = makeDecoder(&decoder->error, threads);
    decoder->stream = openMemoryStream(decoder->source);
    if (!decoder->codec || !decoder->stream) {
        decoder->failure = "no memory for the decoder";
        return decoder;
    }
    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(decoder->stream.get(), decoder->codec.get(), &header);
    decoder->image.reset(header);
    if (!headerRead || !decoder->image) decoder->failure = "the main header does not read";
    return decoder;
}

// Decodes the tile rows [firstRow, endRow) into the picture, on a decoder of its own; its
// failure says which step did not work.
void decodeBand(OpenDecoder& decoder, const J2kHeader& declared, uint64_t firstRow, uint64_t endRow,
                RgbImage& picture) {
    if (decoder.failure) return;
    opj_codec_t* codec = decoder.codec.get();
    opj_stream_t* stream = decoder.stream.get();
    opj_image_t& image = *decoder.image;
    ComponentGrid grids[3];  // before a decoding area changes the image's components
    if (!componentGrids(image, grids)) {
        decoder.failure = "a component has no usable samples";
        return;
    }
    if (firstRow > 0 || endRow < declared.tilesDown) {
        const uint64_t top = std::max(declared.imageTop, declared.tileTop + firstRow * declared.tileHeight);
        const uint64_t bottom = std::min(declared.gridHeight, declared.tileTop + endRow * declared.tileHeight);
        if (!opj_set_decode_area(codec, &image, OPJ_INT32(image.x0), OPJ_INT32(top), OPJ_INT32(image.x1),
                                 OPJ_INT32(bottom))) {
            decoder.failure = "the decoding area is not taken";
            return;
        }
    }
    try {
        if (!decodeTileByTile(codec, stream, image, grids, picture)) decoder.failure = "a tile does not decode";
        else if (!opj_end_decompress(codec, stream)) decoder.failure = "the codestream does not end properly";
    } catch (const std::bad_alloc&) {
        decoder.failure = "no memory for the decode";  // on a thread of its own, it would end the process
    }
}

// Shares the picture's tile rows out among `decoders` decoders, `first` (whose header was read
// and checked) on the calling thread and the others on threads of their own, each on
// `openJpegThreads` of OpenJPEG's. False, refused for the first failure in band order, when a
// band does not decode.
bool decodeInBands(OpenDecoder& first, const uint8_t* bytes, size_t count, const J2kHeader& declared, unsigned decoders,
                   unsigned openJpegThreads, RgbImage& picture, std::string* why) {
    std::vector<std::unique_ptr<OpenDecoder>> others;
    std::vector<std::thread> threads;
    others.reserve(decoders - 1);  // before a thread starts: no allocation below leaves one unjoined
    threads.reserve(decoders - 1);
    const auto rowOf = [&](unsigned band) { return declared.tilesDown * band / decoders; };
    bool allOpened = true;
    for (unsigned band = 1; band < decoders; ++band) {
        try {
            others.push_back(openDecoder(bytes, count, openJpegThreads));
        } catch (const std::bad_alloc&) {
            allOpened = false;
            break;
        }
        OpenDecoder& decoder = *others.back();
        try {
            threads.emplace_back([&, band] { decodeBand(decoder, declared, rowOf(band), rowOf(band + 1), picture); });
        } catch (const std::exception&) {  // no thread to be had: std::system_error or std::bad_alloc
            decodeBand(decoder, declared, rowOf(band), rowOf(band + 1), picture);
        }
    }
    if (allOpened) decodeBand(first, declared, 0, rowOf(1), picture);
    for (std::thread& thread : threads) thread.join();
    if (!allOpened) return refuseWithoutAllocating(why, "no memory for the decode", FirstError{}), false;
    if (first.failure) return refuseWithoutAllocating(why, first.failure, first.error), false;
    for (const auto& decoder : others) {
        if (decoder->failure) return refuseWithoutAllocating(why, decoder->failure, decoder->error), false;
    }
    return true;
}

// decodeJ2kOnThreads, with the room for the reason made.
std::optional<RgbImage> decodeWithinBudget(const uint8_t* bytes, size_t count, unsigned threads, std::string* why) {
    if (!looksLikeJ2k(bytes, count)) return refuse(why, "JPEG 2000: the bytes do not start SOC, SIZ");
    auto declared = readJ2kHeader(bytes, count, why);
    if (!declared) return std::nullopt;
    if (const uint64_t cost = j2kDecodingCost(*declared); cost > kJ2kCostBudget) {
        return refuse(why, "JPEG 2000: decoding cost " + std::to_string(cost) + " above the budget " +
                               std::to_string(kJ2kCostBudget));
    }
    const bool chosen = threads == 0;
    if (chosen) threads = std::max(std::thread::hardware_concurrency(), 1u);
    const bool whole = j2kDecoding(*declared) == J2kDecoding::Whole;
    const unsigned decoders = j2kTileDecoders(*declared, threads);
    const unsigned share = std::max(threads / decoders, 1u);
    const unsigned openJpegThreads = chosen ? j2kDecodingThreads(*declared, share) : share;
    std::unique_ptr<OpenDecoder> decoder = openDecoder(bytes, count, openJpegThreads);
    const auto failed = [&](const OpenDecoder& which, const char* step) {
        return refuseWithoutAllocating(why, step, which.error);
    };
    if (decoder->failure) return failed(*decoder, decoder->failure);
    const opj_image_t& image = *decoder->image;
    // The header was read above already; OpenJPEG's own reading has the last word.
    if (image.numcomps != declared->components.size() || int64_t{image.x1} - image.x0 != int64_t(declared->width()) ||
        int64_t{image.y1} - image.y0 != int64_t(declared->height())) {
        return failed(*decoder, "OpenJPEG reads the main header otherwise");
    }
    if (!openJpegReadsTheSame(decoder->codec.get(), *declared)) {
        return failed(*decoder,
                      "OpenJPEG reads the tile grid, layers, resolutions, code-blocks or precincts otherwise");
    }
    opj_codec_t* codec = decoder->codec.get();
    opj_stream_t* stream = decoder->stream.get();
    if (whole) {
        if (!opj_decode(codec, stream, decoder->image.get())) return failed(*decoder, "the codestream does not decode");
        if (!opj_end_decompress(codec, stream)) return failed(*decoder, "the codestream does not end properly");
        auto picture = rgbOverFirstComponent(*decoder->image);
        if (!picture) return failed(*decoder, "components 0 to 2 decoded to no usable samples");
        return picture;
    }
    RgbImage picture;
    picture.width = int64_t(declared->width());
    picture.height = int64_t(declared->height());
    picture.rgb.assign(static_cast<size_t>(picture.width * picture.height * 3), 0);
    if (!decodeInBands(*decoder, bytes, count, *declared, decoders, openJpegThreads, picture, why)) return std::nullopt;
    return picture;
}

}  // namespace

bool looksLikeJ2k(const uint8_t* bytes, size_t count) {
    return bytes != nullptr && count >= 4 && bytes[0] == 0xFF && bytes[1] == 0x4F && bytes[2] == 0xFF &&
           bytes[3] == 0x51;
}

std::optional<RgbImage> decodeJ2k(const uint8_t* bytes, size_t count, std::string* why) {
    return decodeJ2kOnThreads(bytes, count, 0, why);
}

std::optional<RgbImage> decodeJ2kOnThreads(const uint8_t* bytes, size_t count, unsigned threads, std::string* why) {
    if (why) why->clear();
    try {
        if (why) why->reserve(kReasonBytes);
        return decodeWithinBudget(bytes, count, threads, why);
    } catch (const std::bad_alloc&) {
        return refuseWithoutAllocating(why, "no memory for the decode", FirstError{});
    }
}

}  // namespace media::image
