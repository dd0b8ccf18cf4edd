// The levels of H.264 and VP9: what a player that declares a level promises to decode, and so
// what a file that claims the level may ask of it. The recorder picks the lowest level that
// holds the picture size, the picture rate and the bit rate a quality wants, and sets the
// encoder's rate limits from it.
#pragma once

#include <cstdint>
#include <optional>

#include "tools/sim/video/video_format.h"

namespace sim::video {

struct CodecLevel {
    int number;          // as the codec writes it: H.264's level_idc (42 for 4.2), VP9's ten times it (41)
    int64_t maxBitRate;  // bits a second, for any profile (H.264's Baseline and Main figure)
    int64_t bufferBits;  // the coded picture buffer: what may arrive above that rate at once
};

// What a video asks of its level.
struct LevelNeed {
    int64_t width = 0;
    int64_t height = 0;
    double picturesPerSecond = 0;
    int64_t peakBitRate = 0;  // 0: none beyond the size's
};

// The lowest level of `codec` that holds `need`; nullopt when even the highest cannot hold the
// picture size or rate. A need for more bits than the highest level takes gets the highest.
std::optional<CodecLevel> levelFor(VideoCodec codec, const LevelNeed& need);

// The level of `codec` numbered `number` as levelFor gives it; nullopt for a number it has none of.
std::optional<CodecLevel> levelNumbered(VideoCodec codec, int number);

}  // namespace sim::video
