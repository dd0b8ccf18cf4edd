#include "media/text/utf.h"

#include <gtest/gtest.h>

#include <vector>

namespace media::text {
namespace {

struct DecodeCase {
    const char* name;
    std::u16string text;
    std::vector<char32_t> characters;
};

TEST(DecodeUtf16, PairsBecomeOneCharacterAndLoneSurrogatesStay) {
    const DecodeCase cases[] = {
        {"empty", u"", {}},
        {"basic", u"A\u2744", {U'A', U'\u2744'}},
        {"pair", u"a\xD83D\xDE00z", {U'a', U'\U0001F600', U'z'}},
        {"highest pair", u"\xDBFF\xDFFF", {U'\U0010FFFF'}},
        {"lone high at end", u"a\xD83D", {U'a', 0xD83D}},
        {"lone low", u"\xDE00" u"a", {0xDE00, U'a'}},
        {"reversed pair", u"\xDE00\xD83D", {0xDE00, 0xD83D}},
        {"high then high then low", u"\xD83D\xD83D\xDE00", {0xD83D, U'\U0001F600'}},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(decodeUtf16(c.text), c.characters) << c.name;
}

}  // namespace
}  // namespace media::text
