// Reading a card: the header, the parts' sizes against the bytes there are, the checksum, the
// parts' tags and order, then each part's payload (media/card/card_parts.h). Every size is checked
// against the bytes before it is used, and nothing is allocated until the part it is for has been
// checked.
#include <lzma.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "media/card/card.h"
#include "media/card/card_layout.h"
#include "media/card/card_parts.h"
#include "media/image/byte_reader.h"
#include "media/image/refusal.h"
#include "media/translation/translation.h"

namespace media::card {
namespace {

using translation::_;
using translation::format;
using translation::N_;

constexpr uint64_t kVersionAt = 8, kPartCountAt = 10, kChecksumAt = 12;

// The parts a card may hold, in the order they must come.
struct PartKind {
    const char (&tag)[5];
    std::string (*read)(std::span<const uint8_t>, Card&);
};
const PartKind kParts[] = {{kPictureTag, readPicture}, {kTuneTag, readTune}, {kWordsTag, readWords}};
constexpr int64_t kMostParts = std::size(kParts);

// What is wrong with the header of a part, or with its size, in one sentence for each part, so that
// a translation can say "first", "second" or "third" as its grammar wants it there.
const char* const kCutInPartHeader[] = {
    N_("this card is cut short: it ends inside the header of its first part"),
    N_("this card is cut short: it ends inside the header of its second part"),
    N_("this card is cut short: it ends inside the header of its third part"),
};
const char* const kPartTooLong[] = {
    N_("this card is cut short or damaged: its first part says it has {1} bytes, and {2} follow"),
    N_("this card is cut short or damaged: its second part says it has {1} bytes, and {2} follow"),
    N_("this card is cut short or damaged: its third part says it has {1} bytes, and {2} follow"),
};
static_assert(std::size(kCutInPartHeader) == kMostParts && std::size(kPartTooLong) == kMostParts);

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
        return format(_("\"{1}\""), {std::string_view(reinterpret_cast<const char*>(tag), 4)});
    }
    std::string hex;
    for (int i = 0; i < 4; ++i) hex += (i ? " " : "") + image::hexDigits(tag[i], 2);
    return format(_("of bytes {1}"), {hex});
}

Reading refused(std::string reason) { return {false, {}, std::move(reason)}; }

}  // namespace

Reading readCard(std::span<const uint8_t> bytes) {
    if (int64_t(bytes.size()) > kMaxFileBytes) {
        return refused(format(_("this card is {1} bytes, over the limit of {2}"),
                              {std::to_string(bytes.size()), std::to_string(kMaxFileBytes)}));
    }
    const image::ByteReader in(bytes.data(), bytes.size());
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return refused(_("this is not a greeting card: it does not start as a card does"));
    }
    if (!in.has(0, kHeaderBytes)) {
        return refused(format(_("this card is cut short: it ends inside its header, at byte {1}"),
                              {std::to_string(bytes.size())}));
    }
    const uint16_t version = *in.u16(kVersionAt);
    if (version > kVersion) {
        return refused(format(_("this card is of version {1}: it needs a newer program than this one, which reads "
                                "cards up to version {2}"),
                              {std::to_string(version), std::to_string(kVersion)}));
    }
    if (version == 0) return refused(_("this card is damaged: it says it is of version 0, which no card is"));
    const uint16_t count = *in.u16(kPartCountAt);
    if (count == 0) return refused(_("this card is empty: it holds no parts"));
    if (count > kMostParts) {
        return refused(format(_("this card is damaged: it says it holds {1} parts, and a card has at most {2}"),
                              {std::to_string(count), std::to_string(kMostParts)}));
    }

    // The sizes first: a card cut short or a size that is wrong shows there, before the checksum.
    Part parts[kMostParts];
    uint64_t at = kHeaderBytes;
    for (int i = 0; i < count; ++i) {
        if (!in.has(at, kPartHeaderBytes)) {
            return refused(_(kCutInPartHeader[i]));
        }
        Part& part = parts[i];
        std::memcpy(part.tag, in.at(at), 4);
        part.size = *in.u32(at + 4);
        part.payload = at + kPartHeaderBytes;
        if (!in.has(part.payload, part.size)) {
            return refused(
                format(_(kPartTooLong[i]), {std::to_string(part.size), std::to_string(in.size() - part.payload)}));
        }
        at = part.payload + part.size;
    }
    if (at != in.size()) {
        const uint64_t extra = in.size() - at;
        return refused(format(translation::P_("this card is damaged: {1} byte follows its last part",
                                              "this card is damaged: {1} bytes follow its last part", extra),
                              {std::to_string(extra)}));
    }
    const uint32_t checksum = lzma_crc32(in.at(kHeaderBytes), size_t(in.size() - kHeaderBytes), 0);
    if (checksum != *in.u32(kChecksumAt)) return refused(_("this card is damaged: its checksum does not match"));

    for (int i = 0; i < count; ++i) {
        Part& part = parts[i];
        part.kind = kindOf(part.tag);
        if (part.kind < 0) {
            return refused(
                format(_("this card holds a part this program does not know (its tag is {1})"), {tagName(part.tag)}));
        }
        if (i > 0 && part.kind == parts[i - 1].kind) {
            return refused(format(_("this card is damaged: it holds two {1} parts"), {tagName(part.tag)}));
        }
        if (i > 0 && part.kind < parts[i - 1].kind) {
            return refused(format(_("this card is damaged: its {1} part comes after its {2} part"),
                                  {tagName(part.tag), tagName(parts[i - 1].tag)}));
        }
    }
    // Within the limits, what the parts take is at most the tune unpacked and a copy of the rest.
    try {
        Reading reading{true, {}, {}};
        for (int i = 0; i < count; ++i) {
            const Part& part = parts[i];
            std::string reason = kParts[part.kind].read(bytes.subspan(part.payload, part.size), reading.card);
            if (!reason.empty()) return refused(std::move(reason));
        }
        return reading;
    } catch (const std::bad_alloc&) {
        return refused(_("there is not enough memory to read this card"));
    }
}

}  // namespace media::card
