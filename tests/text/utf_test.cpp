#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/text/utf.h"

namespace tests::text {
namespace {

using media::text::decodeUtf16;
using media::text::toUtf8;
using media::text::utf16FromUtf8;

struct DecodeCase {
    const char* name;
    std::u16string text;
    std::vector<char32_t> characters;
};

TEST(DecodeUtf16, PairsBecomeOneCharacterAndLoneSurrogatesStay) {
    // A pair joins as 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00), so D83D DE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600. The lone low literal is split because its hex escape
    // would otherwise take the "a" as another digit.
    const DecodeCase cases[] = {
        {"empty", u"", {}},
        {"basic", u"A\u2744", {U'A', U'\u2744'}},
        {"pair", u"a\xD83D\xDE00z", {U'a', U'\U0001F600', U'z'}},
        {"highest pair", u"\xDBFF\xDFFF", {U'\U0010FFFF'}},
        {"lone high at end", u"a\xD83D", {U'a', 0xD83D}},
        {"lone low",
         u"\xDE00"
         u"a",
         {0xDE00, U'a'}},
        {"reversed pair", u"\xDE00\xD83D", {0xDE00, 0xD83D}},
        {"high then high then low", u"\xD83D\xD83D\xDE00", {0xD83D, U'\U0001F600'}},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(decodeUtf16(c.text), c.characters) << c.name;
}

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string utf8;
};

TEST(ToUtf8, EachLengthOfSequenceAndLoneSurrogatesReplaced) {
    // The range cases sit where the sequence length changes: U+07FF still takes two bytes, U+0800
    // already three.
    const EncodeCase cases[] = {
        {"empty", u"", ""},
        {"ascii", u"Merry Xmas", "Merry Xmas"},
        {"two bytes, lowest and highest", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
        {"three bytes, lowest and highest", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"snowflake", u"\u2744", "\xE2\x9D\x84"},
        {"four bytes from a pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"highest character", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {"lone high", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"lone low", u"\xDE00z", "\xEF\xBF\xBDz"},
    };
    for (const EncodeCase& c : cases) EXPECT_EQ(toUtf8(c.text), c.utf8) << c.name;
}

TEST(Utf16FromUtf8, ReadsBackWhatToUtf8WritesAndRefusesWhatIsNotUtf8) {
    for (const std::u16string& text : {std::u16string(u"Merry \u00E9\u2744\U0001F600\U0010FFFF"), std::u16string()})
        EXPECT_EQ(utf16FromUtf8(toUtf8(text)), text);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case refused[] = {
        {"stray continuation", "a\x80"},
        {"truncated at the end", "\xE2\x9D"},
        {"truncated inside", "\xE2\x9Dz"},
        {"overlong two bytes", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80"},
        {"byte FF", "\xFF"},
    };
    for (const Case& c : refused) EXPECT_EQ(utf16FromUtf8(c.bytes), std::nullopt) << c.name;
}

}  // namespace
}  // namespace tests::text
