// A card's captions: two lines of the sender's own words, in any script.
#pragma once

#include <string>
#include <string_view>

namespace tools::card {

// The reason `utf8` cannot be a card's caption, or an empty string when it can: what the card's
// reader refuses (media::card::captionFault: invalid UTF-8, control and bidirectional formatting
// characters, an empty line, the length limits), then a character no installed face has, as the
// show would refuse the card (greeting::UndrawableCaption).
std::string captionRefusal(std::string_view utf8);

}  // namespace tools::card
