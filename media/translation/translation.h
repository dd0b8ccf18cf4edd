// The texts a person reads, in the language the environment asks for: each is looked up in the
// project's catalogues (gettext's text domain kDomain, po/ in the tree) and is its English self when
// there is no translation, when the program never chose a locale (the tests, the tools that are not
// translated), or when the locale is "C". Nothing here chooses the locale or where the catalogues
// are: a program that wants its texts translated does that once at its start
// (tools/cli/command_line.h, useTranslations).
//
// po/update extracts the texts given to _ and N_, and the singular and plural given to P_. A text
// that holds values is a whole sentence with the places "{1}", "{2}", ... for them, put in by
// format, so that a translation can put them where its language wants them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace media::translation {

inline constexpr char kDomain[] = "merry-xmas";

// The translation of `english`, or `english`.
const char* _(const char* english);

// `english` itself: marks a text in a table for po/update, to be given to _ where it is used.
constexpr const char* N_(const char* english) { return english; }

// The translation of `singular` or `plural`, whichever the language uses for `count` (English:
// singular for 1).
const char* P_(const char* singular, const char* plural, uint64_t count);

// `text` with each "{N}" (N from 1 to 9) replaced by values[N - 1]; a "{N}" with no value, and
// every other character, is kept as it is.
std::string format(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace media::translation
