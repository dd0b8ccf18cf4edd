// UTF-16 walking and UTF-8 writing, for titles, face names and the trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace media::runtime {

// Calls f(codePoint, unpaired) for each character of the text: surrogate pairs are joined, and a
// surrogate without its partner comes as itself with unpaired = true.
template <class F>
void forEachCodePoint(std::u16string_view text, F f) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            f(0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00), false);
            ++i;
        } else {
            f(c, c >= 0xD800 && c <= 0xDFFF);
        }
    }
}

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, uint32_t codePoint);

// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace media::runtime
