// The card's tune and captions: a module packed so that the runtime unpacks it to its own bytes,
// other music refused with the player's reason, captions stored as given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "media/card/card.h"
#include "media/music/module_format.h"
#include "media/unpack/lzma.h"
#include "tests/support/tool_run.h"
#include "tools/assets/carol.h"
#include "tools/assets/file_bytes.h"
#include "tools/card/card_making.h"
#include "tools/card/card_tune.h"

namespace tests::card_tool {
namespace {

namespace fs = std::filesystem;
using tools::assets::Bytes;

TEST(CardTune, ModuleIsPackedAsTheRuntimeUnpacksIt) {
    const Bytes module = tools::assets::writeModFile(tools::assets::makeCarol());
    std::string why;
    const std::optional<tools::card::CardTune> tune = tools::card::makeCardTune(module, why);
    ASSERT_TRUE(tune) << why;
    EXPECT_EQ(tune->bytes, int64_t(module.size()));
    EXPECT_LT(tune->packed.size(), module.size());
    Bytes unpacked(module.size());
    ASSERT_EQ(media::unpack::unpackLzma(tune->packed.data(), int64_t(tune->packed.size()), unpacked.data(),
                                        int64_t(unpacked.size())),
              int64_t(unpacked.size()));
    EXPECT_EQ(unpacked, module);
}

// Music in a format the player is not offered is refused with the reason trackerFormat gives.
TEST(CardTune, OtherMusicIsRefusedWithThePlayersReason) {
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
    Bytes noise(3000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 % 253);
    for (const Bytes& bytes : {midi, noise}) {
        std::string reason;
        EXPECT_TRUE(media::music::trackerFormat(bytes.data(), bytes.size(), &reason).empty());
        std::string why;
        EXPECT_FALSE(tools::card::makeCardTune(bytes, why));
        EXPECT_NE(why.find(reason), std::string::npos) << why << "\n  wanted: " << reason;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

// Captions in many scripts go on the card byte for byte, beside a picture-less, tune-less card.
TEST(CardCaptions, CaptionsInAnyScriptAreStoredAsGiven) {
    const std::vector<std::vector<std::string>> pairs = {
        {"Joyeux Noël", "Весёлого Рождества"},
        {"Καλά Χριστούγεννα", "メリークリスマス"},
        {"圣诞快乐", "메리 크리스마스"},
        {"חג מולד שמח", "عيد ميلاد مجيد"},
        {"क्रिसमस की शुभकामनाएं", "Frohe Weihnachten!"},
    };
    for (const std::vector<std::string>& captions : pairs) {
        std::string why;
        const std::optional<media::card::Card> card = tools::card::makeCard({"", "", captions}, why);
        ASSERT_TRUE(card) << captions[0] << ": " << why;
        EXPECT_EQ(card->captions, captions);
        EXPECT_TRUE(card->picture.empty());
        EXPECT_TRUE(card->packedTune.empty());
    }
}

// A caption the card's reader would refuse is refused by the tool, with the reader's reason and
// the caption's number.
TEST(CardCaptions, CaptionsTheReaderRefusesAreRefused) {
    for (const std::string& bad : {std::string("Frohe \xC3"), std::string("a\x07"), std::string(""),
                                   std::string("\xE2\x80\xAE"
                                               "abc"),
                                   std::string(300, 'x')}) {
        const std::string fault = media::card::captionFault(bad);
        EXPECT_FALSE(fault.empty());
        std::string why;
        EXPECT_FALSE(tools::card::makeCard({"", "", {"Frohe", bad}}, why));
        EXPECT_EQ(why, "caption 2: " + fault);
    }
}

}  // namespace
}  // namespace tests::card_tool
