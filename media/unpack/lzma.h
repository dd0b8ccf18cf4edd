// The LZMA unpacking method: 5 bytes of coder properties, then the raw LZMA1 stream.
#pragma once

#include <cstdint>

namespace media::unpack {

// Unpacks `sourceSize` bytes at `source` into `target`, stopping once `targetSize` bytes came out.
// Returns targetSize when exactly that many bytes came out, 0 otherwise (bad properties, damaged
// or truncated stream, an end marker before targetSize, a sourceSize under 5, a null pointer, a
// negative size, a dictionary beyond the memory limit). Reads nothing past source + sourceSize
// and writes nothing past target + targetSize; bytes already produced stay in target. A
// targetSize of 0 gives 0 and reads and writes nothing. The dictionary is capped at the larger of
// targetSize and 4 KiB (identical output, bounded memory); the decoder may use at most 64 MiB.
int64_t unpackLzma(const uint8_t* source, int64_t sourceSize, uint8_t* target, int64_t targetSize);

}  // namespace media::unpack
