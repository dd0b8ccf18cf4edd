#include "tests/card/card_files.h"

#include "tests/image/j2k_encoder.h"
#include "tests/music/module_files.h"
#include "tests/unpack/lzma_packer.h"

namespace tests::card {

using media::card::Card;

std::vector<uint8_t> pictureOf(int width, int height, int components) {
    std::vector<image::J2kComponent> planes(static_cast<size_t>(components));
    for (int c = 0; c < components; ++c) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) planes[size_t(c)].samples.push_back((x * 7 + y * 3 + c * 60) % 256);
        }
    }
    return image::encodeJ2k(width, height, planes);
}

Card withTune(Card card, const std::vector<uint8_t>& module) {
    card.packedTune = unpack::packLzma(module, unpack::EndMarker::Omitted);
    card.tuneBytes = int64_t(module.size());
    return card;
}

Card sampleCard() {
    Card card;
    card.picture = pictureOf(40, 30);
    card.pictureWidth = 40;
    card.pictureHeight = 30;
    card.captions = {"Frohe", "Weihnachten!"};
    return withTune(card, music::toneModule(1, true));
}

std::vector<CardFile> goodCards() {
    const Card sample = sampleCard();
    std::vector<CardFile> cards;
    // Every choice of parts: bit 0 the picture, bit 1 the tune, bit 2 the words.
    for (int parts = 1; parts < 8; ++parts) {
        Card card = sample;
        std::string name = "card";
        if (parts & 1) {
            name += "-picture";
        } else {
            card.picture.clear();
            card.pictureWidth = card.pictureHeight = 0;
        }
        if (parts & 2) {
            name += "-tune";
        } else {
            card.packedTune.clear();
            card.tuneBytes = 0;
        }
        if (parts & 4) name += "-words";
        else card.captions.clear();
        cards.push_back({name, card});
    }
    for (const music::ModuleFile& module : music::acceptedModules()) {
        cards.push_back({"tune-" + module.name, withTune(Card{}, module.bytes)});
    }
    Card fourComponents;
    fourComponents.picture = pictureOf(12, 9, 4);
    fourComponents.pictureWidth = 12;
    fourComponents.pictureHeight = 9;
    cards.push_back({"picture-4-components", fourComponents});
    const std::vector<std::vector<std::string>> captions = {
        {"חג מולד שמח", "عيد ميلاد مجيد"}, {"メリークリスマス", "圣诞快乐"}, {" Merry", "Christmas "}};
    for (size_t i = 0; i < captions.size(); ++i) {
        Card card;
        card.captions = captions[i];
        cards.push_back({"words-" + std::to_string(i + 1), card});
    }
    return cards;
}

}  // namespace tests::card
