#include "media/raster/resample.h"

#include <algorithm>
#include <cmath>

namespace media::raster {
namespace {

// The source pixels a target pixel along one axis takes and their weights: at most this many, which
// covers a reduction to a sixty-fourth; a stronger one takes the nearest taps of its tent.
constexpr int kMostTaps = 130;

struct Taps {
    int64_t first = 0;  // the source index of weights[0], before clamping to the edges
    int count = 0;
    double weights[kMostTaps];
};

// The tent around the centre of target pixel `index` of `targetSize`, mapped onto `sourceSize`.
void tapsFor(int64_t index, int64_t targetSize, int64_t sourceSize, Taps& taps) {
    const double ratio = double(sourceSize) / double(targetSize);
    const double radius = std::max(1.0, ratio);
    const double centre = (double(index) + 0.5) * ratio - 0.5;
    int64_t first = int64_t(std::floor(centre - radius)) + 1;
    int64_t last = int64_t(std::ceil(centre + radius)) - 1;
    if (last - first + 1 > kMostTaps) {
        first = int64_t(std::floor(centre)) - kMostTaps / 2 + 1;
        last = first + kMostTaps - 1;
    }
    double sum = 0.0;
    taps.first = first;
    taps.count = int(last - first + 1);
    for (int k = 0; k < taps.count; ++k) {
        const double weight = std::max(0.0, 1.0 - std::abs(double(first + k) - centre) / radius);
        taps.weights[k] = weight;
        sum += weight;
    }
    for (int k = 0; k < taps.count; ++k) taps.weights[k] /= sum;
}

int64_t clampIndex(int64_t index, int64_t size) { return std::clamp<int64_t>(index, 0, size - 1); }

}  // namespace

void resample(ConstCanvas source, Canvas target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
    Taps across;
    Taps down;
    for (int64_t y = 0; y < target.height; ++y) {
        tapsFor(y, target.height, source.height, down);
        Pixel* row = target.pixels + y * target.width;
        for (int64_t x = 0; x < target.width; ++x) {
            tapsFor(x, target.width, source.width, across);
            double channels[4] = {0, 0, 0, 0};
            for (int j = 0; j < down.count; ++j) {
                const Pixel* sourceRow = source.pixels + clampIndex(down.first + j, source.height) * source.width;
                for (int i = 0; i < across.count; ++i) {
                    const double weight = down.weights[j] * across.weights[i];
                    const Pixel pixel = sourceRow[clampIndex(across.first + i, source.width)];
                    for (int c = 0; c < 4; ++c) channels[c] += weight * double((pixel >> (8 * c)) & 0xFF);
                }
            }
            Pixel out = 0;
            for (int c = 0; c < 4; ++c) out |= Pixel(std::clamp(std::lround(channels[c]), 0L, 255L)) << (8 * c);
            row[x] = out;
        }
    }
}

}  // namespace media::raster
