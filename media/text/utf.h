// UTF-16 text to Unicode characters.
#pragma once

#include <string_view>
#include <vector>

namespace media::text {

// The characters of the text in order: a surrogate pair becomes the one character it encodes; an
// unpaired surrogate stays as its own value (0xD800..0xDFFF), which no face maps to a glyph.
std::vector<char32_t> decodeUtf16(std::u16string_view text);

// Whether the value is a surrogate code unit rather than a character.
constexpr bool isSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

}  // namespace media::text
