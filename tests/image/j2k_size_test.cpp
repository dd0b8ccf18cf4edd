// The SIZ check that keeps hostile headers away from OpenJPEG.
#include "media/image/j2k_size.h"

#include <gtest/gtest.h>

#include <functional>

#include "media/image/picture.h"
#include "tests/image/j2k_encoder.h"

namespace tests::image {
namespace {

using media::image::decodeJ2k;
using media::image::hasAcceptableSize;
using media::image::kMaxPictureSide;

// The defaults describe an acceptable picture of 800 x 600 in one tile, so a case changes just the
// fields it is about.
struct Siz {
    uint32_t gridWidth = 800, gridHeight = 600, left = 0, top = 0;
    uint32_t tileWidth = 800, tileHeight = 600, tileLeft = 0, tileTop = 0;
    uint16_t components = 3;
};

// SOC, then a SIZ segment with these fields and 8-bit components, then a few zero bytes.
std::vector<uint8_t> codestream(const Siz& s) {
    // The edits and cuts in the tests rely on these offsets: markers in bytes 0 to 3, segment
    // length in 4 and 5, a zero field in 6 and 7, the eight sizes in 8 to 39, the component count
    // in 40 and 41.
    std::vector<uint8_t> out = {0xFF, 0x4F, 0xFF, 0x51};
    const auto put16 = [&](uint32_t v) { out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)}); };
    const auto put32 = [&](uint32_t v) { put16(v >> 16), put16(v & 0xFFFF); };
    // The length counts itself but not the marker: 2 + 2 + 32 + 2 = 38 bytes, plus 3 per
    // component, so 47 for three. Even 16384 components give 49190, which still fits 16 bits.
    put16(38 + 3u * s.components);
    put16(0);
    for (uint32_t v : {s.gridWidth, s.gridHeight, s.left, s.top, s.tileWidth, s.tileHeight, s.tileLeft, s.tileTop})
        put32(v);
    put16(s.components);
    // The depth is stored less one, so 7 means 8 unsigned bits; the two ones mean no subsampling.
    for (int c = 0; c < s.components; ++c) out.insert(out.end(), {7, 1, 1});
    out.insert(out.end(), 16, 0);
    return out;
}

Siz with(std::function<void(Siz&)> change) {
    Siz s;
    change(s);
    return s;
}

TEST(J2kSize, AcceptsOrdinaryHeaders) {
    const auto encoded = sampleJ2k();
    EXPECT_TRUE(hasAcceptableSize(encoded.data(), encoded.size()));
    const Siz accepted[] = {
        {},
        with([](Siz& s) { s.components = 4; }),
        with([](Siz& s) { s.tileWidth = s.tileHeight = 128; }),                                     // 7 × 5 tiles
        with([](Siz& s) { s.gridWidth = s.gridHeight = 4096, s.tileWidth = s.tileHeight = 128; }),  // 1024 tiles
        with([](Siz& s) { s.left = 100, s.top = 50, s.tileLeft = 64, s.tileTop = 32; }),
    };
    for (const Siz& s : accepted) {
        const auto bytes = codestream(s);
        EXPECT_TRUE(hasAcceptableSize(bytes.data(), bytes.size())) << s.gridWidth << " x " << s.gridHeight;
    }
}

TEST(J2kSize, RefusesHostileOrBrokenHeaders) {
    // The sizes sit just past a limit where there is one: 4096 / 127 rounds up to 33 columns, and
    // 33 x 32 rows = 1056 tiles, against the accepted 1024. A side of 4097 is within the side
    // limit, but its square exceeds the accepted 4096 x 4096 pixels. With left = 300 and tiles 200
    // wide, the first tile ends before the image begins.
    const struct {
        const char* name;
        Siz siz;
        const char* reason;
    } refused[] = {
        {"2-components", with([](Siz& s) { s.components = 2; }), "2 components; 3 or 4 needed"},
        {"16384-components", with([](Siz& s) { s.components = 16384; }), "16384 components"},
        {"1056-tiles", with([](Siz& s) { s.gridWidth = s.gridHeight = 4096, s.tileWidth = 127, s.tileHeight = 128; }),
         "1056 tiles"},
        {"65535-tiles", with([](Siz& s) { s.gridWidth = s.gridHeight = 65535, s.tileWidth = s.tileHeight = 256; }),
         "on a side"},
        {"wider-than-side-limit",
         with([](Siz& s) { s.gridWidth = s.tileWidth = kMaxPictureSide + 1, s.gridHeight = s.tileHeight = 1; }),
         "16385 x 1 pixels"},
        {"too-many-pixels", with([](Siz& s) { s.gridWidth = s.gridHeight = s.tileWidth = s.tileHeight = 4097; }),
         "in all"},
        {"image-starts-past-grid", with([](Siz& s) { s.left = 800; }), "image area is empty"},
        {"zero-tile-size", with([](Siz& s) { s.tileWidth = 0; }), "tile grid does not cover"},
        {"tiles-start-inside-image", with([](Siz& s) { s.tileLeft = 10; }), "tile grid does not cover"},
        {"first-tile-misses-image", with([](Siz& s) { s.left = 300, s.tileWidth = 200; }), "tile grid does not cover"},
    };
    for (const auto& c : refused) {
        const auto bytes = codestream(c.siz);
        std::string why;
        EXPECT_FALSE(hasAcceptableSize(bytes.data(), bytes.size(), &why)) << c.name;
        // Matching the reason keeps a case from passing because some other check refused it.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_FALSE(decodeJ2k(bytes.data(), bytes.size())) << c.name;
    }
    const auto good = codestream(Siz{});
    auto wrongLength = good;
    wrongLength[5] += 1;
    EXPECT_FALSE(hasAcceptableSize(wrongLength.data(), wrongLength.size())) << "segment length";
    // The cuts fall before any byte, before the segment length, inside the component count, and
    // one byte short of the 51 that the markers and segment take.
    for (size_t keep : {size_t{0}, size_t{4}, size_t{41}, size_t{50}}) {
        EXPECT_FALSE(hasAcceptableSize(good.data(), keep)) << "cut to " << keep;
    }
    EXPECT_FALSE(hasAcceptableSize(nullptr, 100));
}

}  // namespace
}  // namespace tests::image
