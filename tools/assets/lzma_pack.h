// LZMA packing of the module: 5 coder property bytes, then the raw LZMA1 stream without an end
// marker (the reader states the unpacked size).
#pragma once

#include <optional>

#include "tools/assets/file_bytes.h"

namespace tools::assets {

// Packs `data` with the strongest preset, trying every literal-context / literal-position /
// position-bits setting with lc + lp <= 4 and keeping the smallest result (the first of equal
// sizes, so the output is deterministic). nullopt when the encoder fails or `data` is empty.
std::optional<Bytes> packLzma(const Bytes& data);

// Unpacks a block in that layout to exactly `size` bytes with the raw LZMA1 decoder; nullopt when
// the properties are refused, the stream is damaged or it ends before `size` bytes.
std::optional<Bytes> unpackLzma(const Bytes& packed, size_t size);

}  // namespace tools::assets
