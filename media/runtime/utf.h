// UTF-8 writing, for titles and face names handed to the machine and for the trace. UTF-16 is
// read with media/text's decoder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace media::runtime {

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, uint32_t codePoint);

// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace media::runtime
