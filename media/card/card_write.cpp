// Writing a card: the header, then the parts in their order, then the checksum over them.
#include <lzma.h>

#include "media/card/card.h"
#include "media/card/card_layout.h"

namespace media::card {

namespace {

void putLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void putPart(std::vector<uint8_t>& out, const char (&tag)[5], const std::vector<uint8_t>& payload) {
    out.insert(out.end(), tag, tag + 4);
    putLittleEndian(out, payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

std::vector<uint8_t> writeCard(const Card& card) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    putLittleEndian(out, kVersion, 2);
    const bool hasWords = !card.captions.empty();
    putLittleEndian(out, int(!card.picture.empty()) + int(!card.packedTune.empty()) + int(hasWords), 2);
    putLittleEndian(out, 0, 4);  // the checksum, once the parts are in
    if (!card.picture.empty()) putPart(out, kPictureTag, card.picture);
    if (!card.packedTune.empty()) {
        std::vector<uint8_t> payload;
        putLittleEndian(payload, uint64_t(card.tuneBytes), 4);
        payload.insert(payload.end(), card.packedTune.begin(), card.packedTune.end());
        putPart(out, kTuneTag, payload);
    }
    if (hasWords) {
        std::vector<uint8_t> payload;
        for (const std::string& caption : card.captions) {
            payload.push_back(uint8_t(caption.size()));
            payload.insert(payload.end(), caption.begin(), caption.end());
        }
        putPart(out, kWordsTag, payload);
    }
    const uint32_t crc = lzma_crc32(out.data() + kHeaderBytes, out.size() - size_t(kHeaderBytes), 0);
    for (int i = 0; i < 4; ++i) out[size_t(12 + i)] = uint8_t(crc >> (8 * i));
    return out;
}

}  // namespace media::card
