#include "tests/image/codestream_builder.h"

#include <cstddef>

namespace tests::image {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) { out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

void segment(std::vector<uint8_t>& out, uint16_t marker, const std::vector<uint8_t>& fields) {
    const std::vector<uint8_t> bytes = markerSegment(marker, fields);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// SPcod / SPcoc: levels, code-block size, style 0, the reversible transform, the precincts.
void styleFields(std::vector<uint8_t>& out, const StyleFields& style) {
    out.insert(out.end(),
               {style.levels, uint8_t(style.codeBlockWidthLog2 - 2), uint8_t(style.codeBlockHeightLog2 - 2), 0, 1});
    out.insert(out.end(), style.precincts.begin(), style.precincts.end());
}

std::vector<uint8_t> cod(const StyleFields& style, uint16_t layers, uint8_t progression) {
    std::vector<uint8_t> fields = {uint8_t(style.precincts.empty() ? 0 : 1), progression};  // Scod, progression
    put16(fields, layers);
    fields.push_back(0);  // no multiple component transform
    styleFields(fields, style);
    return fields;
}

std::vector<uint8_t> coc(const CodestreamFields::Coc& c) {
    // The format gives the component index one byte in images of fewer than 257 components.
    std::vector<uint8_t> fields = {c.component, uint8_t(c.style.precincts.empty() ? 0 : 1)};
    styleFields(fields, c.style);
    return fields;
}

}  // namespace

std::vector<uint8_t> markerSegment(uint16_t marker, const std::vector<uint8_t>& fields) {
    std::vector<uint8_t> out;
    put16(out, marker);
    put16(out, uint32_t(fields.size() + 2));
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
}

std::vector<uint8_t> codSegment(const StyleFields& style, uint16_t layers, uint8_t progression) {
    return markerSegment(0xFF52, cod(style, layers, progression));
}

std::vector<uint8_t> pocSegment(int entries, uint16_t layers) {
    std::vector<uint8_t> fields;
    for (int i = 0; i < entries; ++i) {
        fields.insert(fields.end(), {0, 0});  // from resolution 0, component 0
        put16(fields, layers);
        fields.insert(fields.end(), {33, 4, 2});  // up to every resolution and component, RPCL
    }
    return markerSegment(0xFF5F, fields);
}

std::vector<uint8_t> buildCodestream(const CodestreamFields& f) {
    std::vector<uint8_t> out = {0xFF, 0x4F};
    std::vector<uint8_t> siz;
    put16(siz, 0);
    for (uint32_t v : {f.gridWidth, f.gridHeight, f.left, f.top, f.tileWidth, f.tileHeight, f.tileLeft, f.tileTop})
        put32(siz, v);
    put16(siz, f.components);
    for (int c = 0; c < f.components; ++c) {
        const uint8_t step = c == 0 ? f.firstComponentStep : 1;
        siz.insert(siz.end(), {7, step, step});
    }
    segment(out, 0xFF51, siz);
    for (const auto& c : f.cocs) {
        if (c.beforeCod) segment(out, 0xFF53, coc(c));
    }
    segment(out, 0xFF52, cod(f.style, f.layers, f.progression));
    for (const auto& c : f.cocs) {
        if (!c.beforeCod) segment(out, 0xFF53, coc(c));
    }
    // Reversible quantization: guard bits 2, an exponent per subband.
    std::vector<uint8_t> qcd = {2 << 5};
    qcd.insert(qcd.end(), 3 * size_t{f.style.levels} + 1, 9 << 3);
    segment(out, 0xFF5C, qcd);
    out.insert(out.end(), f.mainExtra.begin(), f.mainExtra.end());
    const uint64_t across = f.tileWidth ? (uint64_t{f.gridWidth} - f.tileLeft + f.tileWidth - 1) / f.tileWidth : 0;
    const uint64_t down = f.tileHeight ? (uint64_t{f.gridHeight} - f.tileTop + f.tileHeight - 1) / f.tileHeight : 0;
    const uint64_t tiles = f.tileParts < 0 ? across * down : uint64_t(f.tileParts);
    for (uint64_t t = 0; t < tiles; ++t) {
        std::vector<uint8_t> header;
        for (const StyleFields& style : f.tileCods) segment(header, 0xFF52, cod(style, f.layers, f.progression));
        header.insert(header.end(), f.tilePartExtra.begin(), f.tilePartExtra.end());
        const std::vector<uint8_t> packets(8, 0);  // empty packets
        put16(out, 0xFF90);
        put16(out, 10);
        put16(out, uint32_t(t));
        put32(out, uint32_t(int64_t(12 + header.size() + 2 + packets.size()) + (t == 0 ? f.tilePartLengthChange : 0)));
        out.insert(out.end(), {0, 1});
        out.insert(out.end(), header.begin(), header.end());
        put16(out, 0xFF93);
        out.insert(out.end(), packets.begin(), packets.end());
    }
    put16(out, 0xFFD9);
    return out;
}

// Overwrites four bytes in place, highest first, and leaves the size alone. The caller must keep
// offset + 4 within the vector, as the indexing is unchecked.
void put32be(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (24 - 8 * i));
}

}  // namespace tests::image
