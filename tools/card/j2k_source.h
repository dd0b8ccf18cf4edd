// JPEG 2000 pictures as a card's source, through OpenJPEG: GdkPixbuf has no loader for them.
#pragma once

#include <optional>
#include <string>

#include "tools/card/picture_source.h"

namespace tools::card {

enum class J2kWrapping { Codestream, Jp2File };

// Whether `bytes` start as a bare codestream (FF 4F FF 51) or a JP2 file (its signature box);
// nullopt for neither.
std::optional<J2kWrapping> j2kWrapping(const assets::Bytes& bytes);

// Decodes a picture of 1 (grey), 2 (grey and alpha), 3 (RGB) or 4 (RGB and alpha) components of
// up to 16 bits, signed or not, subsampled or not, in the sRGB, grey or an unstated colour space.
// Its size, tile count and components are read from the SIZ segment and checked (kMaxSourcePixels,
// at most 4096 tiles) before OpenJPEG reads anything; it is decoded at
// the lowest resolution level that still covers the picture's fitted size (card_picture.h), on
// one thread. nullopt, with one line in `why`, for anything else or what OpenJPEG refuses.
std::optional<SourcePicture> decodeJpeg2000(const assets::Bytes& bytes, J2kWrapping wrapping, std::string& why);

}  // namespace tools::card
