// The LZMA method on liblzma's raw LZMA1 decoder, bounded in memory by the output it may produce.
#include "media/unpack/lzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace media::unpack {
namespace {

constexpr int64_t kPropertiesSize = 5;
// liblzma's own smallest dictionary.
constexpr int64_t kSmallestDictionary = 4096;
constexpr uint64_t kMemoryLimit = uint64_t{64} << 20;

// Releases the options lzma_properties_decode allocated with the default allocator.
struct OptionsDeleter {
    void operator()(lzma_options_lzma* options) const { std::free(options); }
};

}  // namespace

int64_t unpackLzma(const uint8_t* source, int64_t sourceSize, uint8_t* target, int64_t targetSize) {
    if (source == nullptr || target == nullptr || sourceSize < kPropertiesSize || targetSize <= 0) return 0;

    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, source, kPropertiesSize) != LZMA_OK) return 0;
    std::unique_ptr<lzma_options_lzma, OptionsDeleter> options(static_cast<lzma_options_lzma*>(filters[0].options));
    if (!options) return 0;
    // No match reaches further back than the output, so a dictionary as large as the whole output
    // decodes exactly as the declared one does; a hostile 4 GiB dictionary shrinks to that.
    const int64_t enough = std::max(targetSize, kSmallestDictionary);
    if (int64_t{options->dict_size} > enough) options->dict_size = static_cast<uint32_t>(enough);
    if (lzma_raw_decoder_memusage(filters) > kMemoryLimit) return 0;

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
        lzma_end(&stream);
        return 0;
    }
    stream.next_in = source + kPropertiesSize;
    stream.avail_in = static_cast<size_t>(sourceSize - kPropertiesSize);
    stream.next_out = target;
    stream.avail_out = static_cast<size_t>(targetSize);
    lzma_ret result;
    do {
        result = lzma_code(&stream, LZMA_FINISH);
    } while (result == LZMA_OK && stream.avail_out > 0);
    const bool complete = stream.avail_out == 0 && (result == LZMA_OK || result == LZMA_STREAM_END);
    lzma_end(&stream);
    return complete ? targetSize : 0;
}

}  // namespace media::unpack
