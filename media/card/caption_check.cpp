// Captions: UTF-8 checked by hand, code point by code point, so that every fault is named where it
// is; the characters that could hide or reorder text are refused along the way.
#include "media/card/caption_check.h"

#include <cstdint>

#include "media/card/card.h"
#include "media/image/refusal.h"
#include "media/translation/translation.h"

namespace media::card {
namespace {

using translation::_;
using translation::format;
using translation::N_;

// One code point read from UTF-8, or what kept it from being one.
struct Decoded {
    uint32_t codePoint = 0;
    size_t length = 0;    // bytes it took; 0 when the bytes are not UTF-8
    const char* problem;  // what was wrong, when length is 0, to be translated
};

// The bytes a sequence takes from its first byte, and the smallest code point that many may encode;
// 0 bytes for a byte that cannot start one.
struct Lead {
    size_t length;
    uint32_t smallest;
};

Lead leadOf(uint8_t byte) {
    if (byte < 0x80) return {1, 0};
    if ((byte & 0xE0) == 0xC0) return {2, 0x80};
    if ((byte & 0xF0) == 0xE0) return {3, 0x800};
    if ((byte & 0xF8) == 0xF0) return {4, 0x10000};
    return {0, 0};
}

Decoded decodeAt(std::string_view text, size_t at) {
    const uint8_t first = uint8_t(text[at]);
    const Lead lead = leadOf(first);
    if (lead.length == 0) {
        return {0, 0,
                (first & 0xC0) == 0x80 ? N_("a continuation byte with no sequence before it")
                                       : N_("a byte UTF-8 never uses")};
    }
    if (lead.length == 1) return {first, 1, nullptr};
    uint32_t codePoint = first & (0x7F >> lead.length);
    for (size_t i = 1; i < lead.length; ++i) {
        if (at + i >= text.size() || (uint8_t(text[at + i]) & 0xC0) != 0x80) return {0, 0, N_("a sequence cut short")};
        codePoint = codePoint << 6 | (uint8_t(text[at + i]) & 0x3F);
    }
    if (codePoint < lead.smallest) return {0, 0, N_("an overlong encoding")};
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return {0, 0, N_("a surrogate, which UTF-8 does not encode")};
    if (codePoint > 0x10FFFF) return {0, 0, N_("a code point above U+10FFFF")};
    return {codePoint, lead.length, nullptr};
}

bool isControl(uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The bidirectional embeddings, overrides and isolates and the characters that end them: each
// changes the order of the text after it until its end, which a caption could leave open. Their
// names, to be translated.
const char* bidirectionalName(uint32_t c) {
    switch (c) {
        case 0x202A: return N_("left-to-right embedding");
        case 0x202B: return N_("right-to-left embedding");
        case 0x202C: return N_("pop directional formatting");
        case 0x202D: return N_("left-to-right override");
        case 0x202E: return N_("right-to-left override");
        case 0x2066: return N_("left-to-right isolate");
        case 0x2067: return N_("right-to-left isolate");
        case 0x2068: return N_("first strong isolate");
        case 0x2069: return N_("pop directional isolate");
        default: return nullptr;
    }
}

std::string codePointName(uint32_t c) { return "U+" + image::hexDigits(c, 4); }

}  // namespace

std::string captionProblem(std::string_view utf8, std::string_view name) {
    if (utf8.empty()) return format(_("{1} is empty"), {name});
    if (int64_t(utf8.size()) > kMaxCaptionBytes) {
        return format(_("{1} is {2} bytes long, over the limit of {3}"),
                      {name, std::to_string(utf8.size()), std::to_string(kMaxCaptionBytes)});
    }
    int64_t characters = 0;
    for (size_t at = 0; at < utf8.size(); ++characters) {
        const Decoded decoded = decodeAt(utf8, at);
        if (decoded.length == 0) {
            return format(_("{1} is not valid UTF-8: {2} at byte {3}"),
                          {name, _(decoded.problem), std::to_string(at + 1)});
        }
        if (isControl(decoded.codePoint)) {
            return format(_("{1} holds a control character ({2})"), {name, codePointName(decoded.codePoint)});
        }
        if (const char* bidirectional = bidirectionalName(decoded.codePoint)) {
            return format(_("{1} holds a bidirectional control character ({2}, {3}), which would reorder the text "
                            "around it"),
                          {name, codePointName(decoded.codePoint), _(bidirectional)});
        }
        at += decoded.length;
    }
    if (characters > kMaxCaptionCharacters) {
        return format(_("{1} has {2} characters, over the limit of {3}"),
                      {name, std::to_string(characters), std::to_string(kMaxCaptionCharacters)});
    }
    return {};
}

std::string captionFault(std::string_view utf8) { return captionProblem(utf8, _("the caption")); }

}  // namespace media::card
