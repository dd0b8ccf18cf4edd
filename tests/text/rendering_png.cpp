/*
 * Turns the bytes of renderings into pixel images and hands them to the shared image code, which
 * compares them or saves them under the case's name. Sizes are checked first, so a malformed
 * rendering fails a comparison and is skipped when saving. CaseFailures reads gtest's record of
 * the running test to tell which case failed.
 */
#include "tests/text/rendering_png.h"

#include <vector>

#include "tests/support/image_compare.h"
#include "tests/text/ink.h"

namespace tests::text {
namespace {

using media::text::Rendering;

void saveRendering(const std::string& name, const Rendering& image) {
    if (!wellFormed(image)) return;
    const std::vector<uint32_t> pixels = support::pixelsFromRgb(image.rgb);
    support::saveFailedImage(name, {pixels, image.width, image.height}, false);
}

const ::testing::TestResult& currentResult() {
    // Works only while a test is running: outside one, current_test_info() is null.
    return *::testing::UnitTest::GetInstance()->current_test_info()->result();
}

}  // namespace

::testing::AssertionResult sameRenderings(const std::string& caseName, const Rendering& drawn,
                                          const Rendering& expected) {
    if (!wellFormed(drawn) || !wellFormed(expected)) {
        return ::testing::AssertionFailure() << caseName << ": a rendering's pixels do not match its size";
    }
    const std::vector<uint32_t> drawnPixels = support::pixelsFromRgb(drawn.rgb);
    const std::vector<uint32_t> expectedPixels = support::pixelsFromRgb(expected.rgb);
    return support::imagesMatch(caseName, {drawnPixels, drawn.width, drawn.height},
                                {expectedPixels, expected.width, expected.height});
}

void saveCase(const std::string& caseName, const Rendering& drawn) { saveRendering(caseName + "-drawn", drawn); }

void saveCase(const std::string& caseName, const Rendering& drawn, const Rendering& expected) {
    saveCase(caseName, drawn);
    saveRendering(caseName + "-expected", expected);
}

CaseFailures::CaseFailures() : partsBefore_(currentResult().total_part_count()) {}

bool CaseFailures::any() const {
    const ::testing::TestResult& result = currentResult();
    // Starts at the first part added since construction: with 2 before and 3 now, only index 2 is
    // read. Parts can also be successes or skips, hence failed().
    for (int i = partsBefore_; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).failed()) return true;
    return false;
}

}  // namespace tests::text
