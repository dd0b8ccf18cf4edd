// A fixture that runs each test with one version of the pixel loops forced, and skips it, naming
// the version, on a processor that lacks it. The widest version the processor has is restored
// after.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "media/raster/pixel_loops.h"

namespace tests::raster {

class ForcedLoops : public ::testing::TestWithParam<media::raster::detail::PixelLoops> {
protected:
    void SetUp() override {
        if (media::raster::detail::choosePixelLoops(GetParam()) != GetParam())
            GTEST_SKIP() << "this processor lacks the " << media::raster::detail::pixelLoopsName(GetParam())
                         << " pixel loops";
    }
    void TearDown() override { media::raster::detail::choosePixelLoops(media::raster::detail::PixelLoops::Avx512); }
};

// The version's name as a test name: letters and digits only.
inline std::string loopsTestName(const ::testing::TestParamInfo<media::raster::detail::PixelLoops>& info) {
    std::string name;
    for (const char c : std::string(media::raster::detail::pixelLoopsName(info.param))) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

}  // namespace tests::raster
