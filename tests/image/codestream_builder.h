// Writes JPEG 2000 codestreams field by field: SIZ and coding-style segments as a test asks for
// them, tile-parts holding nothing but empty packets. For checking what the decoder makes of the
// headers, including ones no encoder would write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tests::image {

// A COD or COC segment's component style fields.
struct StyleFields {
    uint8_t levels = 5;
    uint8_t codeBlockWidthLog2 = 6;  // written as the exponent minus 2
    uint8_t codeBlockHeightLog2 = 6;
    std::vector<uint8_t> precincts;  // per resolution, PPy << 4 | PPx; empty: maximal precincts
};

struct CodestreamFields {
    uint32_t gridWidth = 800, gridHeight = 600, left = 0, top = 0;
    uint32_t tileWidth = 800, tileHeight = 600, tileLeft = 0, tileTop = 0;
    uint16_t components = 3;
    uint8_t firstComponentStep = 1;  // component 0's subsampling, both ways
    uint16_t layers = 1;
    StyleFields style;  // the main header's COD
    struct Coc {
        uint8_t component;
        StyleFields style;
        bool beforeCod = false;
    };
    std::vector<Coc> cocs;               // in the main header
    std::vector<StyleFields> tileCods;   // a COD for each in every tile-part header
    int64_t tileParts = -1;              // tile-parts written, one for each of the first tiles; -1: all
    uint8_t progression = 0;             // the COD's progression order: 0 LRCP to 4 CPRL
    std::vector<uint8_t> mainExtra;      // written as they are after QCD: more marker segments
    std::vector<uint8_t> tilePartExtra;  // written as they are after the CODs of every tile-part header
    int64_t tilePartLengthChange = 0;    // added to the first tile-part's length (Psot)
};

// A marker segment's bytes: the marker, the length (counting itself) and the fields.
std::vector<uint8_t> markerSegment(uint16_t marker, const std::vector<uint8_t>& fields);
// A COD segment's bytes, as buildCodestream writes it.
std::vector<uint8_t> codSegment(const StyleFields& style, uint16_t layers, uint8_t progression = 0);
// A POC segment of `entries` progression changes, each over every resolution, component and one
// of `layers` layers in progression order RPCL.
std::vector<uint8_t> pocSegment(int entries, uint16_t layers);

// SOC, SIZ (8-bit unsigned components, subsampled only as firstComponentStep says), the COC segments marked beforeCod,
// COD, the other COC segments, QCD (no quantization), the tile-parts, EOC.
std::vector<uint8_t> buildCodestream(const CodestreamFields& fields);

// Sets the 32-bit big-endian number at `offset`, as a way to damage a codestream.
void put32be(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

}  // namespace tests::image
