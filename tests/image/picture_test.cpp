// Choosing the decoder: BMP first, then JPEG 2000, and a recognising format's verdict is final.
#include "media/image/picture.h"

#include <gtest/gtest.h>

#include "tests/image/bmp_builder.h"
#include "tests/image/j2k_encoder.h"
#include "tests/image/picture_check.h"

namespace tests::image {
namespace {

using media::image::decodeBmp;
using media::image::decodeJ2k;
using media::image::decodePicture;

// Each result is compared with that of the format's own decoder, so this tests the choice of
// decoder and not the pixels themselves.
TEST(DecodePicture, HandsEachFormatToItsDecoder) {
    const auto bmp = sampleBmp24();
    const auto j2k = sampleJ2k();
    const auto fromBmp = decodePicture(bmp.data(), bmp.size());
    const auto fromJ2k = decodePicture(j2k.data(), j2k.size());
    ASSERT_TRUE(fromBmp);
    ASSERT_TRUE(fromJ2k);
    EXPECT_EQ(fromBmp->rgb, decodeBmp(bmp.data(), bmp.size())->rgb);
    EXPECT_EQ(fromJ2k->rgb, decodeJ2k(j2k.data(), j2k.size())->rgb);
    // The string starts out filled to show that success clears it.
    std::string why = "left from before";
    EXPECT_TRUE(decodePicture(j2k.data(), j2k.size(), &why));
    EXPECT_EQ(why, "") << "a decoded picture leaves no reason behind";
}

TEST(DecodePicture, RefusesWhatNoFormatTakes) {
    const auto j2k = sampleJ2k();
    auto bmpWithReserved = sampleBmp24();
    // Bytes 6 to 9 of a BMP file header are reserved. Setting one leaves the leading letters
    // intact, yet the file must no longer count as a BMP, so the refusal is the general one.
    bmpWithReserved[7] = 1;
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    // Three bytes are one short of the SOC and SIZ markers together. The last case pairs a null
    // pointer with a non-zero count, so the count alone must not lead to a read.
    const struct {
        const char* name;
        const uint8_t* bytes;
        size_t count;
    } cases[] = {
        {"bmp-with-reserved-field", bmpWithReserved.data(), bmpWithReserved.size()},
        {"text", text.data(), text.size()},
        {"3-bytes-of-a-codestream", j2k.data(), 3},
        {"nothing", nullptr, 0},
        {"null-with-a-count", nullptr, 1000},
    };
    for (const auto& c : cases) {
        // A refusal that left this text in place would fail the match below.
        std::string why = "left from before";
        EXPECT_TRUE(
            refusedFor(c.name, decodePicture(c.bytes, c.count, &why), why, "neither a BMP nor a JPEG 2000 codestream"));
    }
}

}  // namespace
}  // namespace tests::image
