// Reading each part's payload, once the container around it has been checked: each checks its
// payload within the part's limits before allocating anything for it, and on success puts what it
// read into `card`. Each gives the reason the part is refused, one line for a person, or an empty
// string.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/card/card.h"

namespace media::card {

// PICT: at most kMaxPictureBytes of a bare JPEG 2000 codestream whose headers the runtime's
// decoder takes (media/image/j2k_header.h) within its budget (media/image/j2k_cost.h), at most
// kMaxPictureWidth × kMaxPictureHeight.
std::string readPicture(std::span<const uint8_t> payload, Card& card);

// TUNE: the unpacked size, 1 to kMaxTuneBytes, then at most kMaxPackedTuneBytes that unpack to
// exactly that many bytes (a stream holding more is read that far) of a module the player is
// offered (media/music/module_format.h).
std::string readTune(std::span<const uint8_t> payload, Card& card);

// WORD: exactly kCaptions captions, each a byte count and that many bytes, each one captionFault
// accepts, and nothing after them.
std::string readWords(std::span<const uint8_t> payload, Card& card);

}  // namespace media::card
