// What is wrong with a caption, worded to follow the caption's name: the card's reader names which
// of its captions it is, captionFault says "the caption".
#pragma once

#include <string>
#include <string_view>

namespace media::card {

// Empty for a caption a card may carry; otherwise a phrase such as "is empty", "is not valid
// UTF-8: an overlong encoding at byte 3" or "holds a control character (U+0007)", for the first
// fault in the order captionFault (media/card/card.h) lists them.
std::string captionProblem(std::string_view utf8);

}  // namespace media::card
