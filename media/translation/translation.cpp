#include "media/translation/translation.h"

#include <libintl.h>

namespace media::translation {

const char* _(const char* english) { return dgettext(kDomain, english); }

const char* P_(const char* singular, const char* plural, uint64_t count) {
    return dngettext(kDomain, singular, plural, static_cast<unsigned long>(count));
}

std::string format(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{' && at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' &&
            text[at + 2] == '}') {
            if (const size_t index = size_t(text[at + 1] - '1'); index < values.size()) {
                out += values.begin()[index];
                at += 2;
                continue;
            }
        }
        out += text[at];
    }
    return out;
}

}  // namespace media::translation
