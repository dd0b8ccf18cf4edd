#include "media/image/j2k_size.h"

#include "media/image/byte_reader.h"
#include "media/image/picture.h"

namespace media::image {
namespace {

// SIZ field offsets in the codestream: SOC (2 bytes), the SIZ marker (2), then the segment.
constexpr uint64_t kLength = 4, kGridWidth = 8, kGridHeight = 12, kImageLeft = 16, kImageTop = 20, kTileWidth = 24,
                   kTileHeight = 28, kTileLeft = 32, kTileTop = 36, kComponents = 40;
constexpr uint64_t kFixedLength = 38;  // Lsiz through Csiz
constexpr uint64_t kBytesPerComponent = 3;

// Tiles along one axis, or 0 when the tile grid does not start at or before the image and reach
// into it.
uint64_t tilesAlong(uint64_t gridEnd, uint64_t imageStart, uint64_t tileStart, uint64_t tileSize) {
    if (tileSize == 0 || tileStart > imageStart || tileStart + tileSize <= imageStart) return 0;
    return (gridEnd - tileStart + tileSize - 1) / tileSize;
}

}  // namespace

bool hasAcceptableSize(const uint8_t* bytes, size_t count) {
    ByteReader in(bytes, count);
    if (in.u16be(0) != 0xFF4F || in.u16be(2) != 0xFF51) return false;
    auto length = in.u16be(kLength), components = in.u16be(kComponents);
    if (!length || !components || *components < 3 || *components > 4) return false;
    if (*length != kFixedLength + kBytesPerComponent * *components || !in.has(kLength, *length)) return false;
    const uint64_t gridWidth = *in.u32be(kGridWidth), gridHeight = *in.u32be(kGridHeight);
    const uint64_t left = *in.u32be(kImageLeft), top = *in.u32be(kImageTop);
    if (gridWidth <= left || gridHeight <= top) return false;
    const uint64_t width = gridWidth - left, height = gridHeight - top;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) return false;
    const uint64_t across = tilesAlong(gridWidth, left, *in.u32be(kTileLeft), *in.u32be(kTileWidth));
    const uint64_t down = tilesAlong(gridHeight, top, *in.u32be(kTileTop), *in.u32be(kTileHeight));
    return across > 0 && down > 0 && across * down <= kMaxJ2kTiles;
}

}  // namespace media::image
