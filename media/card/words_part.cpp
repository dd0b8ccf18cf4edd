// The card's words: its two captions, each a byte count and its bytes.
#include <string>

#include "media/card/caption_check.h"
#include "media/card/card_parts.h"

namespace media::card {
namespace {

const char* const kOrdinals[] = {"first", "second"};
static_assert(std::size(kOrdinals) == kCaptions);

}  // namespace

std::string readWords(std::span<const uint8_t> payload, Card& card) {
    std::string_view captions[kCaptions];
    size_t at = 0;
    for (int64_t i = 0; i < kCaptions; ++i) {
        if (at == payload.size()) {
            return "the card has " + std::to_string(i) + (i == 1 ? " caption" : " captions") + ", not " +
                   std::to_string(kCaptions);
        }
        const size_t length = payload[at++];
        if (length > payload.size() - at) {
            return "the card's words are damaged: its " + std::string(kOrdinals[i]) +
                   " caption runs past the end of its part";
        }
        captions[i] = {reinterpret_cast<const char*>(payload.data() + at), length};
        at += length;
    }
    if (at != payload.size()) return "the card has more than " + std::to_string(kCaptions) + " captions";
    for (int64_t i = 0; i < kCaptions; ++i) {
        if (std::string problem = captionProblem(captions[i]); !problem.empty()) {
            return "the card's " + std::string(kOrdinals[i]) + " caption " + problem;
        }
    }
    card.captions.assign(std::begin(captions), std::end(captions));
    return {};
}

}  // namespace media::card
