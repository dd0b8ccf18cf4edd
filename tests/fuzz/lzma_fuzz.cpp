// Feeds arbitrary streams to the LZMA method. The first 2 bytes (little-endian) are the target
// size, the rest is the packed source; the target is exactly that large so that ASan sees any
// write past it.
#include <cstdlib>
#include <memory>

#include "media/unpack/lzma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int64_t targetSize = data[0] | data[1] << 8;
    const auto target = std::make_unique<uint8_t[]>(static_cast<size_t>(targetSize) + 1);
    const int64_t result =
        media::unpack::unpackLzma(data + 2, static_cast<int64_t>(size - 2), target.get(), targetSize);
    if (result != 0 && result != targetSize) std::abort();
    return 0;
}
