// Reading a codestream's headers before OpenJPEG sees them: the SIZ checks that keep hostile
// headers away from it, and the coding styles of the main header and the tile-parts, applied in
// the order OpenJPEG applies them.
#include "media/image/j2k_header.h"

#include <gtest/gtest.h>

#include <functional>

#include "media/constants.h"
#include "media/image/picture.h"
#include "tests/image/codestream_builder.h"
#include "tests/image/j2k_encoder.h"

namespace tests::image {
namespace {

using media::kMaxSpriteSide;
using media::image::decodeJ2k;
using media::image::readJ2kHeader;

// Applies a change to the default 800 x 600 image in one tile. Unlike a helper that ties the tile
// to the image, it leaves the tile size alone, so a case that enlarges the grid must also set the
// tiles it wants.
CodestreamFields with(const std::function<void(CodestreamFields&)>& change) {
    CodestreamFields f;
    change(f);
    return f;
}

TEST(J2kHeader, ReadsOrdinaryHeaders) {
    // A real encoder's output comes first, so that the reader is not tested against the
    // hand-written builder alone.
    const auto encoded = sampleJ2k();
    EXPECT_TRUE(readJ2kHeader(encoded.data(), encoded.size()));
    const struct {
        const char* name;
        CodestreamFields fields;
        // Expected tile counts round up: 800 x 600 in tiles of 128 gives 7 x 5, and 4096 in tiles
        // of 127 gives 33. In the offset case the first tile runs from (64, 32) to (864, 632),
        // past the grid's end at (800, 600), so one tile is enough.
        uint64_t across, down;
    } accepted[] = {
        {"one-tile", {}, 1, 1},
        {"4-components", with([](CodestreamFields& f) { f.components = 4; }), 1, 1},
        {"128-tiles", with([](CodestreamFields& f) { f.tileWidth = f.tileHeight = 128; }), 7, 5},
        {"4096x4096-in-1056-tiles",
         with([](CodestreamFields& f) { f.gridWidth = f.gridHeight = 4096, f.tileWidth = 127, f.tileHeight = 128; }),
         33, 32},
        {"offset-image-and-tiles",
         with([](CodestreamFields& f) { f.left = 100, f.top = 50, f.tileLeft = 64, f.tileTop = 32; }), 1, 1},
    };
    for (const auto& c : accepted) {
        const auto bytes = buildCodestream(c.fields);
        std::string why;
        const auto header = readJ2kHeader(bytes.data(), bytes.size(), &why);
        ASSERT_TRUE(header) << c.name << ": " << why;
        EXPECT_EQ(header->tilesAcross, c.across) << c.name;
        EXPECT_EQ(header->tilesDown, c.down) << c.name;
        EXPECT_EQ(header->components.size(), c.fields.components) << c.name;
        // The image starts at the left offset and not at the grid's origin: 800 - 100 = 700 in the
        // offset case.
        EXPECT_EQ(header->width(), c.fields.gridWidth - c.fields.left) << c.name;
    }
}

TEST(J2kHeader, RefusesHostileOrBrokenHeaders) {
    const StyleFields thirtyThreeLevels{33, 6, 6, {}};
    const StyleFields hugeCodeBlocks{5, 7, 7, {}};  // 2^7 x 2^7: past 2^12 samples
    const struct {
        const char* name;
        CodestreamFields fields;
        const char* reason;
    } refused[] = {
        {"2-components", with([](CodestreamFields& f) { f.components = 2; }), "2 components; 3 or 4 needed"},
        {"16384-components", with([](CodestreamFields& f) { f.components = 16384; }), "16384 components"},
        {"65535-tiles",
         with([](CodestreamFields& f) { f.gridWidth = f.gridHeight = 65535, f.tileWidth = f.tileHeight = 256; }),
         "on a side"},
        {"wider-than-side-limit", with([](CodestreamFields& f) {
             f.gridWidth = f.tileWidth = kMaxSpriteSide + 1, f.gridHeight = f.tileHeight = 1;
         }),
         "16385 x 1 pixels"},
        {"too-many-pixels",
         with([](CodestreamFields& f) { f.gridWidth = f.gridHeight = f.tileWidth = f.tileHeight = 4097; }), "in all"},
        {"image-starts-past-grid", with([](CodestreamFields& f) { f.left = 800; }), "image area is empty"},
        {"zero-tile-size", with([](CodestreamFields& f) { f.tileWidth = 0; }), "tile grid does not cover"},
        {"tiles-start-inside-image", with([](CodestreamFields& f) { f.tileLeft = 10; }), "tile grid does not cover"},
        {"first-tile-misses-image", with([](CodestreamFields& f) { f.left = 300, f.tileWidth = 200; }),
         "tile grid does not cover"},
        {"33-levels", with([&](CodestreamFields& f) { f.style = thirtyThreeLevels; }), "33 decomposition levels"},
        {"code-blocks-too-large", with([&](CodestreamFields& f) { f.style = hugeCodeBlocks; }),
         "code-blocks of 2^7 x 2^7"},
        {"coc-for-a-4th-of-3", with([](CodestreamFields& f) {
             f.cocs = {{3, StyleFields{}}};
         }),
         "COC segment for component 3 of 3"},
        {"tile-part-cod-with-33-levels", with([&](CodestreamFields& f) { f.tileCods = {thirtyThreeLevels}; }),
         "33 decomposition levels"},
    };
    for (const auto& c : refused) {
        const auto bytes = buildCodestream(c.fields);
        std::string why;
        EXPECT_FALSE(readJ2kHeader(bytes.data(), bytes.size(), &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_FALSE(decodeJ2k(bytes.data(), bytes.size())) << c.name;
    }
}

// Takes one good codestream and damages a copy for each case, so each refusal can be traced to a
// single edit or cut.
TEST(J2kHeader, RefusesDamagedSegments) {
    const auto good = buildCodestream(CodestreamFields{});
    const size_t codAt = 4 + 47;  // SOC, then the 47-byte SIZ segment with its marker
    // The edits below rely on this offset. If the builder's layout changes, the test stops here
    // instead of damaging some other byte.
    ASSERT_EQ(good[codAt], 0xFF);
    ASSERT_EQ(good[codAt + 1], 0x52);
    auto wrongSizLength = good;
    // Bytes 4 and 5 hold the SIZ length, which becomes 48, while three components need 38 + 3 * 3
    // = 47.
    wrongSizLength[5] += 1;
    auto noCod = good;
    noCod[codAt + 1] = 0x64;  // the COD segment turned into a comment
    auto codPastEnd = good;
    // Raises the high byte of the COD length: 12 becomes 0x7F0C, or 32524, far beyond the end of
    // this codestream of 110 bytes.
    codPastEnd[codAt + 2] = 0x7F;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"siz-length", wrongSizLength, "a SIZ segment of 48 bytes"},
        {"no-cod", noCod, "no COD segment"},
        {"cod-past-the-end", codPastEnd, "cut short or damaged"},
        {"cut-in-siz", std::vector<uint8_t>(good.begin(), good.begin() + 41), "ends inside its SIZ segment"},
        {"cut-in-main-header", std::vector<uint8_t>(good.begin(), good.begin() + codAt + 6), "cut short or damaged"},
        {"cut-before-siz", std::vector<uint8_t>(good.begin(), good.begin() + 4), "ends inside its SIZ segment"},
        {"empty", {}, "does not start SOC, SIZ"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(readJ2kHeader(c.bytes.data(), c.bytes.size(), &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // A null pointer must be refused even when the size claims there is data.
    EXPECT_FALSE(readJ2kHeader(nullptr, 100));
}

// COD sets every component's style and COC one component's, in the order they come, as OpenJPEG
// applies them: a COC before the COD is overwritten by it. A tile-part header changes its own tile.
TEST(J2kHeader, AppliesCodingStylesInOrder) {
    const StyleFields small{5, 4, 4, {}};
    // Two levels have three resolutions, hence three bytes, lowest resolution first; 0x77 means
    // precincts of 2^7 x 2^7.
    const StyleFields precincts{2, 6, 6, {0x77, 0x88, 0x99}};
    CodestreamFields f;
    f.gridWidth = f.gridHeight = 256;
    f.tileWidth = f.tileHeight = 128;
    // The same style goes to component 1 after the COD and to component 2 before it, so their
    // results differ by order alone.
    f.cocs = {{1, small, false}, {2, small, true}};
    f.tileCods = {precincts};
    f.tileParts = 1;  // only tile 0 has a tile-part
    const auto bytes = buildCodestream(f);
    std::string why;
    const auto header = readJ2kHeader(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(header) << why;
    // The grid has 2 x 2 tiles. Tile 3 has no tile-part, so its styles are those of the main
    // header.
    const auto& main = header->coding(3).components;
    EXPECT_EQ(main[0].codeBlockWidthLog2, 6u);
    EXPECT_EQ(main[1].codeBlockWidthLog2, 4u) << "a COC after the COD";
    EXPECT_EQ(main[2].codeBlockWidthLog2, 6u) << "a COC before the COD";
    // A COD without precinct bytes must read as the maximal exponent, 15.
    EXPECT_EQ(main[0].precinctWidthLog2[0], 15u);
    const auto& tile0 = header->coding(0).components;
    // Covers component 1 too: the tile's own COD outranks the COC that the main header gave it, so
    // its 5 levels become 2.
    for (const auto& style : tile0) {
        EXPECT_EQ(style.levels, 2u);
        EXPECT_EQ(style.precinctWidthLog2[0], 7u);
        EXPECT_EQ(style.precinctHeightLog2[2], 9u);
    }
}

// POC entries add up for a tile: the main header's, then its tile-part headers'.
TEST(J2kHeader, CountsProgressionChangesForEachTile) {
    CodestreamFields f;
    f.gridWidth = f.gridHeight = 256;
    f.tileWidth = f.tileHeight = 128;
    f.mainExtra = pocSegment(2, 1);
    f.tilePartExtra = pocSegment(3, 1);
    f.tileParts = 1;  // only tile 0 has a tile-part
    const auto bytes = buildCodestream(f);
    std::string why;
    const auto header = readJ2kHeader(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(header) << why;
    EXPECT_EQ(header->coding(0).progressionChanges, 5u);
    EXPECT_EQ(header->coding(1).progressionChanges, 2u);
}

}  // namespace
}  // namespace tests::image
