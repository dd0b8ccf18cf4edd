// Saving text renderings as PNG files, so a failed case can be looked at.
#pragma once

#include "media/text/font.h"

#include <string>

namespace media::text::testing {

// Writes the rendering as an 8-bit RGB PNG at `path` (relative to the working directory).
// Returns false when the file cannot be written or the rendering is empty.
bool saveRenderingPng(const std::string& path, const Rendering& image);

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
