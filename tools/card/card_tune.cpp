#include "tools/card/card_tune.h"

#include <algorithm>

#include "media/card/card.h"
#include "media/music/player.h"
#include "media/translation/translation.h"
#include "media/unpack/lzma.h"
#include "tools/assets/lzma_pack.h"

namespace tools::card {

using media::translation::_;
using media::translation::format;

std::optional<CardTune> makeCardTune(const assets::Bytes& module, std::string& why) {
    if (int64_t(module.size()) > media::card::kMaxTuneBytes) {
        why = format(_("the module is {1} bytes, over the limit of {2}"),
                     {std::to_string(module.size()), std::to_string(media::card::kMaxTuneBytes)});
        return std::nullopt;
    }
    media::music::configurePlayer();
    std::string refusal;
    if (!media::music::Module::load(module.data(), module.size(), &refusal)) {
        why = format(_("not a module the show plays: {1}"), {refusal});
        return std::nullopt;
    }
    std::optional<assets::Bytes> packed = assets::packLzmaOnce(module);
    if (!packed) {
        why = _("the LZMA encoder failed on the module");
        return std::nullopt;
    }
    if (int64_t(packed->size()) > media::card::kMaxPackedTuneBytes) {
        why = format(_("the packed module is {1} bytes, over the limit of {2}"),
                     {std::to_string(packed->size()), std::to_string(media::card::kMaxPackedTuneBytes)});
        return std::nullopt;
    }
    assets::Bytes unpacked(module.size());
    if (media::unpack::unpackLzma(packed->data(), int64_t(packed->size()), unpacked.data(), int64_t(unpacked.size())) !=
            int64_t(unpacked.size()) ||
        unpacked != module) {
        why = _("the runtime does not unpack the packed module to the same bytes");
        return std::nullopt;
    }
    return CardTune{std::move(*packed), int64_t(module.size())};
}

}  // namespace tools::card
