// The card's picture: what the runtime's decoder would refuse for its headers or its cost is
// refused here, before the show is started, with the decoder's own reason.
#include <string>

#include "media/card/card_parts.h"
#include "media/image/j2k_cost.h"
#include "media/image/j2k_header.h"
#include "media/image/picture.h"

namespace media::card {

std::string readPicture(std::span<const uint8_t> payload, Card& card) {
    if (payload.empty()) return "the card's picture part is empty";
    if (int64_t(payload.size()) > kMaxPictureBytes) {
        return "the card's picture is " + std::to_string(payload.size()) + " bytes, over the limit of " +
               std::to_string(kMaxPictureBytes);
    }
    if (!image::looksLikeJ2k(payload.data(), payload.size())) {
        return "the card's picture is not a JPEG 2000 codestream (it does not start SOC, SIZ)";
    }
    std::string why;
    const auto header = image::readJ2kHeader(payload.data(), payload.size(), &why);
    if (!header) return "the card's picture cannot be shown: " + why;
    const int64_t width = int64_t(header->width()), height = int64_t(header->height());
    if (width > kMaxPictureWidth || height > kMaxPictureHeight) {
        return "the card's picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, larger than the " + std::to_string(kMaxPictureWidth) + " x " +
               std::to_string(kMaxPictureHeight) + " a card may hold";
    }
    if (const uint64_t cost = image::j2kDecodingCost(*header); cost > image::kJ2kCostBudget) {
        return "the card's picture would cost " + std::to_string(cost) + " to decode, over the budget of " +
               std::to_string(image::kJ2kCostBudget);
    }
    card.picture.assign(payload.begin(), payload.end());
    card.pictureWidth = width;
    card.pictureHeight = height;
    return {};
}

}  // namespace media::card
