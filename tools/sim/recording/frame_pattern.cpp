#include "tools/sim/recording/frame_pattern.h"

#include <cctype>

namespace tools::sim::recording {

std::optional<FramePattern> parseFramePattern(const std::string& text) {
    FramePattern pattern;
    bool converted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string& out = converted ? pattern.after : pattern.before;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '%') {
            out += '%';
            continue;
        }
        if (converted) return std::nullopt;
        if (text[i] == '0') {
            pattern.zeroPadded = true;
            ++i;
        }
        int digits = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
            pattern.width = pattern.width * 10 + (text[i] - '0');
        if (digits > 2 || i == text.size() || (text[i] != 'd' && text[i] != 'i' && text[i] != 'u')) return std::nullopt;
        converted = true;
    }
    if (!converted) return std::nullopt;
    return pattern;
}

FramePattern fixedName(const std::string& path) {
    FramePattern pattern;
    pattern.before = path;
    pattern.numbered = false;
    return pattern;
}

std::string framePath(const FramePattern& pattern, int64_t number) {
    if (!pattern.numbered) return pattern.before;
    std::string digits = std::to_string(number);
    const size_t width = size_t(pattern.width);
    if (digits.size() < width) {
        const std::string padding(width - digits.size(), pattern.zeroPadded ? '0' : ' ');
        digits = padding + digits;
    }
    return pattern.before + digits + pattern.after;
}

}  // namespace tools::sim::recording
