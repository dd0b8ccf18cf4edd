// The card's words: its two captions, each a byte count and its bytes.
#include <iterator>
#include <string>

#include "media/card/caption_check.h"
#include "media/card/card_parts.h"
#include "media/translation/translation.h"

namespace media::card {
namespace {

using translation::_;
using translation::format;
using translation::N_;

// Each caption's name, and what is wrong with one that runs past its part, for each caption.
const char* const kNames[] = {N_("the card's first caption"), N_("the card's second caption")};
const char* const kRunsPast[] = {
    N_("the card's words are damaged: its first caption runs past the end of its part"),
    N_("the card's words are damaged: its second caption runs past the end of its part"),
};
static_assert(std::size(kNames) == kCaptions && std::size(kRunsPast) == kCaptions);

}  // namespace

std::string readWords(std::span<const uint8_t> payload, Card& card) {
    std::string_view captions[kCaptions];
    size_t at = 0;
    for (int64_t i = 0; i < kCaptions; ++i) {
        if (at == payload.size()) {
            return format(
                translation::P_("the card has {1} caption, not {2}", "the card has {1} captions, not {2}", uint64_t(i)),
                {std::to_string(i), std::to_string(kCaptions)});
        }
        const size_t length = payload[at++];
        if (length > payload.size() - at) {
            return _(kRunsPast[i]);
        }
        captions[i] = {reinterpret_cast<const char*>(payload.data() + at), length};
        at += length;
    }
    if (at != payload.size()) return format(_("the card has more than {1} captions"), {std::to_string(kCaptions)});
    for (int64_t i = 0; i < kCaptions; ++i) {
        if (std::string problem = captionProblem(captions[i], _(kNames[i])); !problem.empty()) return problem;
    }
    card.captions.assign(std::begin(captions), std::end(captions));
    return {};
}

}  // namespace media::card
