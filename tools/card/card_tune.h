// A card's tune: a tracker module the show's player reads, packed with LZMA.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/assets/file_bytes.h"

namespace tools::card {

struct CardTune {
    assets::Bytes packed;  // as media/unpack/lzma.h reads it
    int64_t bytes = 0;     // the module's own size
};

// Checks that `module` is one the player is offered (media/music/module_format.h) and reads,
// as the show loads it, packs it in one quick pass (tools/assets/lzma_pack.h) and unpacks the
// result with the runtime's own unpacker to check it. nullopt, with one line in `why`, for
// bytes in another format or that the player reads no module in (the player's reason), for a
// module over media::card::kMaxTuneBytes, or one whose packing is over kMaxPackedTuneBytes.
std::optional<CardTune> makeCardTune(const assets::Bytes& module, std::string& why);

}  // namespace tools::card
