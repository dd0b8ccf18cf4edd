// The parts' tags and how each payload is laid out, shared by the card's reader and writer.
#pragma once

namespace media::card {

// Each part at most once, in this order:
//   PICT  the JPEG 2000 codestream
//   TUNE  the unpacked size (32 bits, little-endian), then the packed module
//   WORD  each caption as a byte count (8 bits) and that many bytes of UTF-8
inline constexpr char kPictureTag[5] = "PICT";
inline constexpr char kTuneTag[5] = "TUNE";
inline constexpr char kWordsTag[5] = "WORD";

}  // namespace media::card
