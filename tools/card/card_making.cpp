#include "tools/card/card_making.h"

#include "media/translation/translation.h"

#include "tools/card/card_captions.h"
#include "tools/card/card_picture.h"
#include "tools/card/card_tune.h"
#include "tools/card/input_file.h"

namespace tools::card {

using media::translation::_;
using media::translation::format;

std::optional<media::card::Card> makeCard(const CardRequest& request, std::string& why) {
    media::card::Card card;
    for (size_t i = 0; i < request.captions.size(); ++i) {
        if (std::string refusal = captionRefusal(request.captions[i]); !refusal.empty()) {
            why = format(_("caption {1}: {2}"), {std::to_string(i + 1), refusal});
            return std::nullopt;
        }
    }
    card.captions = request.captions;

    const auto refuse = [&why](const std::string& file, const std::string& reason) {
        why = file + ": " + reason;
        return std::nullopt;
    };
    std::string reason;
    if (!request.music.empty()) {
        const std::optional<assets::Bytes> module = readInputFile(request.music, media::card::kMaxTuneBytes, reason);
        if (!module) return refuse(request.music, reason);
        std::optional<CardTune> tune = makeCardTune(*module, reason);
        if (!tune) return refuse(request.music, reason);
        card.packedTune = std::move(tune->packed);
        card.tuneBytes = tune->bytes;
    }
    if (!request.picture.empty()) {
        std::optional<SourcePicture> source;
        if (const std::optional<assets::Bytes> bytes = readInputFile(request.picture, kMaxPictureFileBytes, reason))
            source = decodeSourcePicture(*bytes, reason);
        if (!source) return refuse(request.picture, reason);
        std::optional<CardPicture> picture = makeCardPicture(*source, reason);
        if (!picture) return refuse(request.picture, reason);
        card.picture = std::move(picture->codestream);
        card.pictureWidth = picture->width;
        card.pictureHeight = picture->height;
    }
    return card;
}

std::string describeCard(const media::card::Card& card, size_t fileBytes) {
    std::string parts;
    const auto part = [&parts](const std::string& text) { parts += (parts.empty() ? "" : _(", ")) + text; };
    if (!card.picture.empty())
        part(format(_("a {1} x {2} picture in {3} bytes"),
                    {std::to_string(card.pictureWidth), std::to_string(card.pictureHeight),
                     std::to_string(card.picture.size())}));
    if (!card.packedTune.empty())
        part(format(_("a {1}-byte module packed to {2}"),
                    {std::to_string(card.tuneBytes), std::to_string(card.packedTune.size())}));
    if (!card.captions.empty()) part(format(_("{1} captions"), {std::to_string(card.captions.size())}));
    return format(_("{1} bytes: {2}"), {std::to_string(fileBytes), parts});
}

}  // namespace tools::card
