// Making a card from the files and words its sender names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/card/card.h"

namespace tools::card {

// What goes on the card: an empty file name or no captions leaves that part out (the show's own).
struct CardRequest {
    std::string picture;                // a picture file (picture_source.h)
    std::string music;                  // a module file (card_tune.h)
    std::vector<std::string> captions;  // none or media::card::kCaptions lines
};

// The card's parts made from the request: captions checked first, then the tune, then the
// picture, each file read within its limit. nullopt, with one line in `why` that names the file or
// the caption at fault ("photo.jpg: not a picture in a format the card takes ..."), when a part
// is refused.
std::optional<media::card::Card> makeCard(const CardRequest& request, std::string& why);

// One line saying what a card holds, for the person who made it.
std::string describeCard(const media::card::Card& card, size_t fileBytes);

}  // namespace tools::card
