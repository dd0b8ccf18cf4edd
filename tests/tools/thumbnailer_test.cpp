// merry-xmas-thumbnailer as a file manager runs it: the picture of each card at the size asked for,
// read back by libpng and compared with the card's own picture shrunk by a plain box filter; the
// show's own picture for a card without one; and for every card it cannot use, no file, status 1
// and one line saying why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "media/card/card.h"
#include "tests/support/tool_run.h"
#include "tests/tools/png_reading.h"
#include "tests/tools/test_cards.h"
#include "tools/assets/file_bytes.h"

namespace tests::tools {
namespace {

namespace fs = std::filesystem;
using media::image::RgbImage;
using support::Expected;
using support::expectRun;
using support::runTool;
using support::ScratchDir;

const std::string kTool = "merry-xmas-thumbnailer";

// Each pixel of a width × height copy the mean of the source pixels whose centres fall in its
// footprint: a resampler of the test's own, not the one the thumbnailer uses.
RgbImage boxShrunk(const RgbImage& source, int64_t width, int64_t height) {
    RgbImage out{width, height, std::vector<uint8_t>(size_t(width * height) * 3)};
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int64_t sy = 0; sy < source.height; ++sy) {
                if ((sy + 0.5) * height < y * source.height || (sy + 0.5) * height >= (y + 1) * source.height) continue;
                for (int64_t sx = 0; sx < source.width; ++sx) {
                    if ((sx + 0.5) * width < x * source.width || (sx + 0.5) * width >= (x + 1) * source.width) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += source.rgb[size_t(sy * source.width + sx) * 3 + size_t(c)];
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c)
                out.rgb[size_t(y * width + x) * 3 + size_t(c)] = uint8_t(std::lround(sum[c] / count));
        }
    }
    return out;
}

double psnr(const PngPixels& made, const RgbImage& expected) {
    double squared = 0;
    for (size_t i = 0; i < made.pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            const double d = double((made.pixels[i] >> (8 * c)) & 0xFF) - expected.rgb[3 * i + size_t(c)];
            squared += d * d;
        }
    }
    return squared == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * 3 * double(made.pixels.size()) / squared);
}

class Thumbnailer : public ::testing::Test {
protected:
    void SetUp() override {
        write("wide.xmascard", pictureCard(300, 200));
        write("tall.xmascard", pictureCard(90, 160));
        write("small.xmascard", pictureCard(40, 30));
        write("plain.xmascard", pictureCard(0, 0));
        const std::vector<uint8_t> card = pictureCard(300, 200);
        write("truncated.xmascard", std::vector<uint8_t>(card.begin(), card.begin() + long(card.size() / 2)));
        std::vector<uint8_t> damaged = card;
        damaged[damaged.size() / 2] ^= 0x20;
        write("damaged.xmascard", damaged);
        media::card::Card noPicture;
        noPicture.picture = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
        noPicture.pictureWidth = 20;
        noPicture.pictureHeight = 10;
        write("words.xmascard", media::card::writeCard(noPicture));
        write("empty.xmascard", {});
        write("photo.png.xmascard", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
    }

    const fs::path& dir() const { return scratch_.path(); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(::tools::assets::writeFileBytes((dir() / name).string(), bytes));
    }
    // What the runs left in the scratch folder: the files that are neither cards nor the run's
    // standard output and error (tests/support/tool_run.h).
    std::vector<std::string> leftFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".xmascard" && name != "stdout" && name != "stderr") names.push_back(name);
        }
        return names;
    }

    ScratchDir scratch_{"thumbnailer"};
};

TEST_F(Thumbnailer, WritesTheCardsPictureFittedIntoTheAskedSquare) {
    const struct {
        const char* card;
        const char* size;  // the -s option as a file manager gives it, or none
        int64_t width, height;
        int pictureWidth, pictureHeight;  // the card's, 0 for the show's own
    } cases[] = {
        {"wide", "-s 128", 128, 85, 300, 200},   {"wide", "-s 256", 256, 171, 300, 200},
        {"wide", "--size=64", 64, 43, 300, 200}, {"wide", "-s 1", 1, 1, 300, 200},
        {"tall", "-s 128", 72, 128, 90, 160},    {"small", "-s 128", 40, 30, 40, 30},
        {"small", "-s 40", 40, 30, 40, 30},      {"plain", "-s 256", 256, 192, 0, 0},
        {"plain", "", 256, 192, 0, 0},           {"plain", "-s 1024", 800, 600, 0, 0},
    };
    // The show's own picture, as docs/picture.png holds it decoded.
    std::string why;
    const std::optional<PngPixels> shown = readPng(fs::path(SOURCE_ROOT) / "docs/picture.png", &why);
    ASSERT_TRUE(shown) << why;
    RgbImage builtin{shown->width, shown->height, {}};
    for (const uint32_t p : shown->pixels)
        for (int c = 0; c < 3; ++c) builtin.rgb.push_back(uint8_t(p >> (8 * c)));

    for (const auto& c : cases) {
        const std::string what = std::string(c.card) + " " + c.size;
        const fs::path out = dir() / "out.png";
        fs::remove(out);
        expectRun(THUMBNAILER, kTool, std::string(c.size) + " {dir}/" + c.card + ".xmascard {dir}/out.png", dir(),
                  Expected{0, "", {}});
        const std::optional<PngPixels> made = readPng(out, &why);
        ASSERT_TRUE(made) << what << ": " << why;
        EXPECT_EQ(made->width, c.width) << what;
        EXPECT_EQ(made->height, c.height) << what;
        EXPECT_FALSE(made->withAlpha) << what;
        if (made->width != c.width || made->height != c.height) continue;
        const RgbImage source = c.pictureWidth ? cardPicture(c.pictureWidth, c.pictureHeight) : builtin;
        EXPECT_GE(psnr(*made, boxShrunk(source, c.width, c.height)), 30.0) << what;
        EXPECT_EQ(leftFiles(), std::vector<std::string>{"out.png"}) << what;
        // Made as any new file is, readable by whoever the umask lets.
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(fs::status(out).permissions(), fs::perms(0666 & ~mask)) << what;
    }
}

TEST_F(Thumbnailer, RefusesWhatItCannotUseWithAReasonAndWritesNothing) {
    const std::string version = kTool + " " + MERRY_VERSION + "\n";
    const struct {
        const char* args;
        Expected expected;
    } cases[] = {
        {"--help", {0, "usage: merry-xmas-thumbnailer [-s SIZE] CARD OUT.png\n", {}}},
        {"--version", {0, version, {}}},
        {"", {2, "", {"give a card and the PNG file to write"}}},
        {"{dir}/wide.xmascard", {2, "", {"give a card and the PNG file to write"}}},
        {"{dir}/wide.xmascard {dir}/a.png {dir}/b.png", {2, "", {"give a card and the PNG file to write"}}},
        {"-s 0 {dir}/wide.xmascard {dir}/out.png",
         {2, "", {"bad value for -s: '0' (a whole number of pixels from 1 up)"}}},
        {"-s big {dir}/wide.xmascard {dir}/out.png", {2, "", {"bad value for -s: 'big'"}}},
        {"-s", {2, "", {"missing value for -s (SIZE)"}}},
        // Cards it cannot use: the reader's reason after the card's name.
        {"/nonexistent.xmascard {dir}/out.png", {1, "", {"/nonexistent.xmascard: "}}},
        {"{dir} {dir}/out.png", {1, "", {"{dir}: "}}},
        {"{dir}/empty.xmascard {dir}/out.png", {1, "", {"{dir}/empty.xmascard: "}}},
        {"{dir}/photo.png.xmascard {dir}/out.png", {1, "", {"{dir}/photo.png.xmascard: "}}},
        {"{dir}/truncated.xmascard {dir}/out.png", {1, "", {"{dir}/truncated.xmascard: "}}},
        {"{dir}/damaged.xmascard {dir}/out.png", {1, "", {"{dir}/damaged.xmascard: "}}},
        {"{dir}/words.xmascard {dir}/out.png", {1, "", {"{dir}/words.xmascard: "}}},
        // Places it cannot write.
        {"{dir}/wide.xmascard {dir}/missing/out.png", {1, "", {"cannot write {dir}/missing/out.png: No such file"}}},
        {"{dir}/wide.xmascard {dir}", {1, "", {"cannot write {dir}: "}}},
    };
    for (const auto& c : cases) {
        expectRun(THUMBNAILER, kTool, c.args, dir(), c.expected);
        EXPECT_TRUE(leftFiles().empty()) << c.args << " left " << ::testing::PrintToString(leftFiles());
    }
}

TEST_F(Thumbnailer, ARefusedCardLeavesAnEarlierThumbnailAsItWas) {
    const fs::path out = dir() / "out.png";
    ASSERT_EQ(runTool(THUMBNAILER, "-s 64 {dir}/wide.xmascard {dir}/out.png", dir()).status, 0);
    const auto before = ::tools::assets::readFileBytes(out.string());
    EXPECT_EQ(runTool(THUMBNAILER, "{dir}/damaged.xmascard {dir}/out.png", dir()).status, 1);
    EXPECT_TRUE(before && ::tools::assets::readFileBytes(out.string()) == before);
    // A new one replaces it whole.
    ASSERT_EQ(runTool(THUMBNAILER, "-s 32 {dir}/wide.xmascard {dir}/out.png", dir()).status, 0);
    std::string why;
    const std::optional<PngPixels> made = readPng(out, &why);
    ASSERT_TRUE(made) << why;
    EXPECT_EQ(made->width, 32);
}

}  // namespace
}  // namespace tests::tools
