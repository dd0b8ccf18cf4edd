// Saving text renderings as PNG files, so a failed case can be looked at.
#pragma once

#include "media/text/font.h"

#include <string>

namespace media::text::testing {

// Saves `<caseName>-drawn.png`, and `<caseName>-expected.png` when an expected image is given.
void saveCase(const std::string& caseName, const Rendering& drawn);
void saveCase(const std::string& caseName, const Rendering& drawn, const Rendering& expected);

// Tells whether the running test failed since this was made, so a loop over cases can save the
// images of exactly the cases that failed.
class CaseFailures {
public:
    CaseFailures();
    bool any() const;

private:
    int partsBefore_;
};

}  // namespace media::text::testing
