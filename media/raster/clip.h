// Clipping a run of pixels to a canvas side without signed overflow.
#pragma once

#include <algorithm>
#include <cstdint>

namespace media::raster::detail {

// A half-open range [begin, end) of pixel indices; empty when begin >= end.
struct Span {
    int64_t begin = 0;
    int64_t end = 0;
    bool empty() const { return begin >= end; }
};

// The part of the run [start, start + length) inside [0, limit). Empty when the length or the
// limit is not positive or the run misses; any int64 inputs are safe (the end saturates).
inline Span clipSpan(int64_t start, int64_t length, int64_t limit) {
    if (length <= 0 || limit <= 0 || start >= limit) return {};
    int64_t end = 0;
    // start + length can only overflow upwards here, since length is positive.
    if (__builtin_add_overflow(start, length, &end)) end = INT64_MAX;
    return {std::max<int64_t>(start, 0), std::min(end, limit)};
}

}  // namespace media::raster::detail
