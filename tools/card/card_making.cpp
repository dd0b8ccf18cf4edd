#include "tools/card/card_making.h"

#include "tools/card/card_captions.h"
#include "tools/card/card_picture.h"
#include "tools/card/card_tune.h"
#include "tools/card/input_file.h"

namespace tools::card {

std::optional<media::card::Card> makeCard(const CardRequest& request, std::string& why) {
    media::card::Card card;
    for (size_t i = 0; i < request.captions.size(); ++i) {
        if (std::string refusal = captionRefusal(request.captions[i]); !refusal.empty()) {
            why = "caption " + std::to_string(i + 1) + ": " + refusal;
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
    std::string line = std::to_string(fileBytes) + " bytes:";
    const size_t start = line.size();
    const auto part = [&line, start](const std::string& text) { line += (line.size() == start ? " " : ", ") + text; };
    if (!card.picture.empty())
        part("a " + std::to_string(card.pictureWidth) + " x " + std::to_string(card.pictureHeight) + " picture in " +
             std::to_string(card.picture.size()) + " bytes");
    if (!card.packedTune.empty())
        part("a " + std::to_string(card.tuneBytes) + "-byte module packed to " +
             std::to_string(card.packedTune.size()));
    if (!card.captions.empty()) part(std::to_string(card.captions.size()) + " captions");
    return line;
}

}  // namespace tools::card
