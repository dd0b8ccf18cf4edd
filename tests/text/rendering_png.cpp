#include "rendering_png.h"

#include <gtest/gtest.h>

#include "ink.h"
#include "tools/png/png_file.h"

namespace media::text::testing {
namespace {

// Writes the rendering as an RGB PNG at `path`, unless its pixels do not match its size.
void saveRendering(const std::string& path, const Rendering& image) {
    if (wellFormed(image)) tools::writeRgbPng(path, image.rgb.data(), image.width, image.height);
}

}  // namespace

void saveCase(const std::string& caseName, const Rendering& drawn) {
    saveRendering(caseName + "-drawn.png", drawn);
}

void saveCase(const std::string& caseName, const Rendering& drawn, const Rendering& expected) {
    saveCase(caseName, drawn);
    saveRendering(caseName + "-expected.png", expected);
}

namespace {

const ::testing::TestResult& currentResult() {
    return *::testing::UnitTest::GetInstance()->current_test_info()->result();
}

}  // namespace

CaseFailures::CaseFailures() : partsBefore_(currentResult().total_part_count()) {}

bool CaseFailures::any() const {
    const ::testing::TestResult& result = currentResult();
    for (int i = partsBefore_; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).failed()) return true;
    return false;
}

}  // namespace media::text::testing
