#include "media/raster/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace media::raster {
namespace {

// The source pixels a target pixel takes along one axis, and their weights: a stronger reduction
// than this many source pixels to one takes the nearest taps of its tent only.
constexpr int64_t kMostTaps = 130;

struct Taps {
    std::vector<int64_t> count;   // per target pixel: how many taps
    std::vector<int64_t> offset;  // per target pixel: where its taps start in `index` and `weight`
    std::vector<int64_t> index;   // the source index of every tap, the edges repeated
    std::vector<double> weight;   // every tap's weight; a target pixel's weights sum to 1
};

// The tent around the centre of every target pixel of `targetSize`, mapped onto `sourceSize`.
Taps tapsAlong(int64_t targetSize, int64_t sourceSize) {
    Taps taps;
    const double ratio = double(sourceSize) / double(targetSize);
    const double radius = std::max(1.0, ratio);
    for (int64_t t = 0; t < targetSize; ++t) {
        const double centre = (double(t) + 0.5) * ratio - 0.5;
        int64_t first = int64_t(std::floor(centre - radius)) + 1;
        int64_t last = int64_t(std::ceil(centre + radius)) - 1;
        if (last - first + 1 > kMostTaps) {
            first = int64_t(std::floor(centre)) - kMostTaps / 2 + 1;
            last = first + kMostTaps - 1;
        }
        taps.offset.push_back(int64_t(taps.index.size()));
        taps.count.push_back(last - first + 1);
        double sum = 0.0;
        for (int64_t s = first; s <= last; ++s) {
            const double weight = std::max(0.0, 1.0 - std::abs(double(s) - centre) / radius);
            taps.index.push_back(std::clamp<int64_t>(s, 0, sourceSize - 1));
            taps.weight.push_back(weight);
            sum += weight;
        }
        for (int64_t k = taps.offset.back(); k < int64_t(taps.weight.size()); ++k) taps.weight[size_t(k)] /= sum;
    }
    return taps;
}

}  // namespace

void resample(ConstCanvas source, Canvas target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
    const Taps across = tapsAlong(target.width, source.width);
    const Taps down = tapsAlong(target.height, source.height);
    // Each target row: the source rows it takes, mixed down into one row of channels, then each
    // target pixel mixed across from that row.
    std::vector<double> mixed(size_t(source.width) * 4);
    for (int64_t y = 0; y < target.height; ++y) {
        std::fill(mixed.begin(), mixed.end(), 0.0);
        for (int64_t k = down.offset[size_t(y)]; k < down.offset[size_t(y)] + down.count[size_t(y)]; ++k) {
            const Pixel* row = source.pixels + down.index[size_t(k)] * source.width;
            const double weight = down.weight[size_t(k)];
            for (int64_t x = 0; x < source.width; ++x)
                for (int c = 0; c < 4; ++c) mixed[size_t(x * 4 + c)] += weight * double((row[x] >> (8 * c)) & 0xFF);
        }
        Pixel* out = target.pixels + y * target.width;
        for (int64_t x = 0; x < target.width; ++x) {
            double channels[4] = {0, 0, 0, 0};
            for (int64_t k = across.offset[size_t(x)]; k < across.offset[size_t(x)] + across.count[size_t(x)]; ++k) {
                const double* from = &mixed[size_t(across.index[size_t(k)] * 4)];
                for (int c = 0; c < 4; ++c) channels[c] += across.weight[size_t(k)] * from[c];
            }
            // Every weight is at least 0, so each mean lies from 0 to 255 and rounds half up.
            Pixel pixel = 0;
            for (int c = 0; c < 4; ++c) pixel |= std::min(Pixel(channels[c] + 0.5), Pixel{255}) << (8 * c);
            out[x] = pixel;
        }
    }
}

}  // namespace media::raster
