// Packs bytes the way the LZMA method reads them (5 property bytes, then the raw LZMA1 stream),
// for tests and fuzzing seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace tests::unpack {

enum class EndMarker { Written, Omitted };

// The packed form of `data`, or empty when liblzma refuses the settings.
std::vector<uint8_t> packLzma(const std::vector<uint8_t>& data, EndMarker marker, uint32_t dictionarySize = 1 << 16);

// About 8.5 KB of repetitive, module-like bytes that pack well.
std::vector<uint8_t> sampleData();

}  // namespace tests::unpack
