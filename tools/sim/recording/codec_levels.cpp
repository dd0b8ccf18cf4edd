#include "tools/sim/recording/codec_levels.h"

#include <cmath>

namespace tools::sim::recording {
namespace {

// H.264's table A-1, without level 1b: macroblocks.
constexpr LevelLimits kH264Rows[] = {
    {10, 1485, 99, 64, 175},
    {11, 3000, 396, 192, 500},
    {12, 6000, 396, 384, 1000},
    {13, 11880, 396, 768, 2000},
    {20, 11880, 396, 2000, 2000},
    {21, 19800, 792, 4000, 4000},
    {22, 20250, 1620, 4000, 4000},
    {30, 40500, 1620, 10000, 10000},
    {31, 108000, 3600, 14000, 14000},
    {32, 216000, 5120, 20000, 20000},
    {40, 245760, 8192, 20000, 25000},
    {41, 245760, 8192, 50000, 62500},
    {42, 522240, 8704, 50000, 62500},
    {50, 589824, 22080, 135000, 135000},
    {51, 983040, 36864, 240000, 240000},
    {52, 2073600, 36864, 240000, 240000},
    {60, 4177920, 139264, 240000, 240000},
    {61, 8355840, 139264, 480000, 480000},
    {62, 16711680, 139264, 800000, 800000},
};

// VP9's level table: luma samples.
constexpr LevelLimits kVp9Rows[] = {
    {10, 829440, 36864, 200, 400},
    {11, 2764800, 73728, 800, 1000},
    {20, 4608000, 122880, 1800, 1500},
    {21, 9216000, 245760, 3600, 2800},
    {30, 20736000, 552960, 7200, 6000},
    {31, 36864000, 983040, 12000, 10000},
    {40, 83558400, 2228224, 18000, 16000},
    {41, 160432128, 2228224, 30000, 18000},
    {50, 311951360, 8912896, 60000, 36000},
    {51, 588251136, 8912896, 120000, 46000},
    {52, 1176502272, 8912896, 180000, 90000},
    {60, 1176502272, 35651584, 180000, 90000},
    {61, 2353004544, 35651584, 240000, 180000},
    {62, 4706009088, 35651584, 480000, 360000},
};

CodecLevel levelOf(const LevelLimits& row) { return {row.number, row.maxBitRate * 1000, row.bufferBits * 1000}; }

}  // namespace

const LevelTable kH264Levels{16, kH264Rows};
const LevelTable kVp9Levels{1, kVp9Rows};

std::optional<CodecLevel> levelFor(const VideoCodec& codec, const LevelNeed& need) {
    const LevelTable& table = *codec.levels;
    const int64_t across = (need.width + table.unitSide - 1) / table.unitSide;
    const int64_t down = (need.height + table.unitSide - 1) / table.unitSide;
    const double rate = double(across * down) * need.picturesPerSecond;
    const LevelLimits* fits = nullptr;
    for (const LevelLimits& row : table.rows) {
        const double side = std::sqrt(8.0 * double(row.maxPicture));
        if (across * down > row.maxPicture || double(across) > side || double(down) > side || rate > row.maxSampleRate)
            continue;
        fits = &row;
        if (row.maxBitRate * 1000 >= need.peakBitRate) return levelOf(row);
    }
    if (!fits) return std::nullopt;
    return levelOf(table.rows.back());
}

std::optional<CodecLevel> levelNumbered(const VideoCodec& codec, int number) {
    for (const LevelLimits& row : codec.levels->rows)
        if (row.number == number) return levelOf(row);
    return std::nullopt;
}

}  // namespace tools::sim::recording
