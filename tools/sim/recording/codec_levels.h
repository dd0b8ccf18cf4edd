// The levels of H.264 and VP9: what a player that declares a level promises to decode, and so
// what a file that claims the level may ask of it. The recorder picks the lowest level that
// holds the picture size, the picture rate and the bit rate a quality wants, and sets the
// encoder's rate limits from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "tools/sim/recording/video_format.h"

namespace tools::sim::recording {

struct CodecLevel {
    int number;          // as the codec writes it: H.264's level_idc (42 for 4.2), VP9's ten times it (41)
    int64_t maxBitRate;  // bits a second, for any profile (H.264's Baseline and Main figure)
    int64_t bufferBits;  // the coded picture buffer: what may arrive above that rate at once
};

// One row of a codec's level table, its limits in the codec's own units.
struct LevelLimits {
    int number;
    double maxSampleRate;  // units a second
    int64_t maxPicture;    // units
    int64_t maxBitRate;    // kbit/s
    int64_t bufferBits;    // kbit
};

// A codec's levels, lowest first, and the unit they count: squares of `unitSide` pixels (H.264's
// macroblocks, 16) or luma samples (VP9, 1). Each side of a picture is bounded too, to the square
// root of eight times the largest picture, in those units.
struct LevelTable {
    int64_t unitSide;
    std::span<const LevelLimits> rows;
};

extern const LevelTable kH264Levels;
extern const LevelTable kVp9Levels;

// What a video asks of its level.
struct LevelNeed {
    int64_t width = 0;
    int64_t height = 0;
    double picturesPerSecond = 0;
    int64_t peakBitRate = 0;  // 0: none beyond the size's
};

// The lowest level of `codec` that holds `need`; nullopt when even the highest cannot hold the
// picture size or rate. A need for more bits than the highest level takes gets the highest.
std::optional<CodecLevel> levelFor(const VideoCodec& codec, const LevelNeed& need);

// The level of `codec` numbered `number` as levelFor gives it; nullopt for a number it has none of.
std::optional<CodecLevel> levelNumbered(const VideoCodec& codec, int number);

}  // namespace tools::sim::recording
