// The card's picture: what the runtime's decoder would refuse for its headers or its cost is
// refused here, before the show is started, with the decoder's own reason.
#include <string>

#include "media/card/card_parts.h"
#include "media/image/j2k_cost.h"
#include "media/image/j2k_header.h"
#include "media/image/picture.h"
#include "media/translation/translation.h"

namespace media::card {

using translation::_;
using translation::format;

std::string readPicture(std::span<const uint8_t> payload, Card& card) {
    if (payload.empty()) return _("the card's picture part is empty");
    if (int64_t(payload.size()) > kMaxPictureBytes) {
        return format(_("the card's picture is {1} bytes, over the limit of {2}"),
                      {std::to_string(payload.size()), std::to_string(kMaxPictureBytes)});
    }
    if (!image::looksLikeJ2k(payload.data(), payload.size())) {
        return _("the card's picture is not a JPEG 2000 codestream (it does not start SOC, SIZ)");
    }
    std::string why;
    const auto header = image::readJ2kHeader(payload.data(), payload.size(), &why);
    if (!header) return format(_("the card's picture cannot be shown: {1}"), {why});
    const int64_t width = int64_t(header->width()), height = int64_t(header->height());
    if (width > kMaxPictureWidth || height > kMaxPictureHeight) {
        return format(_("the card's picture is {1} x {2} pixels, larger than the {3} x {4} a card may hold"),
                      {std::to_string(width), std::to_string(height), std::to_string(kMaxPictureWidth),
                       std::to_string(kMaxPictureHeight)});
    }
    if (const uint64_t cost = image::j2kDecodingCost(*header); cost > image::kJ2kCostBudget) {
        return format(_("the card's picture would cost {1} to decode, over the budget of {2}"),
                      {std::to_string(cost), std::to_string(image::kJ2kCostBudget)});
    }
    card.picture.assign(payload.begin(), payload.end());
    card.pictureWidth = width;
    card.pictureHeight = height;
    return {};
}

}  // namespace media::card
