#include "tests/card/card_bytes.h"

#include <lzma.h>

#include <iterator>

namespace tests::card {

using media::card::kHeaderBytes;

void putLittleEndian(std::vector<uint8_t>& out, size_t at, uint64_t value, int bytes) {
    if (out.size() < at + size_t(bytes)) out.resize(at + size_t(bytes));
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> sealed(std::vector<uint8_t> card) {
    putLittleEndian(card, 12, lzma_crc32(card.data() + kHeaderBytes, card.size() - size_t(kHeaderBytes), 0), 4);
    return card;
}

std::vector<uint8_t> rawCard(const Parts& parts, uint16_t version) {
    std::vector<uint8_t> card(std::begin(media::card::kMagic), std::end(media::card::kMagic));
    putLittleEndian(card, 8, version, 2);
    putLittleEndian(card, 10, parts.size(), 2);
    putLittleEndian(card, 12, 0, 4);
    for (const auto& [tag, payload] : parts) {
        card.insert(card.end(), tag.begin(), tag.end());
        putLittleEndian(card, card.size(), payload.size(), 4);
        card.insert(card.end(), payload.begin(), payload.end());
    }
    return sealed(card);
}

std::vector<uint8_t> tunePayload(uint32_t tuneBytes, const std::vector<uint8_t>& packed) {
    std::vector<uint8_t> payload;
    putLittleEndian(payload, 0, tuneBytes, 4);
    payload.insert(payload.end(), packed.begin(), packed.end());
    return payload;
}

std::vector<uint8_t> wordsPayload(const std::vector<std::string>& captions) {
    std::vector<uint8_t> payload;
    for (const std::string& caption : captions) {
        payload.push_back(uint8_t(caption.size()));
        payload.insert(payload.end(), caption.begin(), caption.end());
    }
    return payload;
}

Parts partsOf(const media::card::Card& card) {
    Parts parts;
    if (!card.picture.empty()) parts.emplace_back("PICT", card.picture);
    if (!card.packedTune.empty()) parts.emplace_back("TUNE", tunePayload(uint32_t(card.tuneBytes), card.packedTune));
    if (!card.captions.empty()) parts.emplace_back("WORD", wordsPayload(card.captions));
    return parts;
}

}  // namespace tests::card
