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

// Packs `data` once, with the default preset's settings and a dictionary of the data's size (so
// the reader's dictionary is no larger than what it unpacks): the quick packing for data that
// is not packed ahead of time, such as a card's module. Larger than packLzma's result by a few
// percent, in a fraction of its time. nullopt when the encoder fails, `data` is empty or over
// 4 GiB.
std::optional<Bytes> packLzmaOnce(const Bytes& data);

// Unpacks a block in that layout to exactly `size` bytes with the raw LZMA1 decoder; nullopt when
// the properties are refused, the stream is damaged or it ends before `size` bytes.
std::optional<Bytes> unpackLzma(const Bytes& packed, size_t size);

}  // namespace tools::assets
