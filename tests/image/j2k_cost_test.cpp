// The decoding-cost estimate against the budget: the pictures encoders write at the largest size
// the runtime takes are within it, the headers that make OpenJPEG take gigabytes or minutes are
// not, and those are refused before OpenJPEG reads them.
#include "media/image/j2k_cost.h"

#include <gtest/gtest.h>

#include <functional>

#include "media/image/j2k_header.h"
#include "media/image/picture.h"
#include "tests/image/codestream_builder.h"
#include "tests/image/hostile_codestreams.h"

namespace tests::image {
namespace {

using media::image::decodeJ2k;
using media::image::J2kDecoding;
using media::image::j2kDecoding;
using media::image::j2kDecodingCost;
using media::image::kJ2kCostBudget;
using media::image::readJ2kHeader;

// Starts from one tile as large as the image. The change runs last, so a case that wants smaller
// tiles or an offset overrides these values.
CodestreamFields picture(uint32_t width, uint32_t height, const std::function<void(CodestreamFields&)>& change) {
    CodestreamFields f;
    f.gridWidth = f.tileWidth = width;
    f.gridHeight = f.tileHeight = height;
    change(f);
    return f;
}
// Square code-blocks and square precincts, given as exponents. An exponent of 15 stands for the
// maximal precincts and leaves the list empty, which makes the builder write a style without
// precinct bytes.
StyleFields style(uint8_t levels, uint8_t codeBlockLog2, uint8_t precinctLog2 = 15) {
    StyleFields s{levels, codeBlockLog2, codeBlockLog2, {}};
    // One byte for each resolution, and there is one resolution more than there are levels:
    // style(5, 6, 7) gives six bytes of 0x77.
    if (precinctLog2 != 15) s.precincts.assign(levels + 1, uint8_t(precinctLog2 << 4 | precinctLog2));
    return s;
}

uint64_t costOf(const std::vector<uint8_t>& bytes, const char* name) {
    std::string why;
    const auto header = readJ2kHeader(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(header) << name << ": " << why;
    return header ? j2kDecodingCost(*header) : 0;
}
// The cost of what the headers declare, without OpenJPEG's copy of the codestream.
uint64_t structureCostOf(const std::vector<uint8_t>& bytes, const char* name) {
    return costOf(bytes, name) - bytes.size();
}

// Everything within the runtime's size limit that uses 64 x 64 code-blocks and at most 4096 tiles.
TEST(J2kCost, LargestOrdinaryPicturesAreWithinTheBudget) {
    // 4096 x 4096 and 16384 x 1024 both hold 2^24 pixels, and in tiles of 64 both split into 4096
    // tiles, as 64 x 64 and as 256 x 16. The off-the-origin case moves the image's corner to (1,
    // 1) but leaves the tile grid at 0, so the outer tiles are cut while the count stays 4096.
    const struct {
        const char* name;
        CodestreamFields fields;
    } cases[] = {
        {"4096x4096-one-tile", picture(4096, 4096, [](CodestreamFields&) {})},
        {"4096x4096-one-tile-no-levels", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(0, 6); })},
        {"4096x4096-one-tile-32-levels", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(32, 6); })},
        {"4096x4096-one-tile-128-precincts",
         picture(4096, 4096, [](CodestreamFields& f) { f.style = style(5, 6, 7); })},
        {"16384x1024-one-tile", picture(16384, 1024, [](CodestreamFields&) {})},
        {"4096x4096-4096-tiles", picture(4096, 4096, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 64; })},
        {"4096x4096-4096-tiles-4-components-6-levels", picture(4096, 4096,
                                                               [](CodestreamFields& f) {
                                                                   // Six levels halve a 64-sample tile side down to a
                                                                   // single sample, the deepest split that still does
                                                                   // something.
                                                                   f.tileWidth = f.tileHeight = 64, f.components = 4,
                                                                   f.style = style(6, 6);
                                                               })},
        {"4096x4096-4096-tiles-4-components-32-levels", picture(4096, 4096,
                                                                [](CodestreamFields& f) {
                                                                    // A tile side of 64 is down to one sample after six
                                                                    // levels, so the other 26 add resolutions with next
                                                                    // to no samples. The estimate must not let them push
                                                                    // the picture over the budget.
                                                                    f.tileWidth = f.tileHeight = 64, f.components = 4,
                                                                    f.style = style(32, 6);
                                                                })},
        {"16384x1024-4096-tiles", picture(16384, 1024, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 64; })},
        {"4095x4095-4096-tiles-off-the-origin",
         picture(4096, 4096, [](CodestreamFields& f) { f.left = f.top = 1, f.tileWidth = f.tileHeight = 64; })},
        {"40x40-in-1x1-tiles",
         picture(40, 40, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 1, f.style = style(0, 6); })},
        {"4096x4096-20-layers", picture(4096, 4096, [](CodestreamFields& f) { f.layers = 20; })},
    };
    for (const auto& c : cases) {
        // A cost equal to the budget still counts as within it, which matches the strict
        // comparison in the test of refused headers.
        EXPECT_LE(costOf(buildCodestream(c.fields), c.name), kJ2kCostBudget) << c.name;
    }
}

// Headers of a few kilobytes at most that would have OpenJPEG set up gigabytes or work for
// seconds to minutes: refused by the estimate, with the cost in the reason.
TEST(J2kCost, HostileHeadersAreRefusedBeforeOpenJpegSeesThem) {
    // The small code-blocks and precincts raise the number of structures, not the number of
    // samples: 4096 x 4096 samples make 4096 code-blocks of 64 x 64 for a component, but 1048576
    // of 4 x 4. Most cases with many tiles write a single tile-part, since the estimate has to
    // follow from the tile grid in the SIZ segment; 65536 tile-parts of 22 bytes would already
    // take 1.4 MB.
    const struct {
        const char* name;
        CodestreamFields fields;
    } cases[] = {
        {"4096x4096-4x4-code-blocks", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(5, 2); })},
        {"4096x4096-16x16-code-blocks", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(5, 4); })},
        {"4096x4096-4x4-precincts", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(5, 6, 2); })},
        {"4096x4096-16x16-precincts", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(5, 6, 4); })},
        {"4096x4096-32x32-precincts", picture(4096, 4096, [](CodestreamFields& f) { f.style = style(5, 6, 5); })},
        {"4096x4096-4096-tiles-4x4-code-blocks",
         picture(4096, 4096,
                 [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 64, f.style = style(5, 2), f.tileParts = 1; })},
        {"4096x4096-256-tiles-4x4-code-blocks", picture(4096, 4096,
                                                        [](CodestreamFields& f) {
                                                            // Tiles of 256 make a grid of 16 x 16, and each tile
                                                            // then holds 4096 code-blocks of 4 x 4 for a
                                                            // component.
                                                            f.tileWidth = f.tileHeight = 256, f.style = style(5, 2),
                                                            f.tileParts = 1;
                                                        })},
        {"4096x4096-1024-tiles-8x8-precincts", picture(4096, 4096,
                                                       [](CodestreamFields& f) {
                                                           // Tiles of 128 make a grid of 32 x 32, 1024 tiles.
                                                           // The code-blocks stay at 64 x 64 here, so it is the
                                                           // 8 x 8 precincts that have to raise the cost.
                                                           f.tileWidth = f.tileHeight = 128, f.style = style(5, 6, 3),
                                                           f.tileParts = 1;
                                                       })},
        {"4096x4096-65536-tiles",
         picture(4096, 4096,
                 [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 16, f.style = style(0, 6), f.tileParts = 1; })},
        {"16384x1024-in-1x1-tiles",
         picture(16384, 1024,
                 [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 1, f.style = style(0, 6), f.tileParts = 1; })},
        {"65535-layers-64x64-precincts",
         picture(4096, 4096, [](CodestreamFields& f) { f.layers = 65535, f.style = style(5, 6, 6); })},
        {"one-component-4x4-code-blocks-by-coc", picture(4096, 4096,
                                                         [](CodestreamFields& f) {
                                                             // beforeCod stays false, so the COC follows the COD
                                                             // and remains in force for component 1. The estimate
                                                             // has to look at each component's own style, as
                                                             // component 0 still has ordinary code-blocks.
                                                             f.cocs = {{1, style(5, 2)}};
                                                         })},
        {"tile-part-cod-4x4-code-blocks", picture(4096, 4096, [](CodestreamFields& f) { f.tileCods = {style(5, 2)}; })},
    };
    for (const auto& c : cases) {
        const auto bytes = buildCodestream(c.fields);
        // Shows that the cost comes from what the headers declare and not from the amount of data.
        EXPECT_LT(bytes.size(), 16384u) << c.name;
        const uint64_t cost = costOf(bytes, c.name);
        EXPECT_GT(cost, kJ2kCostBudget) << c.name;
        std::string why;
        EXPECT_FALSE(decodeJ2k(bytes.data(), bytes.size(), &why)) << c.name;
        // The message must carry the very number costOf returned, so decodeJ2k has to apply the
        // same estimate and budget. A failure reported by OpenJPEG itself would not contain this
        // text and would fail the test.
        EXPECT_NE(why.find("JPEG 2000: decoding cost " + std::to_string(cost) + " above the budget " +
                           std::to_string(kJ2kCostBudget)),
                  std::string::npos)
            << c.name << ": " << why;
    }
}

// Codestreams whose headers hide from a reader going by lengths what OpenJPEG does with them, or
// ask for work the size of their headers does not suggest: each refused for what it hides, before
// OpenJPEG decodes anything.
TEST(J2kCost, HostileCodestreamsAreRefusedForWhatTheyHide) {
    for (const HostileCodestream& c : hostileCodestreams()) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.hides);
        EXPECT_LT(c.bytes.size(), 1024u);
        std::string why;
        EXPECT_FALSE(decodeJ2k(c.bytes.data(), c.bytes.size(), &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The packets are gone through once for each progression change: what is within the budget with
// none is past it with 31, the most a tile may have.
TEST(J2kCost, ProgressionChangesMultiplyThePacketWork) {
    CodestreamFields f = picture(2048, 2048, [](CodestreamFields& f) {
        f.style = StyleFields{5, 6, 6, std::vector<uint8_t>(6, 0x55)};
        f.layers = 80;
        f.progression = 2;
    });
    const uint64_t without = costOf(buildCodestream(f), "without");
    const uint64_t structure = structureCostOf(buildCodestream(f), "without");
    f.mainExtra = pocSegment(1, 80);
    EXPECT_EQ(structureCostOf(buildCodestream(f), "one"), structure);
    f.mainExtra = pocSegment(31, 80);
    const uint64_t with31 = costOf(buildCodestream(f), "31");
    EXPECT_LE(without, kJ2kCostBudget);
    EXPECT_GT(with31, kJ2kCostBudget);
}

// Tiles too small to share out decode on one thread, whatever the machine; large ones on as many
// as the machine has cores, up to the most a decode takes.
TEST(J2kCost, ThreadsGrowWithTheTileUpToTheCores) {
    // The expected counts fit one thread for each 65536 pixels of a tile, rounded down, at least 1
    // and at most the cores: 800 x 600 is 480000 pixels and gives 7, 512 x 512 gives 4. In the
    // last case the nominal tile is 4096 x 4096, but the image fills only 300 x 300 of it, 90000
    // pixels, hence 1. Zero cores stands for an unknown number and must still give one thread.
    const struct {
        const char* name;
        CodestreamFields fields;
        unsigned cores, threads;
    } cases[] = {
        {"4096x4096-4096-tiles", picture(4096, 4096, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 64; }), 16,
         1},
        {"2048x2048-tiles-of-128", picture(2048, 2048, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 128; }),
         16, 1},
        {"2048x2048-tiles-of-512", picture(2048, 2048, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 512; }),
         16, 4},
        {"800x600-one-tile", picture(800, 600, [](CodestreamFields&) {}), 16, 7},
        {"40x40-one-tile", picture(40, 40, [](CodestreamFields&) {}), 16, 1},
        {"4096x4096-one-tile", picture(4096, 4096, [](CodestreamFields&) {}), 64, media::image::kMostJ2kThreads},
        {"4096x4096-one-tile-on-2-cores", picture(4096, 4096, [](CodestreamFields&) {}), 2, 2},
        {"4096x4096-one-tile-cores-unknown", picture(4096, 4096, [](CodestreamFields&) {}), 0, 1},
        {"tile-larger-than-the-image",
         picture(300, 300, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 4096; }), 16, 1},
    };
    for (const auto& c : cases) {
        const auto bytes = buildCodestream(c.fields);
        const auto header = readJ2kHeader(bytes.data(), bytes.size());
        // Stops the test here, because the next line dereferences the header.
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(media::image::j2kDecodingThreads(*header, c.cores), c.threads) << c.name;
    }
}

// A COC before the COD is overwritten by it, in OpenJPEG as in the estimate.
TEST(J2kCost, CocBeforeCodCostsNothing) {
    const auto plain = buildCodestream(picture(4096, 4096, [](CodestreamFields&) {}));
    const auto overwritten = buildCodestream(picture(4096, 4096, [](CodestreamFields& f) {
        f.cocs = {{1, style(5, 2), true}};
    }));
    EXPECT_EQ(structureCostOf(overwritten, "coc-before-cod"), structureCostOf(plain, "plain"));
}

// A picture in several rows of tiles is shared out among decoders side by side, one for each
// thread up to the tile rows and the most a decode takes, and as many as the budget holds.
TEST(J2kCost, TileRowsAreSharedOutAmongDecodersTheBudgetHolds) {
    const struct {
        const char* name;
        CodestreamFields fields;
        unsigned threads, decoders;
    } cases[] = {
        {"4096x4096-tiles-of-256", picture(4096, 4096, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 256; }),
         15, 15},
        {"4096x4096-tiles-of-256-on-4",
         picture(4096, 4096, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 256; }), 4, 4},
        {"4096x4096-tiles-of-256-on-64",
         picture(4096, 4096, [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 256; }), 64, 16},
        {"2048x2048-two-rows-of-tiles",
         picture(2048, 2048, [](CodestreamFields& f) { f.tileWidth = 2048, f.tileHeight = 1024; }), 15, 2},
        // Two tiles of 8 million pixels, 125 MB each to decode: the budget holds one decoder.
        {"4096x4096-two-rows-of-tiles",
         picture(4096, 4096, [](CodestreamFields& f) { f.tileWidth = 4096, f.tileHeight = 2048; }), 15, 1},
        {"4096x4096-one-tile", picture(4096, 4096, [](CodestreamFields&) {}), 15, 1},
        {"4096x4096-4096-tiles-of-4-components-32-levels",
         picture(
             4096, 4096,
             [](CodestreamFields& f) { f.tileWidth = f.tileHeight = 64, f.components = 4, f.style = style(32, 6); }),
         15, 1},
    };
    for (const auto& c : cases) {
        const auto bytes = buildCodestream(c.fields);
        const auto header = readJ2kHeader(bytes.data(), bytes.size());
        ASSERT_TRUE(header) << c.name;
        const unsigned decoders = media::image::j2kTileDecoders(*header, c.threads);
        EXPECT_EQ(decoders, c.decoders) << c.name;
        EXPECT_LE(j2kDecodingCost(*header, decoders), kJ2kCostBudget) << c.name;
        if (decoders < std::min<unsigned>(c.threads, unsigned(header->tilesDown)) && decoders < 16) {
            EXPECT_GT(j2kDecodingCost(*header, decoders + 1), kJ2kCostBudget) << c.name;
        }
    }
}

// Each of the two conditions is broken alone: a tile width of 32 cuts the 64-pixel image into two
// tiles, and a step of 2 leaves component 0 with 32 x 24 samples while the others keep 64 x 48.
// Either one must switch the choice to decoding tile by tile.
TEST(J2kCost, WholeDecodingOnlyForOneTileWithAFullFirstComponent) {
    const struct {
        const char* name;
        CodestreamFields fields;
        J2kDecoding expected;
    } cases[] = {
        {"one-tile", picture(64, 48, [](CodestreamFields&) {}), J2kDecoding::Whole},
        {"two-tiles", picture(64, 48, [](CodestreamFields& f) { f.tileWidth = 32; }), J2kDecoding::TileByTile},
        {"one-tile-first-component-subsampled", picture(64, 48, [](CodestreamFields& f) { f.firstComponentStep = 2; }),
         J2kDecoding::TileByTile},
    };
    for (const auto& c : cases) {
        const auto bytes = buildCodestream(c.fields);
        const auto header = readJ2kHeader(bytes.data(), bytes.size());
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(j2kDecoding(*header), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tests::image
