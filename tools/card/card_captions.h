// A card's captions: two lines of the sender's own words, in any script.
#pragma once

#include <string>
#include <string_view>

namespace tools::card {

// The reason `utf8` cannot be a card's caption, or an empty string when it can: what the card's
// reader refuses (media::card::captionFault: invalid UTF-8, control and bidirectional formatting
// characters, an empty line, the length limits), then a character no installed face has.
std::string captionRefusal(std::string_view utf8);

// The first character of `utf8` that no installed face has, named for a person, or an empty
// string when every one is drawn.
// To wire up: once media/setup.h has media::UncoveredCharacter(utf8, family), this calls it with
// the captions' family ("Times", as greeting/text_sprites.cpp opens it). Until then every
// character counts as drawn.
std::string uncoveredCharacter(std::string_view utf8);

}  // namespace tools::card
