// Choosing the decoder: BMP first, then JPEG 2000, and a recognising format's verdict is final.
#include "media/image/picture.h"

#include <gtest/gtest.h>

#include "tests/image/bmp_builder.h"
#include "tests/image/j2k_encoder.h"

namespace media::image {
namespace {

TEST(DecodePicture, HandsEachFormatToItsDecoder) {
    const auto bmp = testing::sampleBmp24();
    const auto j2k = testing::sampleJ2k();
    const auto fromBmp = decodePicture(bmp.data(), bmp.size());
    const auto fromJ2k = decodePicture(j2k.data(), j2k.size());
    ASSERT_TRUE(fromBmp);
    ASSERT_TRUE(fromJ2k);
    EXPECT_EQ(fromBmp->rgb, decodeBmp(bmp.data(), bmp.size())->rgb);
    EXPECT_EQ(fromJ2k->rgb, decodeJ2k(j2k.data(), j2k.size())->rgb);
}

TEST(DecodePicture, RefusesWhatNoFormatTakes) {
    const auto j2k = testing::sampleJ2k();
    auto bmpWithReserved = testing::sampleBmp24();
    bmpWithReserved[7] = 1;
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_FALSE(decodePicture(bmpWithReserved.data(), bmpWithReserved.size()));
    EXPECT_FALSE(decodePicture(text.data(), text.size()));
    EXPECT_FALSE(decodePicture(j2k.data(), 3));
    EXPECT_FALSE(decodePicture(nullptr, 0));
    EXPECT_FALSE(decodePicture(nullptr, 1000));
}

}  // namespace
}  // namespace media::image
