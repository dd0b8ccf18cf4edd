// A card's picture: the source fitted into the show's picture area and coded as the bare JPEG 2000
// codestream the runtime decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/assets/file_bytes.h"
#include "tools/card/picture_source.h"

namespace tools::card {

struct Size {
    int64_t width = 0;
    int64_t height = 0;
};

// A width × height picture scaled, aspect kept, to touch the box of media::card::kMaxPictureWidth ×
// kMaxPictureHeight from inside: as wide as the box or as high, the other side rounded to
// nearest (at least 1). Smaller pictures are enlarged, larger ones reduced; none is cut.
Size fittedSize(int64_t width, int64_t height);

// The codestream's size for a picture filling the whole area, and for one of `size`: the same
// bits per pixel, about 3.4 (a sixth of the 24 bits of plain RGB), at which the wavelet coder
// leaves no trace a person sees in a photo, and the card of an 800 × 600 photo stays near 200 KB.
inline constexpr size_t kFullAreaPictureBytes = 200 << 10;
size_t pictureByteBudget(Size size);

struct CardPicture {
    assets::Bytes codestream;
    int64_t width = 0;
    int64_t height = 0;
};

// Resamples `source` to fittedSize (media/raster/resample.h: area averaging when reducing,
// bilinear when enlarging), codes it within pictureByteBudget on one thread, and decodes the result
// with the runtime's own decoder to check that the show will take it. Only the pixels go in: the
// codestream carries nothing of the source file's metadata. nullopt, with one line in `why`, when
// the encoder fails or the runtime refuses what it made.
std::optional<CardPicture> makeCardPicture(const SourcePicture& source, std::string& why);

}  // namespace tools::card
