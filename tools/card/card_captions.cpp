#include "tools/card/card_captions.h"

#include "greeting/content.h"
#include "media/card/card.h"

namespace tools::card {

std::string captionRefusal(std::string_view utf8) {
    if (std::string fault = media::card::captionFault(utf8); !fault.empty()) return fault;
    return greeting::UndrawableCaption(utf8);
}

}  // namespace tools::card
