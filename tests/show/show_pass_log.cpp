/*
 * Sorts trace lines by the name they start with: a SampleKeyboard line opens a new pass, and the
 * draws and music rows that follow belong to it until the next one. Only the order of lines ties a
 * draw to its pass, so they must be fed as they were traced. Lines with other names are ignored.
 */
#include "tests/show/show_pass_log.h"

#include <charconv>
#include <string>

namespace tests::show {
namespace {

// The integers of a trace line after its name (results after "->" included), in order.
std::vector<int64_t> numbers(std::string_view text) {
    std::vector<int64_t> values;
    size_t at = text.find(' ');
    while (at != std::string_view::npos) {
        size_t start = at + 1;
        at = text.find(' ', start);
        std::string_view word = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        int64_t value = 0;
        // Words that do not begin with an integer, "->" among them, are skipped: "DrawSprite 1000
        // 560 240" gives {1000, 560, 240}.
        if (std::from_chars(word.data(), word.data() + word.size(), value).ec == std::errc()) values.push_back(value);
    }
    return values;
}

// The space must follow at once, so a DrawSpriteBlended line does not pass for DrawSprite.
bool starts(std::string_view text, std::string_view name) {
    return text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == ' ';
}

}  // namespace

void PassLog::line(std::string_view text) {
    if (starts(text, "SampleKeyboard")) {
        passes.emplace_back();
    } else if (starts(text, "PresentFrame")) {
        ++presents;
    } else if (starts(text, "MusicRow")) {
        // The result comes after the arguments, so the last number is the row.
        current().musicRow = numbers(text).back();
    } else if (starts(text, "DrawSpriteBlended")) {
        std::vector<int64_t> n = numbers(text);
        Pass& pass = current();
        // Counted before this draw is stored, so a first caption does not count itself, but a
        // second one does.
        if (!pass.captions.empty()) ++pass.drawsAfterCaption;
        if (n.size() == 3) pass.captions.push_back({n[0], n[1], n[2]});
        else ++pass.flakes;
    } else if (starts(text, "DrawSprite")) {
        std::vector<int64_t> n = numbers(text);
        Pass& pass = current();
        if (!pass.captions.empty()) ++pass.drawsAfterCaption;
        pass.opaque.push_back({n[0], n[1], n[2]});
    }
}

}  // namespace tests::show
