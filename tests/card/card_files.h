// Cards made here from real parts, for the card tests and the fuzzing seeds: a codestream
// OpenJPEG encoded, modules the player plays packed with liblzma, captions in several scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/card/card.h"

namespace tests::card {

// A lossless codestream of a width × height gradient in `components` (3 or 4) components.
std::vector<uint8_t> pictureOf(int width, int height, int components = 3);

// `module` packed as a card carries it: the packed bytes, and its size as tuneBytes.
media::card::Card withTune(media::card::Card card, const std::vector<uint8_t>& module);

// A card with all three parts: a 40 × 30 picture, a MOD tune and two captions.
media::card::Card sampleCard();

struct CardFile {
    std::string name;  // for a test's or a seed's name
    media::card::Card card;
};

// Cards readCard takes: the sample, each part alone and each pair of them, a tune in every module
// format the player is offered, a 4-component picture, captions in right-to-left and CJK scripts.
std::vector<CardFile> goodCards();

}  // namespace tests::card
