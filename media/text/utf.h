// Unicode text between its encodings: UTF-16 (the greeting's strings) read as characters, and
// UTF-8 (what fontconfig, SDL and the trace take) written from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media::text {

// The characters of the text in order: a surrogate pair becomes the one character it encodes; an
// unpaired surrogate stays as its own value (0xD800..0xDFFF), which no face maps to a glyph.
std::vector<char32_t> decodeUtf16(std::u16string_view text);

// Whether the value is a surrogate code unit rather than a character.
constexpr bool isSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, uint32_t codePoint);

// Converts UTF-8 to UTF-16; nullopt when the bytes are not UTF-8 (a truncated or overlong
// sequence, an encoded surrogate, a value above U+10FFFF, a stray continuation byte).
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace media::text
