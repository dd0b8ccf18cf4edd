// Putting values into a translated sentence: each place takes its value wherever the translation
// moved it, and anything that is not a place is left as it is; with no locale chosen the texts are
// the English ones, the plural by the English rule.
#include <gtest/gtest.h>

#include <string>

#include "media/translation/translation.h"

namespace tests::translation {
namespace {

using media::translation::format;

TEST(Format, EachPlaceTakesItsValue) {
    const struct {
        const char* text;
        std::string wanted;
    } cases[] = {
        {"{1} is {2} bytes", "card is 12 bytes"},
        {"{2} Byte: {1}", "12 Byte: card"},  // moved by a translation
        {"{1}, {1}", "card, card"},
        {"{3} stays", "{3} stays"},  // no third value
        {"{0} {x} {12} {1", "{0} {x} {12} {1"},
        {"no place at all", "no place at all"},
        {"{", "{"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.text, {"card", "12"}), c.wanted) << c.text;
}

TEST(Format, ValuesAreNotLookedInto) { EXPECT_EQ(format("{1} and {2}", {"{2}", "x"}), "{2} and x"); }

TEST(Translation, WithoutALocaleTheTextIsEnglish) {
    const char* english = "this card is damaged: its checksum does not match";
    EXPECT_STREQ(media::translation::_(english), english);
    EXPECT_STREQ(media::translation::P_("{1} byte", "{1} bytes", 1), "{1} byte");
    EXPECT_STREQ(media::translation::P_("{1} byte", "{1} bytes", 0), "{1} bytes");
    EXPECT_STREQ(media::translation::P_("{1} byte", "{1} bytes", 2), "{1} bytes");
}

}  // namespace
}  // namespace tests::translation
