// What is wrong with a caption, in a sentence about the caption under the name it is given: the
// card's reader names which of its captions it is, captionFault says "the caption".
#pragma once

#include <string>
#include <string_view>

namespace media::card {

// Empty for a caption a card may carry; otherwise, for the first fault in the order captionFault
// (media/card/card.h) lists them, a sentence such as "<name> is empty", "<name> is not valid UTF-8:
// an overlong encoding at byte 3" or "<name> holds a control character (U+0007)", translated
// (media/translation/translation.h), with `name` (translated too) as its subject.
std::string captionProblem(std::string_view utf8, std::string_view name);

}  // namespace media::card
