/*
 * Makes packed input for the LZMA tests. packLzma encodes the 5 property bytes and the raw stream
 * in separate liblzma calls and joins them, and sampleData supplies bytes that are the same on
 * each call.
 */
#include "tests/unpack/lzma_packer.h"

#include <lzma.h>

namespace tests::unpack {

std::vector<uint8_t> packLzma(const std::vector<uint8_t>& data, EndMarker marker, uint32_t dictionarySize) {
    lzma_options_lzma options;
    // This call returns true on failure, unlike the ones below that return LZMA_OK on success.
    if (lzma_lzma_preset(&options, 6)) return {};
    options.dict_size = dictionarySize;
    lzma_filter properties[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<uint8_t> packed(5);
    if (lzma_properties_encode(&properties[0], packed.data()) != LZMA_OK) return {};
    // LZMA1 always ends with a marker; LZMA1EXT without LZMA_LZMA1EXT_ALLOW_EOPM leaves it out.
    options.ext_flags = 0;
    lzma_filter filters[2] = {{marker == EndMarker::Written ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &options},
                              {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) return {};
    std::vector<uint8_t> body(data.size() + data.size() / 2 + 1024);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = body.data();
    stream.avail_out = body.size();
    lzma_ret result;
    do {
        // All input is there from the start, so the first call can already ask to finish. Should
        // body run full, the result is an error and not LZMA_OK, which ends the loop.
        result = lzma_code(&stream, LZMA_FINISH);
    } while (result == LZMA_OK);
    body.resize(body.size() - stream.avail_out);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END) return {};
    packed.insert(packed.end(), body.begin(), body.end());
    return packed;
}

std::vector<uint8_t> sampleData() {
    std::vector<uint8_t> data;
    uint32_t noise = 12345;
    for (int pattern = 0; data.size() < 8514; ++pattern) {
        for (int row = 0; row < 64 && data.size() < 8514; ++row) {
            noise = noise * 1103515245 + 12345;
            const uint8_t note = static_cast<uint8_t>((pattern * 7 + row % 8 * 3) % 48);
            const uint8_t effect = (noise >> 24) % 5 == 0 ? static_cast<uint8_t>(noise >> 16) : 0;
            data.insert(data.end(), {note, static_cast<uint8_t>(row % 4 + 1), 0x0C, effect});
        }
    }
    // Rows are 4 bytes, so the loops stop at 8,516 and the last two bytes are cut off.
    data.resize(8514);
    return data;
}

}  // namespace tests::unpack
