#include "tools/card/card_captions.h"

#include "media/card/card.h"

namespace tools::card {

std::string uncoveredCharacter(std::string_view) { return {}; }

std::string captionRefusal(std::string_view utf8) {
    if (std::string fault = media::card::captionFault(utf8); !fault.empty()) return fault;
    if (std::string missing = uncoveredCharacter(utf8); !missing.empty()) return "no installed face has " + missing;
    return {};
}

}  // namespace tools::card
