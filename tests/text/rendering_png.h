// Text renderings compared as images, and saved as PNG files so that a failed case can be looked
// at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "media/text/font.h"

namespace tests::text {

// Whether two renderings are the same image, exactly; when not, the drawn, expected and
// difference images are saved among the test's failed images.
::testing::AssertionResult sameRenderings(const std::string& caseName, const media::text::Rendering& drawn,
                                          const media::text::Rendering& expected);

// Saves <caseName>-drawn.png, and <caseName>-expected.png when an expected image is given, among
// the test's failed images; a rendering whose pixels do not match its size is left out.
void saveCase(const std::string& caseName, const media::text::Rendering& drawn);
void saveCase(const std::string& caseName, const media::text::Rendering& drawn, const media::text::Rendering& expected);

// Tells whether the running test failed since this was made, so a loop over cases can save the
// images of exactly the cases that failed.
class CaseFailures {
public:
    CaseFailures();
    bool any() const;

private:
    int partsBefore_;
};

}  // namespace tests::text
