#include "media/runtime/trace.h"

#include <charconv>

#include "media/runtime/state.h"
#include "media/setup.h"
#include "media/text/utf.h"

namespace media {

void SetTraceOutput(std::FILE* out) { runtime::traceOutput = out; }

namespace runtime {

std::FILE* traceOutput = nullptr;

namespace {

void appendEscape(std::string& out, uint32_t unit) {
    char buffer[8];
    // The callers' units have at most four hex digits, so the escape takes six characters and a
    // terminator, within the eight.
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(unit));
    out += buffer;
}

// A JSON string literal in UTF-8; unpaired surrogates are kept as \u escapes.
void appendJsonString(std::string& out, std::u16string_view value) {
    out += '"';
    for (char32_t c : text::decodeUtf16(value)) {
        // A lone surrogate has no valid UTF-8 form and JSON forbids raw control characters, so
        // both are escaped.
        if (text::isSurrogate(c) || c < 0x20) {
            appendEscape(out, uint32_t(c));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else {
            text::appendUtf8(out, uint32_t(c));
        }
    }
    out += '"';
}

void appendInteger(std::string& out, int64_t value) {
    char buffer[24];
    // to_chars writes no terminator, so the returned end marks the length; the longest value has
    // 20 characters.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// ' ' and the shortest text that reads back as `value`.
template <typename Floating>
void appendShortest(std::string& line, Floating value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    line += ' ';
    line.append(buffer, end);
}

}  // namespace

TraceLine::TraceLine(std::string_view name) : line_(name) {}

void TraceLine::arg(int64_t value) {
    line_ += ' ';
    appendInteger(line_, value);
}

void TraceLine::arg(float value) { appendShortest(line_, value); }

void TraceLine::arg(double value) { appendShortest(line_, value); }

void TraceLine::arg(std::u16string_view value) {
    line_ += ' ';
    appendJsonString(line_, value);
}

void TraceLine::arg(Address value) {
    line_ += ' ';
    if (value.value == 0) {
        line_ += '0';
        return;
    }
    int64_t offset = 0;
    const MemoryBlock* block = blockHolding(value.value, &offset);
    if (!block) {
        // A nonzero address outside the live blocks has no ordinal to show.
        line_ += "@?";
        return;
    }
    line_ += '@';
    appendInteger(line_, block->ordinal);
    line_ += '+';
    appendInteger(line_, offset);
}

void TraceLine::result(int64_t value) {
    line_ += " ->";
    arg(value);
}

void TraceLine::result(const DesktopMode& mode) {
    line_ += " ->";
    arg(mode.width);
    arg(mode.height);
    arg(mode.depth);
    if (mode.scale != 1.0) arg(mode.scale);  // a fourth value only for a scaled desktop
}

void TraceLine::result(const std::u16string& value) {
    line_ += " ->";
    arg(std::u16string_view(value));
}

void TraceLine::result(Address value) {
    line_ += " ->";
    arg(value);
}

void TraceLine::end() {
    line_ += '\n';
    // Needs a stream that is not null; trace() and traced() test for that before they make a line.
    std::fwrite(line_.data(), 1, line_.size(), traceOutput);
}

}  // namespace runtime
}  // namespace media
