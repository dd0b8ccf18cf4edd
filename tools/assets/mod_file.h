// A four-channel tracker module ("M.K." layout: 31 samples, 64-row patterns) and its file bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/file_bytes.h"

namespace tools::assets {

inline constexpr int kModChannels = 4;
inline constexpr int kModRows = 64;
inline constexpr int kModNotes = 36;  // three octaves, C-1 to B-3

// An 8-bit signed sample. Lengths and loop points are in bytes and must be even; a loop length
// of 0 means the sample plays once.
struct ModSample {
    std::string name;
    std::vector<int8_t> data;
    int volume = 64;  // 0..64
    size_t loopStart = 0;
    size_t loopLength = 0;
};

// One cell of a pattern. `note` is 0..35 (C-1..B-3) or -1 for none; `sample` is 1..31 or 0 for none.
struct ModCell {
    int note = -1;
    int sample = 0;
    int effect = 0;
    int param = 0;
};

using ModPattern = std::array<std::array<ModCell, kModChannels>, kModRows>;

struct Module {
    std::string title;
    std::vector<ModSample> samples;  // at most 31
    std::vector<ModPattern> patterns;
    std::vector<int> order;  // pattern numbers, at most 128
};

// Effect numbers used by the arrangement.
inline constexpr int kEffectPanning = 0x8;
inline constexpr int kEffectPositionJump = 0xB;
inline constexpr int kEffectSetVolume = 0xC;
inline constexpr int kEffectPatternBreak = 0xD;
inline constexpr int kEffectSpeed = 0xF;

// The module's file bytes; empty when a field is out of range (more than 31 samples, an odd or
// oversized sample length or loop, an order entry naming no pattern, a note or sample number out
// of range).
Bytes writeModFile(const Module& module);

}  // namespace tools::assets
