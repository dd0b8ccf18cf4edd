/*
 * Decides from a codestream's SIZ segment alone whether its declared picture and tile grid are
 * small enough to accept. The checks run from presence to meaning: markers, component count,
 * segment length, image area, size limits, then tiles. Later arithmetic depends on earlier checks,
 * so they cannot be reordered freely. Nothing is kept; the caller gets a verdict and, on refusal,
 * a reason.
 */
#include "media/image/j2k_size.h"

#include "media/image/byte_reader.h"
#include "media/image/picture.h"
#include "media/image/refusal.h"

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
    // The first tile must hold at least one position of the image: tiles of 50 from 100 end at 150
    // and miss an image starting at 160.
    if (tileSize == 0 || tileStart > imageStart || tileStart + tileSize <= imageStart) return 0;
    return (gridEnd - tileStart + tileSize - 1) / tileSize;
}

}  // namespace

bool hasAcceptableSize(const uint8_t* bytes, size_t count, std::string* why) {
    const auto refused = [why](std::string reason) {
        refuse(why, "JPEG 2000: " + std::move(reason));
        return false;
    };
    ByteReader in(bytes, count);
    if (in.u16be(0) != 0xFF4F || in.u16be(2) != 0xFF51) return refused("the codestream does not start SOC, SIZ");
    auto length = in.u16be(kLength), components = in.u16be(kComponents);
    if (!length || !components) return refused("the codestream ends inside its SIZ segment");
    if (*components < 3 || *components > 4) {
        return refused(std::to_string(*components) + (*components == 1 ? " component" : " components") +
                       "; 3 or 4 needed");
    }
    // Three components need 38 + 9 = 47 bytes and four need 50; a longer segment is refused just
    // like a shorter one.
    if (*length != kFixedLength + kBytesPerComponent * *components) {
        return refused("a SIZ segment of " + std::to_string(*length) + " bytes for " + std::to_string(*components) +
                       " components");
    }
    if (!in.has(kLength, *length)) return refused("the codestream ends inside its SIZ segment");
    const uint64_t gridWidth = *in.u32be(kGridWidth), gridHeight = *in.u32be(kGridHeight);
    const uint64_t left = *in.u32be(kImageLeft), top = *in.u32be(kImageTop);
    // Guards the unsigned subtractions below, which would otherwise wrap to huge sizes.
    if (gridWidth <= left || gridHeight <= top) return refused("the image area is empty");
    const uint64_t width = gridWidth - left, height = gridHeight - top;
    if (std::string problem = sizeLimitProblem(int64_t(width), int64_t(height)); !problem.empty()) {
        return refused(problem);
    }
    const uint64_t across = tilesAlong(gridWidth, left, *in.u32be(kTileLeft), *in.u32be(kTileWidth));
    const uint64_t down = tilesAlong(gridHeight, top, *in.u32be(kTileTop), *in.u32be(kTileHeight));
    if (across == 0 || down == 0) return refused("the tile grid does not cover the image");
    // Every counted tile overlaps the image, so neither count exceeds the picture's side, already
    // limited above, and the product cannot overflow. A 4096 x 4096 picture in 64 x 64 tiles gives
    // 64 * 64 = 4096 and is refused.
    if (across * down > kMaxJ2kTiles) {
        return refused(std::to_string(across * down) + " tiles; at most " + std::to_string(kMaxJ2kTiles));
    }
    return true;
}

}  // namespace media::image
