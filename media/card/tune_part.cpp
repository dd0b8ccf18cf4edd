// The card's tune: its sizes checked, then unpacked into exactly the size it declares so that no
// stream can make it larger, and offered to the format check the player's own loading goes through.
#include <memory>
#include <string>

#include "media/card/card_parts.h"
#include "media/image/byte_reader.h"
#include "media/music/module_format.h"
#include "media/translation/translation.h"
#include "media/unpack/lzma.h"

namespace media::card {
namespace {

using translation::_;
using translation::format;

constexpr size_t kSizeBytes = 4;

}  // namespace

std::string readTune(std::span<const uint8_t> payload, Card& card) {
    const image::ByteReader in(payload.data(), payload.size());
    const auto declared = in.u32(0);
    if (!declared) return _("the card's tune part is too short to hold the tune's size");
    const int64_t packedBytes = int64_t(payload.size() - kSizeBytes);
    if (packedBytes > kMaxPackedTuneBytes) {
        return format(_("the card's tune is {1} bytes packed, over the limit of {2}"),
                      {std::to_string(packedBytes), std::to_string(kMaxPackedTuneBytes)});
    }
    const int64_t tuneBytes = *declared;
    if (tuneBytes == 0) return _("the card's tune declares a size of 0 bytes");
    if (tuneBytes > kMaxTuneBytes) {
        return format(_("the card's tune would unpack to {1} bytes, over the limit of {2}"),
                      {std::to_string(tuneBytes), std::to_string(kMaxTuneBytes)});
    }
    // Uninitialised: unpackLzma writes every byte it reports.
    const auto tune = std::make_unique_for_overwrite<uint8_t[]>(size_t(tuneBytes));
    if (unpack::unpackLzma(payload.data() + kSizeBytes, packedBytes, tune.get(), tuneBytes) != tuneBytes) {
        return format(_("the card's tune cannot be unpacked: its packed bytes are damaged or give fewer than the {1} "
                        "bytes it declares"),
                      {std::to_string(tuneBytes)});
    }
    std::string why;
    if (music::trackerFormat(tune.get(), size_t(tuneBytes), &why).empty()) {
        return format(_("the card's tune is not a module this program plays: {1}"), {why});
    }
    card.packedTune.assign(payload.begin() + kSizeBytes, payload.end());
    card.tuneBytes = tuneBytes;
    return {};
}

}  // namespace media::card
