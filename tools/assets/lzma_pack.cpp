#include "tools/assets/lzma_pack.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>

namespace tools::assets {
namespace {

// One byte combines lc, lp and pb, and four hold the dictionary size.
constexpr size_t kPropertyBytes = 5;

// The runtime's reader allocates a dictionary of the unpacked size at most, and at least this.
constexpr uint32_t kSmallestDictionary = 4096;

// One packing of `data` with `preset` and a dictionary of `dictionary` bytes; lc, lp and pb as
// given, or the preset's own where they are nullopt.
std::optional<Bytes> packWith(const Bytes& data, uint32_t preset, uint32_t dictionary, std::optional<uint32_t> lc,
                              std::optional<uint32_t> lp, std::optional<uint32_t> pb) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset)) return std::nullopt;
    options.lc = lc.value_or(options.lc);
    options.lp = lp.value_or(options.lp);
    options.pb = pb.value_or(options.pb);
    options.dict_size = dictionary;
    // LZMA1EXT with the size stated writes no end marker.
    options.ext_flags = 0;
    options.ext_size_low = uint32_t(data.size());
    options.ext_size_high = 0;
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    Bytes packed(kPropertyBytes);
    lzma_filter plain = {LZMA_FILTER_LZMA1, &options};
    if (lzma_properties_encode(&plain, packed.data()) != LZMA_OK) return std::nullopt;

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) return std::nullopt;
    Bytes out(data.size() * 2 + 1024);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) ret = lzma_code(&stream, LZMA_FINISH);
    const size_t written = out.size() - stream.avail_out;
    lzma_end(&stream);
    if (ret != LZMA_STREAM_END) return std::nullopt;
    packed.insert(packed.end(), out.begin(), out.begin() + std::ptrdiff_t(written));
    return packed;
}

}  // namespace

std::optional<Bytes> packLzma(const Bytes& data) {
    if (data.empty()) return std::nullopt;
    std::optional<Bytes> best;
    for (uint32_t pb = 0; pb <= 4; ++pb) {
        for (uint32_t lc = 0; lc <= 4; ++lc) {
            for (uint32_t lp = 0; lc + lp <= 4; ++lp) {
                // A dictionary larger than any module we make; the reader allocates this much.
                std::optional<Bytes> packed = packWith(data, 9 | LZMA_PRESET_EXTREME, 1u << 16, lc, lp, pb);
                if (packed && (!best || packed->size() < best->size())) best = std::move(packed);
            }
        }
    }
    return best;
}

std::optional<Bytes> packLzmaOnce(const Bytes& data) {
    if (data.empty() || data.size() > UINT32_MAX) return std::nullopt;
    const uint32_t dictionary = std::max(kSmallestDictionary, uint32_t(data.size()));
    return packWith(data, 6, dictionary, std::nullopt, std::nullopt, std::nullopt);
}

std::optional<Bytes> unpackLzma(const Bytes& packed, size_t size) {
    if (packed.size() < kPropertyBytes || size == 0) return std::nullopt;
    lzma_filter filter = {LZMA_FILTER_LZMA1, nullptr};
    if (lzma_properties_decode(&filter, nullptr, packed.data(), kPropertyBytes) != LZMA_OK) {
        return std::nullopt;
    }
    lzma_filter filters[] = {filter, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&stream, filters);
    // Decoding the properties allocated these options, and the decoder needs them only while it is
    // set up. Freeing them before the check covers a failed setup too.
    free(filter.options);
    if (init != LZMA_OK) return std::nullopt;
    Bytes out(size);
    stream.next_in = packed.data() + kPropertyBytes;
    stream.avail_in = packed.size() - kPropertyBytes;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK && stream.avail_out > 0) ret = lzma_code(&stream, LZMA_FINISH);
    // Without an end marker the decoder can still report LZMA_OK when finished, so a full output
    // buffer is what counts. Input that ends early leaves space in it and gives nullopt.
    const bool complete = stream.avail_out == 0 && (ret == LZMA_OK || ret == LZMA_STREAM_END);
    lzma_end(&stream);
    if (!complete) return std::nullopt;
    return out;
}

}  // namespace tools::assets
