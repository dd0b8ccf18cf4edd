// Reading cards: cards of real parts come back as they were written, and a table of hostile cards,
// each damaged, cut, lying or carrying a part the show must not be given, is refused with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/card/card.h"
#include "media/image/j2k_cost.h"
#include "tests/card/caption_cases.h"
#include "tests/card/card_bytes.h"
#include "tests/card/card_files.h"
#include "tests/image/bmp_builder.h"
#include "tests/image/codestream_builder.h"
#include "tests/image/j2k_encoder.h"
#include "tests/music/module_files.h"
#include "tests/unpack/lzma_packer.h"

namespace tests::card {
namespace {

using media::card::Card;
using media::card::readCard;
using media::card::writeCard;

void expectSameCard(const Card& read, const Card& written) {
    EXPECT_EQ(read.picture, written.picture);
    EXPECT_EQ(read.pictureWidth, written.pictureWidth);
    EXPECT_EQ(read.pictureHeight, written.pictureHeight);
    EXPECT_EQ(read.packedTune, written.packedTune);
    EXPECT_EQ(read.tuneBytes, written.tuneBytes);
    EXPECT_EQ(read.captions, written.captions);
}

TEST(CardRead, TheTestsCardsAreLaidOutAsTheWriterLaysThemOut) {
    const Card sample = sampleCard();
    EXPECT_EQ(rawCard(partsOf(sample)), writeCard(sample));
}

TEST(CardRead, CardsOfRealPartsComeBackAsWritten) {
    for (const CardFile& file : goodCards()) {
        SCOPED_TRACE(file.name);
        const auto reading = readCard(writeCard(file.card));
        ASSERT_TRUE(reading.ok) << reading.reason;
        EXPECT_EQ(reading.reason, "");
        expectSameCard(reading.card, file.card);
    }
}

TEST(CardRead, ThePicturesSizeComesFromItsHeaderUpToTheLimits) {
    for (auto [width, height] : {std::pair{800, 600}, {1, 1}, {800, 3}, {3, 600}}) {
        Card card;
        card.picture = pictureOf(width, height);
        const auto reading = readCard(writeCard(card));
        ASSERT_TRUE(reading.ok) << width << " x " << height << ": " << reading.reason;
        EXPECT_EQ(reading.card.pictureWidth, width);
        EXPECT_EQ(reading.card.pictureHeight, height);
    }
}

TEST(CardRead, ATuneIsUnpackedNoFurtherThanTheSizeItDeclares) {
    // A stream holding a megabyte more than the size declared: the module that far is the tune.
    const auto module = music::toneModule(1, true);
    auto longer = module;
    longer.resize(module.size() + (size_t{1} << 20));
    Card card;
    card.packedTune = unpack::packLzma(longer, unpack::EndMarker::Omitted);
    card.tuneBytes = int64_t(module.size());
    const auto reading = readCard(writeCard(card));
    ASSERT_TRUE(reading.ok) << reading.reason;
    expectSameCard(reading.card, card);
}

struct Hostile {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string reason;  // the whole of it, or its start when it ends with "..."
};

// `bytes` with `change` made to them.
std::vector<uint8_t> changed(std::vector<uint8_t> bytes, const std::function<void(std::vector<uint8_t>&)>& change) {
    change(bytes);
    return bytes;
}

std::vector<uint8_t> prefix(const std::vector<uint8_t>& bytes, size_t count) {
    return {bytes.begin(), bytes.begin() + long(count)};
}

std::vector<Hostile> containerCards() {
    const Card sample = sampleCard();
    const auto good = writeCard(sample);
    const Parts parts = partsOf(sample);
    const size_t pictureBytes = parts[0].second.size(), tuneAt = 24 + pictureBytes;
    const size_t wordsAt = tuneAt + 8 + parts[1].second.size(), wordsBytes = parts[2].second.size();
    const std::string followed = "this card is cut short or damaged: its ";
    std::vector<Hostile> cards = {
        {"empty-file", {}, "this is not a greeting card: it does not start as a card does"},
        {"png-file",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
         "this is not a greeting card: it does not start as a card does"},
        {"magic-changed", changed(good, [](auto& b) { b[3] = 'K'; }),
         "this is not a greeting card: it does not start as a card does"},
        {"cut-in-the-magic", prefix(good, 5), "this is not a greeting card: it does not start as a card does"},
        {"cut-in-the-header", prefix(good, 12), "this card is cut short: it ends inside its header, at byte 12"},
        {"header-alone", prefix(good, 16), "this card is cut short: it ends inside the header of its first part"},
        {"cut-in-a-part-header", prefix(good, 20),
         "this card is cut short: it ends inside the header of its first part"},
        {"cut-in-the-picture", prefix(good, 24 + 10),
         followed + "first part says it has " + std::to_string(pictureBytes) + " bytes, and 10 follow"},
        {"cut-between-parts", prefix(good, tuneAt),
         "this card is cut short: it ends inside the header of its second part"},
        {"cut-in-the-tune", prefix(good, tuneAt + 8 + 7),
         followed + "second part says it has " + std::to_string(parts[1].second.size()) + " bytes, and 7 follow"},
        {"last-byte-missing", prefix(good, good.size() - 1),
         followed + "third part says it has " + std::to_string(wordsBytes) + " bytes, and " +
             std::to_string(wordsBytes - 1) + " follow"},
        {"picture-size-lies", changed(good, [&](auto& b) { putLittleEndian(b, 20, pictureBytes + 1000, 4); }),
         followed + "first part says it has " + std::to_string(pictureBytes + 1000) + " bytes, and " +
             std::to_string(good.size() - 24) + " follow"},
        {"words-size-past-4-gib", changed(good, [&](auto& b) { putLittleEndian(b, wordsAt + 4, 0xFFFFFFFF, 4); }),
         followed + "third part says it has 4294967295 bytes, and " + std::to_string(wordsBytes) + " follow"},
        {"words-size-one-short",
         sealed(changed(good, [&](auto& b) { putLittleEndian(b, wordsAt + 4, wordsBytes - 1, 4); })),
         "this card is damaged: 1 byte follows its last part"},
        {"trailing-bytes", sealed(changed(good, [](auto& b) { b.resize(b.size() + 3); })),
         "this card is damaged: 3 bytes follow its last part"},
        {"count-one-short", sealed(changed(good, [](auto& b) { putLittleEndian(b, 10, 2, 2); })),
         "this card is damaged: " + std::to_string(8 + wordsBytes) + " bytes follow its last part"},
        {"count-one-over", sealed(changed(good, [](auto& b) { putLittleEndian(b, 10, 4, 2); })),
         "this card is damaged: it says it holds 4 parts, and a card has at most 3"},
        {"count-65535", changed(good, [](auto& b) { putLittleEndian(b, 10, 65535, 2); }),
         "this card is damaged: it says it holds 65535 parts, and a card has at most 3"},
        {"no-parts", rawCard({}), "this card is empty: it holds no parts"},
        {"checksum-changed", changed(good, [](auto& b) { b[13] ^= 0x40; }),
         "this card is damaged: its checksum does not match"},
        {"caption-changed", changed(good, [](auto& b) { b[b.size() - 2] ^= 0x01; }),
         "this card is damaged: its checksum does not match"},
        {"picture-byte-changed", changed(good, [](auto& b) { b[100] ^= 0x80; }),
         "this card is damaged: its checksum does not match"},
        {"version-2", rawCard(parts, 2),
         "this card is of version 2: it needs a newer program than this one, which reads cards up to version 1"},
        {"version-65535", rawCard(parts, 65535),
         "this card is of version 65535: it needs a newer program than this one, which reads cards up to version 1"},
        {"version-0", rawCard(parts, 0), "this card is damaged: it says it is of version 0, which no card is"},
        {"two-words", rawCard({parts[2], parts[2]}), "this card is damaged: it holds two \"WORD\" parts"},
        {"two-pictures", rawCard({parts[0], parts[0], parts[2]}), "this card is damaged: it holds two \"PICT\" parts"},
        {"words-before-picture", rawCard({parts[2], parts[0]}),
         "this card is damaged: its \"PICT\" part comes after its \"WORD\" part"},
        {"tune-before-picture", rawCard({parts[1], parts[0], parts[2]}),
         "this card is damaged: its \"PICT\" part comes after its \"TUNE\" part"},
        {"picture-after-words", rawCard({parts[0], parts[2], parts[0]}),
         "this card is damaged: its \"PICT\" part comes after its \"WORD\" part"},
        {"unknown-tag", rawCard({parts[0], {"SNOW", {1, 2, 3}}}),
         "this card holds a part this program does not know (its tag is \"SNOW\")"},
        {"lower-case-tag", rawCard({{"pict", parts[0].second}}),
         "this card holds a part this program does not know (its tag is \"pict\")"},
        {"binary-tag", rawCard({{std::string("\0\x01\xFE\x7F", 4), {}}}),
         "this card holds a part this program does not know (its tag is of bytes 00 01 FE 7F)"},
    };
    std::vector<uint8_t> oversized(size_t(media::card::kMaxFileBytes + 1));
    std::copy(good.begin(), good.end(), oversized.begin());
    cards.push_back({"over-8-mib", oversized, "this card is 8388609 bytes, over the limit of 8388608"});
    return cards;
}

std::vector<Hostile> pictureCards() {
    const auto picture = [](std::vector<uint8_t> bytes) { return rawCard({{"PICT", std::move(bytes)}}); };
    std::vector<uint8_t> overLimit = pictureOf(8, 8);
    overLimit.resize(size_t(media::card::kMaxPictureBytes + 1));
    std::vector<image::J2kComponent> grey(1);
    grey[0].samples.assign(8 * 8, 128);
    const std::string notJ2k = "the card's picture is not a JPEG 2000 codestream (it does not start SOC, SIZ)";
    return {
        {"picture-empty", picture({}), "the card's picture part is empty"},
        {"picture-over-2-mib", picture(overLimit), "the card's picture is 2097153 bytes, over the limit of 2097152"},
        {"picture-801-wide", picture(pictureOf(801, 2)),
         "the card's picture is 801 x 2 pixels, larger than the 800 x 600 a card may hold"},
        {"picture-601-high", picture(pictureOf(2, 601)),
         "the card's picture is 2 x 601 pixels, larger than the 800 x 600 a card may hold"},
        {"picture-jp2-file",
         picture(image::encodeJ2k(8, 8, std::vector<image::J2kComponent>(3, grey[0]), image::J2kFormat::Jp2File)),
         notJ2k},
        {"picture-bmp", picture(image::sampleBmp24()), notJ2k},
        {"picture-one-component", picture(image::encodeJ2k(8, 8, grey)),
         "the card's picture cannot be shown: JPEG 2000: 1 component; 3 or 4 needed"},
        {"picture-cut-in-siz", picture(prefix(pictureOf(8, 8), 20)),
         "the card's picture cannot be shown: JPEG 2000: the codestream ends inside its SIZ segment"},
    };
}

std::vector<Hostile> tuneCards() {
    const auto tune = [](uint32_t tuneBytes, const std::vector<uint8_t>& packed) {
        return rawCard({{"TUNE", tunePayload(tuneBytes, packed)}});
    };
    const auto module = music::toneModule(1, true);
    const auto packed = unpack::packLzma(module, unpack::EndMarker::Omitted);
    const uint32_t size = uint32_t(module.size());
    auto badProperties = packed;
    badProperties[0] = 0xFF;
    const auto zeros = unpack::packLzma(std::vector<uint8_t>(size_t(media::card::kMaxTuneBytes) + 4096, 0),
                                        unpack::EndMarker::Omitted);
    std::vector<Hostile> cards = {
        {"tune-without-its-size", rawCard({{"TUNE", {1, 0, 0}}}),
         "the card's tune part is too short to hold the tune's size"},
        {"tune-of-0-bytes", tune(0, packed), "the card's tune declares a size of 0 bytes"},
        {"tune-over-16-mib", tune(uint32_t(media::card::kMaxTuneBytes + 1), packed),
         "the card's tune would unpack to 16777217 bytes, over the limit of 16777216"},
        {"tune-of-4-gib", tune(0xFFFFFFFF, packed),
         "the card's tune would unpack to 4294967295 bytes, over the limit of 16777216"},
        {"tune-packed-over-4-mib", tune(size, std::vector<uint8_t>(size_t(media::card::kMaxPackedTuneBytes + 1))),
         "the card's tune is 4194305 bytes packed, over the limit of 4194304"},
        {"tune-stream-short", tune(size + 100, packed),
         "the card's tune cannot be unpacked: its packed bytes are damaged or give fewer than the " +
             std::to_string(size + 100) + " bytes it declares"},
        {"tune-stream-cut", tune(size, prefix(packed, packed.size() / 2)),
         "the card's tune cannot be unpacked: its packed bytes are damaged or give fewer than the " +
             std::to_string(size) + " bytes it declares"},
        {"tune-bad-properties", tune(size, badProperties),
         "the card's tune cannot be unpacked: its packed bytes are damaged or give fewer than the " +
             std::to_string(size) + " bytes it declares"},
        {"tune-no-packed-bytes", tune(size, {}),
         "the card's tune cannot be unpacked: its packed bytes are damaged or give fewer than the " +
             std::to_string(size) + " bytes it declares"},
        // A few kilobytes that would unpack to more than the limit: read to the limit, then refused
        // for what they are.
        {"tune-lzma-bomb", tune(uint32_t(media::card::kMaxTuneBytes), zeros),
         "the card's tune is not a module this program plays: no tracker module signature (MOD, XM, S3M, IT or MTM)"},
    };
    for (const music::ModuleFile& refused : music::refusedModules()) {
        cards.push_back(
            {"tune-" + refused.name,
             tune(uint32_t(refused.bytes.size()), unpack::packLzma(refused.bytes, unpack::EndMarker::Omitted)),
             "the card's tune is not a module this program plays: ..."});
    }
    return cards;
}

std::vector<Hostile> wordsCards() {
    const auto words = [](std::vector<uint8_t> payload) { return rawCard({{"WORD", std::move(payload)}}); };
    std::vector<Hostile> cards = {
        {"words-empty", words({}), "the card has 0 captions, not 2"},
        {"one-caption", words(wordsPayload({"Frohe"})), "the card has 1 caption, not 2"},
        {"three-captions", words(wordsPayload({"Frohe", "Weihnachten", "!"})), "the card has more than 2 captions"},
        {"first-caption-runs-past", words({9, 'a', 'b'}),
         "the card's words are damaged: its first caption runs past the end of its part"},
        {"second-caption-runs-past", words({1, 'a', 255, 'b'}),
         "the card's words are damaged: its second caption runs past the end of its part"},
        {"first-caption-control", words(wordsPayload({"\x1B[2J", "ok"})),
         "the card's first caption holds a control character (U+001B)"},
    };
    for (const RefusedCaption& c : refusedCaptions()) {
        if (c.caption.size() > 255) continue;  // a card cannot hold its length
        cards.push_back({"second-caption-" + std::string(c.name), words(wordsPayload({"Frohe", c.caption})),
                         "the card's second caption " + c.problem});
    }
    return cards;
}

TEST(CardRead, HostileCardsAreRefusedWithTheirReasons) {
    for (const auto& table : {containerCards(), pictureCards(), tuneCards(), wordsCards()}) {
        for (const Hostile& c : table) {
            SCOPED_TRACE(c.name);
            const auto reading = readCard(c.bytes);
            EXPECT_FALSE(reading.ok);
            if (c.reason.ends_with("..."))
                EXPECT_TRUE(reading.reason.starts_with(c.reason.substr(0, c.reason.size() - 3))) << reading.reason;
            else EXPECT_EQ(reading.reason, c.reason);
            EXPECT_EQ(reading.reason.find('\n'), std::string::npos);
            EXPECT_TRUE(reading.card.picture.empty() && reading.card.packedTune.empty() &&
                        reading.card.captions.empty());
        }
    }
}

TEST(CardRead, APictureOverTheBudgetIsRefusedWithTheDecodersOwnEstimate) {
    image::CodestreamFields tiny;
    tiny.tileWidth = tiny.tileHeight = 4;
    tiny.tileParts = 1;
    const auto codestream = image::buildCodestream(tiny);
    const auto header = media::image::readJ2kHeader(codestream.data(), codestream.size());
    ASSERT_TRUE(header);
    const uint64_t cost = media::image::j2kDecodingCost(*header);
    ASSERT_GT(cost, media::image::kJ2kCostBudget);
    EXPECT_EQ(readCard(rawCard({{"PICT", codestream}})).reason,
              "the card's picture would cost " + std::to_string(cost) + " to decode, over the budget of " +
                  std::to_string(media::image::kJ2kCostBudget));
}

}  // namespace
}  // namespace tests::card
