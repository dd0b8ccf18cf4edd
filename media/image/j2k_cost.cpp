#include "media/image/j2k_cost.h"

#include <algorithm>

namespace media::image {
namespace {

// What OpenJPEG 2.5 takes, measured on codestreams that declare one structure in large numbers
// and no coded data, rounded up. Memory: the bytes it holds for each. Work: its time for each,
// counted as bytes at the 5 ns a byte it spends on a sample (4 bytes, 22 ns); setting up a
// code-block takes 0.35 us in small tiles and up to 3 us in a large one, a precinct 0.7 to 4.5 us,
// which the memory term and the work term together cover.
constexpr uint64_t kSampleBytes = 4;            // an OPJ_INT32 per sample
constexpr uint64_t kRgbBytes = 3;               // a pixel of the picture handed back
constexpr uint64_t kTileBytes = 8192;           // a tile's coding parameters and index entry
constexpr uint64_t kTileComponentBytes = 1280;  // and each of its components'
constexpr uint64_t kCodeBlockBytes = 416;
constexpr uint64_t kPrecinctBytes = 512;
constexpr uint64_t kPacketSlotBytes = 2;  // the packet iterator's inclusion flag
constexpr uint64_t kCodeBlockWork = 256;
constexpr uint64_t kPrecinctWork = 400;
constexpr uint64_t kPacketSlotWork = 16;  // 80 ns for each place the packet iterator visits

// Rounded-up and rounded-down division by 2^shift, for coordinates that may be negative.
int64_t ceilShift(int64_t value, uint32_t shift) {
    const int64_t step = int64_t{1} << shift;
    return value >= 0 ? (value + step - 1) >> shift : -((-value) >> shift);
}
int64_t floorShift(int64_t value, uint32_t shift) {
    const int64_t step = int64_t{1} << shift;
    return value >= 0 ? value >> shift : -((-value + step - 1) >> shift);
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// A span [begin, end) along one axis.
struct Span {
    int64_t begin, end;
    int64_t size() const { return std::max<int64_t>(end - begin, 0); }
};

// The span of resolution r (0 the lowest) of a tile-component span with `levels` levels.
Span resolutionSpan(Span tileComponent, uint32_t levels, uint32_t r) {
    const uint32_t shift = levels - r;
    return {ceilShift(tileComponent.begin, shift), ceilShift(tileComponent.end, shift)};
}

// The span of a subband at resolution r > 0: the low-pass half (high = false) or the high-pass one.
Span bandSpan(Span tileComponent, uint32_t levels, uint32_t r, bool high) {
    const uint32_t level = levels - r + 1;
    const int64_t offset = high ? int64_t{1} << (level - 1) : 0;
    return {ceilShift(tileComponent.begin - offset, level), ceilShift(tileComponent.end - offset, level)};
}

// Cells of 2^log2 covering a span, aligned to multiples of 2^log2; 0 for an empty span.
int64_t cells(Span span, uint32_t log2) {
    if (span.size() == 0) return 0;
    return ceilShift(span.end, log2) - floorShift(span.begin, log2);
}

// What one tile needs: its samples, precincts and code-blocks over every component and
// resolution, and its packet iterator's entries.
struct TileNeeds {
    uint64_t samples = 0;
    uint64_t copyBytes = 0;  // the tile's samples as OpenJPEG hands them over, tile by tile
    uint64_t precincts = 0;
    uint64_t codeBlocks = 0;
    uint64_t packetSlots = 0;
    uint64_t packetVisits = 0;  // the slots the packet iterator goes through, once for each progression
};

// Code-blocks of one component at resolution r, in a band of spans (x, y).
uint64_t codeBlocksIn(Span x, Span y, const J2kCodingStyle& style, uint32_t r) {
    // Code-blocks never reach across a precinct's part of the band, which is half the precinct
    // above resolution 0.
    const uint32_t halving = r > 0 ? 1 : 0;
    const uint32_t width =
        std::min<uint32_t>(style.codeBlockWidthLog2, std::max<int>(style.precinctWidthLog2[r] - int(halving), 0));
    const uint32_t height =
        std::min<uint32_t>(style.codeBlockHeightLog2, std::max<int>(style.precinctHeightLog2[r] - int(halving), 0));
    return uint64_t(cells(x, width)) * uint64_t(cells(y, height));
}

TileNeeds tileNeeds(const J2kHeader& header, uint64_t tile) {
    const uint64_t column = tile % header.tilesAcross, row = tile / header.tilesAcross;
    const Span x{int64_t(std::max(header.tileLeft + column * header.tileWidth, header.imageLeft)),
                 int64_t(std::min(header.tileLeft + (column + 1) * header.tileWidth, header.gridWidth))};
    const Span y{int64_t(std::max(header.tileTop + row * header.tileHeight, header.imageTop)),
                 int64_t(std::min(header.tileTop + (row + 1) * header.tileHeight, header.gridHeight))};
    const J2kTileCoding& coding = header.coding(tile);
    TileNeeds needs;
    uint64_t mostResolutions = 0, mostPrecincts = 0;
    for (size_t c = 0; c < header.components.size(); ++c) {
        const J2kComponent& component = header.components[c];
        const J2kCodingStyle& style = coding.components[c];
        const Span cx{ceilDiv(x.begin, component.dx), ceilDiv(x.end, component.dx)};
        const Span cy{ceilDiv(y.begin, component.dy), ceilDiv(y.end, component.dy)};
        const uint64_t samples = uint64_t(cx.size()) * uint64_t(cy.size());
        needs.samples += samples;
        needs.copyBytes += samples * tileSampleBytes(component.precision);
        mostResolutions = std::max<uint64_t>(mostResolutions, style.levels + 1);
        for (uint32_t r = 0; r <= style.levels; ++r) {
            const uint64_t precincts =
                uint64_t(cells(resolutionSpan(cx, style.levels, r), style.precinctWidthLog2[r])) *
                uint64_t(cells(resolutionSpan(cy, style.levels, r), style.precinctHeightLog2[r]));
            needs.precincts += precincts;
            mostPrecincts = std::max(mostPrecincts, precincts);
            if (r == 0) {
                needs.codeBlocks +=
                    codeBlocksIn(resolutionSpan(cx, style.levels, 0), resolutionSpan(cy, style.levels, 0), style, 0);
                continue;
            }
            for (auto [highX, highY] : {std::pair{true, false}, {false, true}, {true, true}}) {
                needs.codeBlocks +=
                    codeBlocksIn(bandSpan(cx, style.levels, r, highX), bandSpan(cy, style.levels, r, highY), style, r);
            }
        }
    }
    needs.packetSlots = (uint64_t{coding.layers} + 1) * mostResolutions * header.components.size() * mostPrecincts;
    needs.packetVisits = needs.packetSlots * std::max<uint64_t>(coding.progressionChanges, 1);
    return needs;
}

}  // namespace

J2kDecoding j2kDecoding(const J2kHeader& header) {
    const J2kComponent& first = header.components.front();
    return header.tiles() == 1 && first.dx == 1 && first.dy == 1 ? J2kDecoding::Whole : J2kDecoding::TileByTile;
}

unsigned j2kDecodingThreads(const J2kHeader& header, unsigned cores) {
    constexpr uint64_t kPixelsEach = 256 * 256;
    const uint64_t tilePixels =
        std::min(header.tileWidth, header.width()) * std::min(header.tileHeight, header.height());
    return unsigned(std::clamp<uint64_t>(tilePixels / kPixelsEach, 1, std::clamp(cores, 1u, kMostJ2kThreads)));
}

namespace {

// The estimate in its parts: the RGB picture and OpenJPEG's copy of the coded data (each tile's,
// which the decoders share out), what each OpenJPEG decoder holds (the state of every tile and
// the largest tile's needs), and the work.
struct CostParts {
    uint64_t picture = 0;
    uint64_t eachDecoder = 0;
    uint64_t work = 0;
    uint64_t total(unsigned decoders) const {
        uint64_t held = 0;
        for (unsigned d = 0; d < decoders; ++d) held = saturatingAdd(held, eachDecoder);
        return saturatingAdd(saturatingAdd(picture, held), work);
    }
};

CostParts costParts(const J2kHeader& header) {
    const uint64_t tiles = header.tiles();
    const uint64_t perTile = kTileBytes + kTileComponentBytes * header.components.size();
    // Past the budget on the tiles alone: the count of them is enough (and counting more could take long).
    if (tiles > kJ2kCostBudget / perTile) return {0, tiles * perTile, 0};
    const bool whole = j2kDecoding(header) == J2kDecoding::Whole;
    CostParts parts{(whole ? 0 : kRgbBytes * header.width() * header.height()) + header.codestreamBytes,
                    tiles * perTile, 0};
    uint64_t largestTile = 0;
    for (uint64_t tile = 0; tile < tiles; ++tile) {
        const TileNeeds needs = tileNeeds(header, tile);
        const uint64_t held = kSampleBytes * needs.samples + (whole ? 0 : needs.copyBytes) +
                              kPrecinctBytes * needs.precincts + kCodeBlockBytes * needs.codeBlocks +
                              kPacketSlotBytes * needs.packetSlots;
        largestTile = std::max(largestTile, held);
        parts.work = saturatingAdd(parts.work, kPrecinctWork * needs.precincts + kCodeBlockWork * needs.codeBlocks +
                                                   kPacketSlotWork * needs.packetVisits);
    }
    parts.eachDecoder = saturatingAdd(parts.eachDecoder, largestTile);
    return parts;
}

}  // namespace

uint64_t j2kDecodingCost(const J2kHeader& header, unsigned decoders) { return costParts(header).total(decoders); }

unsigned j2kTileDecoders(const J2kHeader& header, unsigned threads) {
    if (j2kDecoding(header) == J2kDecoding::Whole) return 1;
    const CostParts parts = costParts(header);
    unsigned decoders = unsigned(std::min<uint64_t>({std::max(threads, 1u), header.tilesDown, kMostJ2kThreads}));
    while (decoders > 1 && parts.total(decoders) > kJ2kCostBudget) --decoders;
    return decoders;
}

}  // namespace media::image
