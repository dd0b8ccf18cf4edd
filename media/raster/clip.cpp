#include "media/raster/clip.h"

#include <algorithm>

namespace media::raster::detail {

Span clipSpan(int64_t start, int64_t length, int64_t limit) {
    if (length <= 0 || limit <= 0 || start >= limit) return {};
    int64_t end = 0;
    // start + length can only overflow upwards here, since length is positive.
    if (__builtin_add_overflow(start, length, &end)) end = INT64_MAX;
    return {std::max<int64_t>(start, 0), std::min(end, limit)};
}

}  // namespace media::raster::detail
