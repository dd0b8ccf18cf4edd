/*
 * Encodes code points as one to four UTF-8 bytes and converts whole UTF-16 strings through that
 * encoder.
 */
#include "media/runtime/utf.h"

#include "media/text/utf.h"

namespace media::runtime {

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits go in the lead byte, then six bits in each
        // following byte.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    // Exact for ASCII; other text can grow beyond it.
    out.reserve(utf16.size());
    for (char32_t c : text::decodeUtf16(utf16)) appendUtf8(out, text::isSurrogate(c) ? 0xFFFD : uint32_t(c));
    return out;
}

}  // namespace media::runtime
