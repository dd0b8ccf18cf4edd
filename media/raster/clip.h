// Clipping a run of pixels to a canvas side without signed overflow.
#pragma once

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
Span clipSpan(int64_t start, int64_t length, int64_t limit);

}  // namespace media::raster::detail
