// The committed blocks: the picture decodes, the packed module unpacks and plays as the greeting
// plays it (loops, both row parities show, no clipping).
#include <gtest/gtest.h>
#include <libmodplug/modplug.h>

#include <cstdlib>
#include <set>

#include "assets/asset_sizes.h"
#include "assets/data_area.h"
#include "media/constants.h"
#include "media/music/player.h"
#include "tests/assets/greeting_decode.h"
#include "tools/assets/j2k_codec.h"
#include "tools/assets/lzma_pack.h"

namespace tests::assets {
namespace {

using ::tools::assets::Bytes;

// Rebuilds the block whose strings are data-area entries [first, last) as the greeting does, cut to
// `size` bytes; the whole groups of three it rebuilds must fit the greeting's buffer.
Bytes rebuild(int64_t first, int64_t last, int64_t size) {
    const auto area = ::assets::DataArea();
    const std::vector<std::u16string> strings(area.begin() + first, area.begin() + last);
    EXPECT_LE((size + 2) / 3 * 3, ::assets::BlockBytes);
    return decodeWithGreeting(strings, size - 1, static_cast<size_t>(size));
}

TEST(kBlocks, PictureIsAnOpaque800x600Codestream) {
    const Bytes picture = rebuild(::assets::PictureBlock, ::assets::MusicBlock, ::assets::PictureSize);
    ASSERT_GE(picture.size(), 4u);
    EXPECT_EQ(picture[0], 0xFF);
    EXPECT_EQ(picture[1], 0x4F);
    EXPECT_EQ(picture[2], 0xFF);
    EXPECT_EQ(picture[3], 0x51);
    const auto image = ::tools::assets::decodeJ2k(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 800);
    EXPECT_EQ(image->height, 600);
    size_t black = 0;
    for (size_t i = 0; i + 2 < image->rgb.size(); i += 3) {
        black += !image->rgb[i] && !image->rgb[i + 1] && !image->rgb[i + 2];
    }
    EXPECT_EQ(black, 0u) << "pure black turns transparent in the sprite";
}

TEST(kBlocks, PictureDecodesAlikeOnAnyNumberOfThreads) {
    const Bytes picture = rebuild(::assets::PictureBlock, ::assets::MusicBlock, ::assets::PictureSize);
    const auto oneThread = media::image::decodeJ2kOnThreads(picture.data(), picture.size(), 1);
    ASSERT_TRUE(oneThread);
    for (const unsigned threads : {2u, 7u, 16u}) {
        const auto decoded = media::image::decodeJ2kOnThreads(picture.data(), picture.size(), threads);
        ASSERT_TRUE(decoded) << threads;
        EXPECT_TRUE(decoded->rgb == oneThread->rgb) << threads << " threads";
    }
}

class ModuleFromBlock : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes packed = rebuild(::assets::MusicBlock, ::assets::DataAreaStrings, ::assets::PackedModuleSize);
        ASSERT_LE(::assets::ModuleSize, ::assets::BlockBytes);
        const auto unpacked = ::tools::assets::unpackLzma(packed, static_cast<size_t>(::assets::ModuleSize));
        ASSERT_TRUE(unpacked);
        module_ = *unpacked;
        media::music::configurePlayer();
        file_ = ModPlug_Load(module_.data(), static_cast<int>(module_.size()));
        ASSERT_NE(file_, nullptr);
        ModPlug_SetMasterVolume(file_, 512);
    }
    void TearDown() override {
        if (file_) ModPlug_Unload(file_);
    }

    Bytes module_;
    ModPlugFile* file_ = nullptr;
};

TEST_F(ModuleFromBlock, PlaysTheWholeShowWithBothCaptionsAndNoClipping) {
    EXPECT_EQ(ModPlug_NumChannels(file_), 4);
    // One show is 32 s; render a little more than twice that to cross the loop more than once.
    constexpr int kBlockBytes = int(media::kMusicRingHalfBytes);
    constexpr int kBlocks = 120;
    Bytes block(kBlockBytes);
    std::set<int> parities;
    int runs = 0;  // blocks whose row parity differs from the block before
    int previous = -1;
    int peak = 0;
    for (int b = 0; b < kBlocks; ++b) {
        ASSERT_EQ(ModPlug_Read(file_, block.data(), kBlockBytes), kBlockBytes) << "the song ended at block " << b;
        const int parity = ModPlug_GetCurrentRow(file_) % 2;
        parities.insert(parity);
        runs += previous >= 0 && parity != previous;
        previous = parity;
        for (int i = 0; i < kBlockBytes; i += 2) {
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(block[i] | (block[i + 1] << 8)))));
        }
    }
    EXPECT_EQ(parities.size(), 2u);
    EXPECT_GT(runs, kBlocks / 2) << "the caption should change at most block ends";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 32767 * 8 / 10) << "too quiet";
}

}  // namespace
}  // namespace tests::assets
