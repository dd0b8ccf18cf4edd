#include "tests/image/hostile_codestreams.h"

#include "tests/image/codestream_builder.h"

namespace tests::image {
namespace {

// A 4096 x 4096 picture in one tile, as the runtime takes it at its largest.
CodestreamFields large() {
    CodestreamFields f;
    f.gridWidth = f.gridHeight = f.tileWidth = f.tileHeight = 4096;
    return f;
}

const StyleFields kTinyCodeBlocks{5, 2, 2, {}};                            // 4 x 4
const StyleFields kTinyPrecincts{5, 6, 6, std::vector<uint8_t>(6, 0x11)};  // 2 x 2

std::vector<uint8_t> withTilePartForTile(std::vector<uint8_t> bytes, uint16_t tile) {
    for (size_t at = 0; at + 6 <= bytes.size(); ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == 0x90) {
            bytes[at + 4] = uint8_t(tile >> 8);
            bytes[at + 5] = uint8_t(tile);
            break;
        }
    }
    return bytes;
}

}  // namespace

std::vector<HostileCodestream> hostileCodestreams() {
    std::vector<HostileCodestream> cases;
    const auto add = [&](const char* name, const char* hides, const CodestreamFields& f, const char* reason) {
        cases.push_back({name, hides, buildCodestream(f), reason});
    };
    CodestreamFields f = large();
    f.mainExtra = markerSegment(0xFF70, codSegment(kTinyCodeBlocks, 1));
    add("cod-inside-ff70", "a COD of 4 x 4 code-blocks, which OpenJPEG finds looking on byte by byte: 1.4 GB, 5 s", f,
        "a marker FF70 in the main header");
    f = large();
    f.mainExtra = markerSegment(0xFF30, codSegment(kTinyPrecincts, 1));
    add("cod-inside-ff30", "a COD of 2 x 2 precincts, found the same way: past 4 GB in 5 s", f,
        "a marker FF30 in the main header");
    f = large();
    f.tilePartExtra = markerSegment(0xFF70, codSegment(kTinyCodeBlocks, 1));
    add("cod-inside-unknown-in-tile-part", "a COD of 4 x 4 code-blocks in the tile-part header, found the same way", f,
        "a marker FF70 in a tile-part header");
    f = large();
    f.mainExtra = markerSegment(0xFF74, std::vector<uint8_t>(8, 0));
    add("multiple-component-transform", "an MCT segment, a transform whose cost the estimate does not know", f,
        "a marker FF74 in the main header");
    f = large();
    f.tileWidth = f.tileHeight = 2048;
    f.tilePartLengthChange = -3;
    add("tile-part-length-into-data", "a tile-part length leading into packet data, where OpenJPEG looks for more", f,
        "starts neither a tile-part nor EOC");
    f = large();
    f.tileWidth = f.tileHeight = 2048;
    f.tileParts = 1;
    cases.push_back({"tile-part-for-no-tile", "a tile-part for tile 9 of 4", withTilePartForTile(buildCodestream(f), 9),
                     "a tile-part for tile 9 of 4"});
    f = large();
    f.mainExtra = pocSegment(32, 1);
    add("32-progression-changes", "more progression changes than OpenJPEG keeps", f, "32 progression changes");
    f = large();
    f.mainExtra = markerSegment(0xFF5F, {0, 0, 0, 1, 33, 4});
    add("poc-of-part-entries", "a POC segment cut inside an entry", f, "not whole entries");
    f = large();
    f.gridWidth = f.gridHeight = f.tileWidth = f.tileHeight = 2048;
    f.style = StyleFields{5, 6, 6, std::vector<uint8_t>(6, 0x55)};  // 32 x 32 precincts
    f.layers = 80;
    f.progression = 2;
    f.mainExtra = pocSegment(31, 80);
    add("31-progression-changes-over-80-layers",
        "the packets of 80 layers gone through 31 times: within the budget without the changes", f, "decoding cost");
    return cases;
}

}  // namespace tests::image
