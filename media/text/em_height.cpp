#include "media/text/font.h"

namespace media::text {

int64_t emPixels(int64_t points, int64_t dpi) {
    int64_t product = 0;
    if (points <= 0 || dpi <= 0 || __builtin_mul_overflow(points, dpi, &product)) return 0;
    // Halves round up, which for positive values is away from zero; split to keep clear of overflow.
    return product / 72 + (product % 72 >= 36 ? 1 : 0);
}

}  // namespace media::text
