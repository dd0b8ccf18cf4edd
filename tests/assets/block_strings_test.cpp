// Text packing: bytes to strings of code units, read back by the greeting's own block decoder, and the
// committed data area's shape.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/data_area.h"
#include "greeting/block_strings.h"
#include "tests/assets/greeting_decode.h"

namespace tests::assets {
namespace {

using ::greeting::packBlockStrings;
using ::tools::assets::Bytes;

// Checks the string lengths of one packed block: 68, then 76s, then the rest; all even.
void expectBlockShape(const std::vector<std::u16string>& strings, size_t units) {
    size_t total = 0;
    for (size_t i = 0; i < strings.size(); ++i) {
        const size_t n = strings[i].size();
        const size_t want = i == 0 ? ::greeting::kFirstStringUnits : ::greeting::kStringUnits;
        if (i + 1 < strings.size()) {
            EXPECT_EQ(n, want) << "string " << i;
        } else {
            EXPECT_GT(n, 0u);
            EXPECT_LE(n, want);
        }
        EXPECT_EQ(n % 2, 0u) << "string " << i;
        for (char16_t u : strings[i]) {
            EXPECT_TRUE(u >= 0x5000 && u <= 0x5FFF) << "string " << i;
        }
        total += n;
    }
    EXPECT_EQ(total, units);
}

TEST(TextPack, KnownGroupAndBitsAboveElevenIgnored) {
    const auto strings = packBlockStrings(Bytes{0x12, 0x36, 0x45}, 0);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0], u"\u5123\u5456");
    EXPECT_EQ(decodeWithGreeting({u"\uA123\u0456"}, 2, 3), (Bytes{0x12, 0x36, 0x45}));
    // An odd string's last unit pairs with 0.
    EXPECT_EQ(decodeWithGreeting({u"\u5123"}, 2, 3), (Bytes{0x12, 0x30, 0x00}));
}

TEST(TextPack, RoundTripsEverySizeAroundTheStringEdges) {
    const uint8_t filler = 0xA5;
    for (size_t size : {0u, 1u, 2u, 3u, 101u, 102u, 103u, 104u, 215u, 216u, 217u, 5486u, 19477u}) {
        Bytes block(size);
        for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 131 + (i >> 7) * 17);
        const auto strings = packBlockStrings(block, filler);
        const size_t groups = (size + 2) / 3;
        expectBlockShape(strings, groups * 2);

        const Bytes rebuilt = decodeWithGreeting(strings, static_cast<int64_t>(size) - 1, groups * 3);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), rebuilt.begin())) << size;
        for (size_t i = size; i < rebuilt.size(); ++i) EXPECT_EQ(rebuilt[i], filler) << size;
    }
}

TEST(TextPack, CommittedDataAreaHasTwoBlocksOfTheRightShape) {
    const auto area = ::assets::DataArea();
    ASSERT_EQ(static_cast<int64_t>(area.size()), ::assets::DataAreaStrings);
    const std::vector<std::u16string> strings(area.begin(), area.end());
    const std::vector<std::u16string> picture(strings.begin(), strings.begin() + ::assets::MusicBlock);
    const std::vector<std::u16string> music(strings.begin() + ::assets::MusicBlock, strings.end());
    expectBlockShape(picture, static_cast<size_t>((::assets::PictureSize + 2) / 3 * 2));
    expectBlockShape(music, static_cast<size_t>((::assets::PackedModuleSize + 2) / 3 * 2));
    EXPECT_EQ(::assets::PictureLastIndex, ::assets::PictureSize - 1);
    EXPECT_EQ(::assets::MusicLastIndex, ::assets::PackedModuleSize - 1);
}

}  // namespace
}  // namespace tests::assets
