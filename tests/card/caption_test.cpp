// The caption check: the greeting in every script a card is made in passes, and each way a caption
// can be broken or could hide or reorder text is refused, naming what and where.
#include <gtest/gtest.h>

#include "media/card/card.h"
#include "tests/card/caption_cases.h"

namespace tests::card {
namespace {

using media::card::captionFault;

TEST(CaptionCheck, TheGreetingInEveryScriptIsAccepted) {
    for (const std::string& caption : acceptedCaptions()) EXPECT_EQ(captionFault(caption), "") << caption;
}

TEST(CaptionCheck, EachFaultIsRefusedWithWhatAndWhere) {
    for (const RefusedCaption& c : refusedCaptions()) {
        EXPECT_EQ(captionFault(c.caption), "the caption " + c.problem) << c.name;
    }
}

TEST(CaptionCheck, TheFirstFaultIsTheOneNamed) {
    // A control character before bad UTF-8, bad UTF-8 before an override, and an override before
    // a length over the limit.
    EXPECT_EQ(captionFault("\a\xFF"), "the caption holds a control character (U+0007)");
    EXPECT_EQ(captionFault("\xFF\u202E"), "the caption is not valid UTF-8: a byte UTF-8 never uses at byte 1");
    EXPECT_EQ(captionFault("\u202E" + std::string(70, 'x')),
              "the caption holds a bidirectional control character (U+202E, right-to-left override), which would "
              "reorder the text around it");
}

TEST(CaptionCheck, EveryCodePointOfTheLimitsIsCountedOnce) {
    // A caption of kMaxCaptionCharacters characters of each UTF-8 length passes when within the
    // byte limit, and one more character is refused.
    for (const std::string character : {"x", "é", "\u2744"}) {
        std::string caption;
        for (int64_t i = 0; i < media::card::kMaxCaptionCharacters; ++i) caption += character;
        EXPECT_EQ(captionFault(caption), "") << character;
        EXPECT_EQ(captionFault(caption + character), "the caption has 65 characters, over the limit of 64")
            << character;
    }
}

}  // namespace
}  // namespace tests::card
