// Reading a card: the header, the parts' sizes against the bytes there are, the checksum, the
// parts' tags and order, then each part's payload (media/card/card_parts.h). Every size is checked
// against the bytes before it is used, and nothing is allocated until the part it is for has been
// checked.
#include <lzma.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "media/card/card.h"
#include "media/card/card_layout.h"
#include "media/card/card_parts.h"
#include "media/image/byte_reader.h"
#include "media/image/refusal.h"

namespace media::card {
namespace {

constexpr uint64_t kVersionAt = 8, kPartCountAt = 10, kChecksumAt = 12;

// The parts a card may hold, in the order they must come.
struct PartKind {
    const char (&tag)[5];
    std::string (*read)(std::span<const uint8_t>, Card&);
};
const PartKind kParts[] = {{kPictureTag, readPicture}, {kTuneTag, readTune}, {kWordsTag, readWords}};
constexpr int64_t kMostParts = std::size(kParts);

const char* const kOrdinals[] = {"first", "second", "third"};
static_assert(std::size(kOrdinals) == kMostParts);

// Where a part's payload is in the bytes.
struct Part {
    int kind = -1;  // into kParts, or -1 for a tag no card has
    uint64_t payload = 0;
    uint64_t size = 0;
    uint8_t tag[4] = {};
};

int kindOf(const uint8_t* tag) {
    for (int kind = 0; kind < int(kMostParts); ++kind) {
        if (std::memcmp(tag, kParts[kind].tag, 4) == 0) return kind;
    }
    return -1;
}

// A tag as a person can read it: its letters when it has only those, else its bytes in hexadecimal.
std::string tagName(const uint8_t* tag) {
    if (std::all_of(tag, tag + 4, [](uint8_t c) { return c >= 0x20 && c < 0x7F; })) {
        return "\"" + std::string(reinterpret_cast<const char*>(tag), 4) + "\"";
    }
    std::string hex;
    for (int i = 0; i < 4; ++i) hex += (i ? " " : "") + image::hexDigits(tag[i], 2);
    return "of bytes " + hex;
}

Reading refused(std::string reason) { return {false, {}, std::move(reason)}; }

}  // namespace

Reading readCard(std::span<const uint8_t> bytes) {
    if (int64_t(bytes.size()) > kMaxFileBytes) {
        return refused("this card is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                       std::to_string(kMaxFileBytes));
    }
    const image::ByteReader in(bytes.data(), bytes.size());
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return refused("this is not a greeting card: it does not start as a card does");
    }
    if (!in.has(0, kHeaderBytes)) {
        return refused("this card is cut short: it ends inside its header, at byte " + std::to_string(bytes.size()));
    }
    const uint16_t version = *in.u16(kVersionAt);
    if (version > kVersion) {
        return refused("this card is of version " + std::to_string(version) +
                       ": it needs a newer program than this one, which reads cards up to version " +
                       std::to_string(kVersion));
    }
    if (version == 0) return refused("this card is damaged: it says it is of version 0, which no card is");
    const uint16_t count = *in.u16(kPartCountAt);
    if (count == 0) return refused("this card is empty: it holds no parts");
    if (count > kMostParts) {
        return refused("this card is damaged: it says it holds " + std::to_string(count) +
                       " parts, and a card has at most " + std::to_string(kMostParts));
    }

    // The sizes first: a card cut short or a size that is wrong shows there, before the checksum.
    Part parts[kMostParts];
    uint64_t at = kHeaderBytes;
    for (int i = 0; i < count; ++i) {
        if (!in.has(at, kPartHeaderBytes)) {
            return refused("this card is cut short: it ends inside the header of its " + std::string(kOrdinals[i]) +
                           " part");
        }
        Part& part = parts[i];
        std::memcpy(part.tag, in.at(at), 4);
        part.size = *in.u32(at + 4);
        part.payload = at + kPartHeaderBytes;
        if (!in.has(part.payload, part.size)) {
            return refused("this card is cut short or damaged: its " + std::string(kOrdinals[i]) +
                           " part says it has " + std::to_string(part.size) + " bytes, and " +
                           std::to_string(in.size() - part.payload) + " follow");
        }
        at = part.payload + part.size;
    }
    if (at != in.size()) {
        const uint64_t extra = in.size() - at;
        return refused("this card is damaged: " + std::to_string(extra) +
                       (extra == 1 ? " byte follows" : " bytes follow") + " its last part");
    }
    const uint32_t checksum = lzma_crc32(in.at(kHeaderBytes), size_t(in.size() - kHeaderBytes), 0);
    if (checksum != *in.u32(kChecksumAt)) return refused("this card is damaged: its checksum does not match");

    for (int i = 0; i < count; ++i) {
        Part& part = parts[i];
        part.kind = kindOf(part.tag);
        if (part.kind < 0) {
            return refused("this card holds a part this program does not know (its tag is " + tagName(part.tag) + ")");
        }
        if (i > 0 && part.kind == parts[i - 1].kind) {
            return refused("this card is damaged: it holds two " + tagName(part.tag) + " parts");
        }
        if (i > 0 && part.kind < parts[i - 1].kind) {
            return refused("this card is damaged: its " + tagName(part.tag) + " part comes after its " +
                           tagName(parts[i - 1].tag) + " part");
        }
    }
    Reading reading{true, {}, {}};
    for (int i = 0; i < count; ++i) {
        const Part& part = parts[i];
        std::string reason = kParts[part.kind].read(bytes.subspan(part.payload, part.size), reading.card);
        if (!reason.empty()) return refused(std::move(reason));
    }
    return reading;
}

}  // namespace media::card
