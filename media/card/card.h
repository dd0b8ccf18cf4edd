// Greeting cards: a picture, a tune and two captions of someone's own in one file, the format
// docs/card-format.md describes. A card comes from anyone (an e-mail, a download), so reading one
// checks every part before the show sees it, within the limits below, each checked before
// anything is allocated for it; nothing in a card is run, and reading one reads that file alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace media::card {

// The file: an 8-byte magic, a 16-bit version, a 16-bit part count, a CRC-32 of the rest.
inline constexpr uint8_t kMagic[8] = {0x89, 'M', 'X', 'C', 'A', 'R', 'D', '\n'};
inline constexpr uint16_t kVersion = 1;
inline constexpr int64_t kHeaderBytes = 16;
inline constexpr int64_t kPartHeaderBytes = 8;  // a 4-byte tag and a 32-bit payload size

// Limits.
inline constexpr int64_t kMaxFileBytes = int64_t{8} << 20;
inline constexpr int64_t kMaxPictureBytes = int64_t{2} << 20;  // the JPEG 2000 codestream
inline constexpr int64_t kMaxPictureWidth = 800;               // the show's picture area
inline constexpr int64_t kMaxPictureHeight = 600;
inline constexpr int64_t kMaxPackedTuneBytes = int64_t{4} << 20;
inline constexpr int64_t kMaxTuneBytes = int64_t{16} << 20;  // the module, unpacked
inline constexpr int64_t kCaptions = 2;
inline constexpr int64_t kMaxCaptionBytes = 200;      // UTF-8, each
inline constexpr int64_t kMaxCaptionCharacters = 64;  // code points, each

// A card's contents. An empty part is the built-in one: a card may carry any of the three.
struct Card {
    // A bare JPEG 2000 codestream of 3 or 4 components, at most kMaxPictureWidth ×
    // kMaxPictureHeight, within the runtime decoder's budget; its size as its header says.
    std::vector<uint8_t> picture;
    int64_t pictureWidth = 0;
    int64_t pictureHeight = 0;
    // A tracker module the player is offered (media/music/module_format.h), packed as the LZMA
    // method of UnpackBlock reads it (media/unpack/lzma.h), and its unpacked size.
    std::vector<uint8_t> packedTune;
    int64_t tuneBytes = 0;
    // None, or kCaptions lines of UTF-8: the first is shown on odd music rows, the second on even.
    std::vector<std::string> captions;
};

// What reading a card gives: the card, or the reason it was refused (one line for a person, such
// as "this card is damaged: its checksum does not match", in the language the program chose:
// media/translation/translation.h), never both.
struct Reading {
    bool ok = false;
    Card card;
    std::string reason;
};

// Reads a card from its bytes, checking every part: nothing in them can make it read out of
// bounds, allocate beyond the limits or run for long. The checks go in the order
// docs/card-format.md lists them (the header, the parts' sizes, the checksum, the tags, each
// part's payload), and the reason names the first that fails: "this card is damaged: its checksum
// does not match", "the card's tune is not a module this program plays: ...". The picture is
// refused for what the runtime's JPEG 2000 decoder refuses from its headers (media/image/j2k_header.h
// and j2k_cost.h), and its size filled in from them; the tune is unpacked into exactly tuneBytes
// to be checked (media/music/module_format.h), then let go: the card keeps it packed.
Reading readCard(std::span<const uint8_t> bytes);

// Reads the card in the file at `path`: a regular file of at most kMaxFileBytes, read once. A
// link is followed. The file is opened without blocking and looked at (fstat) before it is read,
// so a folder, a named pipe or a device is refused at once, saying what it is, and no more than
// the size it has then is read. The reasons about the file read well after its name, as a caller
// shows them ("oma.xmascard: it is a folder, not a card"): the system's own message for a file
// that cannot be opened ("No such file or directory"), "it cannot be read: ..." and the like; the
// reasons for the bytes are readCard's.
Reading readCardFile(const std::string& path);

// The reason a caption is refused (invalid UTF-8, a control character, a bidirectional embedding,
// override or isolate, empty, or over the limits), or an empty string for one a card may carry.
std::string captionFault(std::string_view utf8);

// The bytes of a card holding `card`'s non-empty parts. The parts are written as given: a card
// that readCard would refuse can be written (for the tests).
std::vector<uint8_t> writeCard(const Card& card);

}  // namespace media::card
