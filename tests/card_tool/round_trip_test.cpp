// A card from a picture file to the show's first frame: made by merry-xmas-card, played by the
// headless runner, the frame's picture compared with the source fitted by another program's
// resampler (ImageMagick's), the trace naming the card's sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "media/card/card.h"
#include "tests/card_tool/picture_files.h"
#include "tests/support/tool_run.h"
#include "tests/tools/png_reading.h"

namespace tests::card_tool {
namespace {

constexpr int W = 1280, H = 720;

// A photograph's kind of picture: smooth light over the whole frame, a few sharp-edged shapes.
Pattern photoLike(int width, int height) {
    Pattern p{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            Rgb c{uint8_t(40 + 160 * u), uint8_t(60 + 120 * v), uint8_t(128 + 100 * std::sin(6 * u + 3 * v))};
            if (std::hypot(u - 0.3, v - 0.4) < 0.15) c = {230, 220, 40};
            if (u > 0.6 && u < 0.8 && v > 0.5 && v < 0.9) c = {20, 120, 30};
            p.set(x, y, c);
        }
    }
    return p;
}

TEST(CardRoundTrip, APictureFileBecomesTheShowsPicture) {
    support::ScratchDir scratch{"card-round-trip"};
    const auto at = [&](const std::string& name) { return (scratch.path() / name).string(); };
    writePicture(at("photo.png"), photoLike(1500, 1000), scratch.path());
    // The independent fit: 1500 x 1000 into 800 x 600, aspect kept.
    run("convert " + at("photo.png") + " -filter Triangle -resize 800x600 " + at("fitted.png"));

    const support::Outcome made = support::runTool(CARD_TOOL,
                                                   "--picture {dir}/photo.png --caption Frohe --caption "
                                                   "Weihnachten -o {dir}/photo.xmascard",
                                                   scratch.path());
    ASSERT_EQ(made.status, 0) << (made.errLines.empty() ? "" : made.errLines[0]);
    const support::Outcome shown =
        support::runTool(MERRY_SIM,
                         "--card {dir}/photo.xmascard --size 1280x720 --escape-at 2 --frame 1:{dir}/frame.png "
                         "--trace {dir}/show.trace",
                         scratch.path());
    ASSERT_EQ(shown.status, 0) << (shown.errLines.empty() ? "" : shown.errLines[0]);

    const media::card::Reading card = media::card::readCardFile(at("photo.xmascard"));
    ASSERT_TRUE(card.ok) << card.reason;
    EXPECT_EQ(card.card.pictureWidth, 800);
    EXPECT_EQ(card.card.pictureHeight, 533);
    std::ifstream traceFile(at("show.trace"));
    std::stringstream trace;
    trace << traceFile.rdbuf();
    EXPECT_NE(trace.str().find("SpriteFromMemory 1000 @1+0 " + std::to_string(card.card.picture.size()) + " -> 1\n"),
              std::string::npos);

    std::string why;
    const std::optional<tools::PngPixels> frame = tools::readPng(at("frame.png"), &why);
    const std::optional<tools::PngPixels> fitted = tools::readPng(at("fitted.png"), &why);
    ASSERT_TRUE(frame && fitted) << why;
    ASSERT_EQ(frame->width, W);
    ASSERT_EQ(fitted->width, 800);
    ASSERT_EQ(fitted->height, 533);
    const int64_t left = W / 2 - 800 / 2, top = H / 2 - 533 / 2;
    double squares = 0;
    for (int64_t y = 0; y < fitted->height; ++y) {
        for (int64_t x = 0; x < fitted->width; ++x) {
            const uint32_t a = frame->pixels[size_t((top + y) * W + left + x)];
            const uint32_t b = fitted->pixels[size_t(y * fitted->width + x)];
            for (int shift = 0; shift < 24; shift += 8) {
                const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
                squares += d * d;
            }
        }
    }
    const double mse = squares / double(fitted->width * fitted->height * 3);
    const double psnr = 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9));
    EXPECT_GE(psnr, 32.0) << "the show's picture against the source fitted by ImageMagick";
    // Outside the picture the first frame is black.
    EXPECT_EQ(frame->pixels[size_t((top - 1) * W + W / 2)] & 0xFFFFFFu, 0u);
    EXPECT_EQ(frame->pixels[size_t((top + 533) * W + W / 2)] & 0xFFFFFFu, 0u);
}

}  // namespace
}  // namespace tests::card_tool
