#include "media/image/j2k_header.h"

#include "media/image/byte_reader.h"
#include "media/image/picture.h"
#include "media/image/refusal.h"

namespace media::image {
namespace {

constexpr uint16_t kSoc = 0xFF4F, kSiz = 0xFF51, kCod = 0xFF52, kCoc = 0xFF53, kPoc = 0xFF5F, kSot = 0xFF90,
                   kSod = 0xFF93, kEoc = 0xFFD9;
// The marker segments read by their lengths, besides COD, COC and POC: QCD, QCC, RGN, COM, and
// TLM, PLM, PPM, CRG in the main header, PLT, PPT in a tile-part header.
constexpr uint16_t kMainHeaderMarkers[] = {0xFF5C, 0xFF5D, 0xFF5E, 0xFF64, 0xFF55, 0xFF57, 0xFF60, 0xFF63};
constexpr uint16_t kTilePartMarkers[] = {0xFF5C, 0xFF5D, 0xFF5E, 0xFF64, 0xFF58, 0xFF61};
// A POC entry for fewer than 257 components: RSpoc, CSpoc, LYEpoc (2 bytes), REpoc, CEpoc, Ppoc.
constexpr uint64_t kPocEntryBytes = 7;
// SIZ field offsets in the codestream: SOC (2 bytes), the SIZ marker (2), then the segment.
constexpr uint64_t kSizLength = 4, kGridWidth = 8, kGridHeight = 12, kImageLeft = 16, kImageTop = 20, kTileWidth = 24,
                   kTileHeight = 28, kTileLeft = 32, kTileTop = 36, kComponents = 40, kComponentFields = 42;
// Counts the length field's own two bytes but not the marker, so the per-component entries start
// at 4 + 38 = 42.
constexpr uint64_t kSizFixedLength = 38;  // Lsiz through Csiz
constexpr uint64_t kBytesPerComponent = 3;
constexpr uint64_t kSotLength = 10;
constexpr uint8_t kMaximalPrecinct = 15;

// Returning nullopt_t lets one helper serve functions with different optional result types;
// failed() is its counterpart for those returning bool.
std::nullopt_t refused(std::string* why, const std::string& reason) { return refuse(why, "JPEG 2000: " + reason); }
bool failed(std::string* why, const std::string& reason) {
    refused(why, reason);
    return false;
}

// Tiles along one axis, or 0 when the tile grid does not start at or before the image and reach
// into it.
uint64_t tilesAlong(uint64_t gridEnd, uint64_t imageStart, uint64_t tileStart, uint64_t tileSize) {
    // Callers must already have checked that gridEnd lies past imageStart. With tileStart at or
    // before imageStart, the subtraction below then cannot wrap, and 32-bit inputs keep the 64-bit
    // sums from overflowing.
    if (tileSize == 0 || tileStart > imageStart || tileStart + tileSize <= imageStart) return 0;
    // Rounds up so that a partial last tile counts: a grid ending at 1000 with 256-wide tiles from
    // 0 gives 1255 / 256 = 4.
    return (gridEnd - tileStart + tileSize - 1) / tileSize;
}

bool changesCoding(uint16_t marker) { return marker == kCod || marker == kCoc || marker == kPoc; }

// Whether a marker is one of those `known` in a header (the ones that change the coding are in
// both); a marker that is not is refused, naming the header it is in.
template <size_t N>
bool knownMarker(uint16_t marker, const uint16_t (&known)[N], const char* where, std::string* why) {
    if (changesCoding(marker)) return true;
    for (uint16_t other : known) {
        if (marker == other) return true;
    }
    return failed(why, "a marker " + hexDigits(marker, 4) + " in " + where + ", which is not read by its length");
}

// Counts a POC segment's progression changes in `coding`.
bool applyPocSegment(uint64_t at, uint64_t end, J2kTileCoding& coding, std::string* why) {
    const uint64_t length = end - at;
    if (length == 0 || length % kPocEntryBytes != 0) {
        return failed(why, "a POC segment of " + std::to_string(length) + " bytes, not whole entries");
    }
    coding.progressionChanges += uint32_t(length / kPocEntryBytes);
    if (coding.progressionChanges > kMaxJ2kProgressionChanges) {
        return failed(why, std::to_string(coding.progressionChanges) + " progression changes for a tile; at most " +
                               std::to_string(kMaxJ2kProgressionChanges));
    }
    return true;
}

// Reads the component style fields (SPcod or SPcoc) at `at` in a segment ending at `end`.
std::optional<J2kCodingStyle> readStyle(const ByteReader& in, uint64_t at, uint64_t end, bool hasPrecincts,
                                        std::string* why) {
    // All five fixed bytes must be present, although only the first three are used here. Since
    // segmentAt has checked that the segment's end lies within the input, passing this test means
    // the dereferences below find a value.
    if (at + 5 > end) return refused(why, "a COD or COC segment too short for its fields");
    J2kCodingStyle style;
    style.levels = *in.u8(at);
    const uint32_t widthField = *in.u8(at + 1), heightField = *in.u8(at + 2);
    // Has to come before the precinct loop: the arrays hold kMaxJ2kLevels + 1 entries, and the
    // loop writes one for each of the levels + 1 resolutions.
    if (style.levels > kMaxJ2kLevels) {
        return refused(
            why, std::to_string(style.levels) + " decomposition levels; at most " + std::to_string(kMaxJ2kLevels));
    }
    // The fields store the exponent less 2, so a sum of 8 means 2^12 samples per block. Fields 4
    // and 4 give 64 x 64; 8 and 1 would give 1024 x 8 = 2^13 and are refused.
    if (widthField > 8 || heightField > 8 || widthField + heightField > 8) {
        return refused(why, "code-blocks of 2^" + std::to_string(widthField + 2) + " x 2^" +
                                std::to_string(heightField + 2) + " are not allowed");
    }
    style.codeBlockWidthLog2 = widthField + 2;
    style.codeBlockHeightLog2 = heightField + 2;
    style.precinctWidthLog2.fill(kMaximalPrecinct);
    style.precinctHeightLog2.fill(kMaximalPrecinct);
    if (hasPrecincts) {
        // One byte per resolution follows the five fixed ones: 5 levels need 6 more, 11 in all.
        if (at + 5 + style.levels + 1 > end) return refused(why, "a COD or COC segment too short for its precincts");
        for (uint32_t r = 0; r <= style.levels; ++r) {
            const uint8_t sizes = *in.u8(at + 5 + r);
            // The low four bits are the width exponent, the high four the height: 0x76 means 64
            // wide and 128 high.
            style.precinctWidthLog2[r] = sizes & 0x0F;
            style.precinctHeightLog2[r] = sizes >> 4;
        }
    }
    return style;
}

// Applies the COD, COC or POC segment whose fields start at `at` (after the length) and end at
// `end` to `coding`, as OpenJPEG does: COD sets every component's style and the layers, COC one
// component's style, POC adds its progression changes.
bool applyCodingSegment(const ByteReader& in, uint16_t marker, uint64_t at, uint64_t end, J2kTileCoding& coding,
                        std::string* why) {
    if (marker == kPoc) return applyPocSegment(at, end, coding, why);
    const size_t components = coding.components.size();
    if (marker == kCod) {
        if (at + 5 > end) return failed(why, "a COD segment too short for its fields");
        const bool hasPrecincts = *in.u8(at) & 1;
        auto style = readStyle(in, at + 5, end, hasPrecincts, why);
        if (!style) return false;
        coding.layers = *in.u16be(at + 2);
        for (J2kCodingStyle& component : coding.components) component = *style;
        return true;
    }
    if (at + 2 > end) return failed(why, "a COC segment too short for its fields");
    const uint32_t component = *in.u8(at);  // one byte: there are at most 4 components
    if (component >= components) {
        return failed(why,
                      "a COC segment for component " + std::to_string(component) + " of " + std::to_string(components));
    }
    auto style = readStyle(in, at + 2, end, *in.u8(at + 1) & 1, why);
    if (!style) return false;
    coding.components[component] = *style;
    return true;
}

// A marker segment: its marker, where its fields start and where it ends.
struct Segment {
    uint16_t marker;
    uint64_t fields;
    uint64_t end;
};

std::optional<Segment> segmentAt(const ByteReader& in, uint64_t at) {
    auto marker = in.u16be(at), length = in.u16be(at + 2);
    // The length includes its own two bytes but not the marker, so a segment at 100 with length 12
    // has its fields at 104 and ends at 114. Refusing lengths under 2 guarantees that a walk from
    // end to end always moves forward.
    if (!marker || !length || (*marker & 0xFF00) != 0xFF00 || *length < 2 || !in.has(at + 2, *length)) {
        return std::nullopt;
    }
    return Segment{*marker, at + 4, at + 2 + *length};
}

std::optional<J2kHeader> readSiz(const ByteReader& in, std::string* why) {
    // An empty optional compares unequal to any value, so input too short for the two markers is
    // refused here as well.
    if (in.u16be(0) != kSoc || in.u16be(2) != kSiz) return refused(why, "the codestream does not start SOC, SIZ");
    auto length = in.u16be(kSizLength), components = in.u16be(kComponents);
    if (!length || !components) return refused(why, "the codestream ends inside its SIZ segment");
    if (*components < 3 || *components > 4) {
        return refused(
            why, std::to_string(*components) + (*components == 1 ? " component" : " components") + "; 3 or 4 needed");
    }
    if (*length != kSizFixedLength + kBytesPerComponent * *components) {
        return refused(why, "a SIZ segment of " + std::to_string(*length) + " bytes for " +
                                std::to_string(*components) + " components");
    }
    if (!in.has(kSizLength, *length)) return refused(why, "the codestream ends inside its SIZ segment");
    J2kHeader header;
    header.gridWidth = *in.u32be(kGridWidth);
    header.gridHeight = *in.u32be(kGridHeight);
    header.imageLeft = *in.u32be(kImageLeft);
    header.imageTop = *in.u32be(kImageTop);
    header.tileWidth = *in.u32be(kTileWidth);
    header.tileHeight = *in.u32be(kTileHeight);
    header.tileLeft = *in.u32be(kTileLeft);
    header.tileTop = *in.u32be(kTileTop);
    // width() and height() subtract unsigned values and would wrap if this did not come first.
    if (header.gridWidth <= header.imageLeft || header.gridHeight <= header.imageTop) {
        return refused(why, "the image area is empty");
    }
    if (std::string problem = sizeLimitProblem(int64_t(header.width()), int64_t(header.height())); !problem.empty()) {
        return refused(why, problem);
    }
    header.tilesAcross = tilesAlong(header.gridWidth, header.imageLeft, header.tileLeft, header.tileWidth);
    header.tilesDown = tilesAlong(header.gridHeight, header.imageTop, header.tileTop, header.tileHeight);
    if (header.tilesAcross == 0 || header.tilesDown == 0) return refused(why, "the tile grid does not cover the image");
    for (uint64_t c = 0; c < *components; ++c) {
        const uint64_t at = kComponentFields + c * kBytesPerComponent;
        const uint8_t depth = *in.u8(at);
        // The low seven bits hold the precision less 1 and the top bit the sign: 0x07 is 8 bits
        // unsigned, 0x87 is 8 bits signed.
        J2kComponent component{uint32_t(depth & 0x7F) + 1, (depth & 0x80) != 0, *in.u8(at + 1), *in.u8(at + 2)};
        if (component.dx == 0 || component.dy == 0) {
            return refused(why, "component " + std::to_string(c) + " has a subsampling of 0");
        }
        header.components.push_back(component);
    }
    // applyCodingSegment takes the component count from this vector, so it must have its full size
    // before any COD or COC is applied.
    header.mainCoding.components.resize(header.components.size());
    return header;
}

// The main header after SIZ, up to the first tile-part: its COD, COC and POC segments. Gives the
// offset of the first SOT.
std::optional<uint64_t> readMainHeader(const ByteReader& in, J2kHeader& header, std::string* why) {
    uint64_t at = kSizLength + *in.u16be(kSizLength);
    bool hasCod = false;
    while (in.u16be(at) != kSot) {
        auto segment = segmentAt(in, at);
        if (!segment) return refused(why, "the main header is cut short or damaged at byte " + std::to_string(at));
        hasCod = hasCod || segment->marker == kCod;
        if (!knownMarker(segment->marker, kMainHeaderMarkers, "the main header", why)) return std::nullopt;
        if (changesCoding(segment->marker) &&
            !applyCodingSegment(in, segment->marker, segment->fields, segment->end, header.mainCoding, why)) {
            return std::nullopt;
        }
        at = segment->end;
    }
    if (!hasCod) return refused(why, "the main header has no COD segment");
    return at;
}

// Every tile-part, each where the one before it ends: the COD, COC and POC segments in its header
// change its tile's coding, as they do for OpenJPEG. Bytes that end inside a tile-part header end
// the reading: OpenJPEG fails there too.
bool readTilePartHeaders(const ByteReader& in, uint64_t at, J2kHeader& header, std::string* why) {
    while (in.has(at, 2 + kSotLength)) {
        if (in.u16be(at) == kEoc) return true;
        if (in.u16be(at) != kSot || in.u16be(at + 2) != kSotLength) {
            return failed(why, "byte " + std::to_string(at) + " starts neither a tile-part nor EOC");
        }
        const uint64_t tile = *in.u16be(at + 4);
        const uint64_t length = *in.u32be(at + 6);
        if (tile >= header.tiles()) {
            return failed(why,
                          "a tile-part for tile " + std::to_string(tile) + " of " + std::to_string(header.tiles()));
        }
        const uint64_t end = length == 0 ? in.size() : at + length;
        if (length != 0 && length < 2 + kSotLength + 2) return failed(why, "a tile-part shorter than its header");
        uint64_t marker = at + 2 + kSotLength;
        while (in.u16be(marker) != kSod) {
            auto segment = segmentAt(in, marker);
            if (!segment) {
                if (!in.has(marker, 4) || !in.has(marker + 2, *in.u16be(marker + 2))) return true;  // cut short
                return failed(why, "a tile-part header damaged at byte " + std::to_string(marker));
            }
            if (segment->end > end) return failed(why, "a tile-part header longer than its tile-part");
            if (!knownMarker(segment->marker, kTilePartMarkers, "a tile-part header", why)) return false;
            if (changesCoding(segment->marker)) {
                J2kTileCoding& coding = header.tileCoding.try_emplace(tile, header.mainCoding).first->second;
                if (!applyCodingSegment(in, segment->marker, segment->fields, segment->end, coding, why)) return false;
            }
            marker = segment->end;
        }
        if (length == 0) return true;
        at += length;
    }
    return true;
}

}  // namespace

// The reference points into this header and lasts no longer than it does. A tile number outside
// the grid is not an error and gets the main coding.
const J2kTileCoding& J2kHeader::coding(uint64_t tile) const {
    auto own = tileCoding.find(tile);
    return own == tileCoding.end() ? mainCoding : own->second;
}

std::optional<J2kHeader> readJ2kHeader(const uint8_t* bytes, size_t count, std::string* why) {
    ByteReader in(bytes, count);
    auto header = readSiz(in, why);
    if (!header) return std::nullopt;
    header->codestreamBytes = count;
    auto firstTilePart = readMainHeader(in, *header, why);
    if (!firstTilePart || !readTilePartHeaders(in, *firstTilePart, *header, why)) return std::nullopt;
    return header;
}

}  // namespace media::image
