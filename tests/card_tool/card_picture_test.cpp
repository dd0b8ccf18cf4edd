// The card's picture: every format the tool takes, fitted into the picture area whole and
// upright, coded within its budget, and checked here with the runtime's own decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "media/card/card.h"
#include "media/image/picture.h"
#include "tests/card_tool/picture_files.h"
#include "tests/image/codestream_builder.h"
#include "tests/support/tool_run.h"
#include "tools/assets/file_bytes.h"
#include "tools/card/card_making.h"
#include "tools/card/card_picture.h"

namespace tests::card_tool {
namespace {

namespace fs = std::filesystem;
using tools::assets::Bytes;

constexpr Rgb kRed{220, 30, 30}, kGreen{30, 200, 40}, kBlue{30, 40, 220}, kWhite{235, 235, 235};
constexpr Rgb kQuadrants[4] = {kRed, kGreen, kBlue, kWhite};

// The card's picture from `file`, decoded by the runtime as the show will; fails the test when
// the card tool refuses the file.
media::image::RgbImage cardPicture(const fs::path& file) {
    std::string why;
    const std::optional<media::card::Card> card = tools::card::makeCard({file.string(), "", {}}, why);
    EXPECT_TRUE(card) << why;
    if (!card) return {};
    std::optional<media::image::RgbImage> decoded = media::image::decodeJ2k(card->picture.data(), card->picture.size());
    EXPECT_TRUE(decoded);
    if (!decoded) return {};
    EXPECT_EQ(card->pictureWidth, decoded->width);
    EXPECT_EQ(card->pictureHeight, decoded->height);
    EXPECT_LE(int64_t(card->picture.size()), int64_t(tools::card::kFullAreaPictureBytes));
    return *decoded;
}

Rgb pixelAt(const media::image::RgbImage& image, int64_t x, int64_t y) {
    const uint8_t* p = &image.rgb[size_t(y * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Expects the pixel at (x, y) within `tolerance` of `wanted` in each channel.
void expectColour(const media::image::RgbImage& image, int64_t x, int64_t y, Rgb wanted, int tolerance) {
    const Rgb got = pixelAt(image, x, y);
    EXPECT_NEAR(got.r, wanted.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, wanted.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, wanted.b, tolerance) << "at " << x << "," << y;
}

// The quadrants' colours at the middle of each quadrant.
void expectQuadrants(const media::image::RgbImage& image, const Rgb (&colours)[4], int tolerance) {
    for (int q = 0; q < 4; ++q)
        expectColour(image, image.width / 4 + (q % 2) * image.width / 2, image.height / 4 + (q / 2) * image.height / 2,
                     colours[q], tolerance);
}

class CardPicture : public ::testing::Test {
protected:
    support::ScratchDir scratch{"card-picture"};
    fs::path at(const std::string& name) const { return scratch.path() / name; }
};

// Every format, from a 4:3 pattern: the card's picture fills the whole area and each quadrant keeps
// its colour (closer for the lossless formats).
TEST_F(CardPicture, EveryFormatComesOutFittedWithItsColours) {
    const struct {
        const char* file;
        int tolerance;
    } formats[] = {{"p.png", 6}, {"p.jpg", 14}, {"p.webp", 14}, {"p.tif", 6},
                   {"p.gif", 6}, {"p.bmp", 6},  {"p.jp2", 6},   {"p.j2k", 6}};
    const Pattern pattern = quadrants(64, 48, kQuadrants);
    for (const auto& format : formats) {
        SCOPED_TRACE(format.file);
        writePicture(at(format.file), pattern, scratch.path());
        const media::image::RgbImage image = cardPicture(at(format.file));
        ASSERT_EQ(image.width, media::card::kMaxPictureWidth);
        ASSERT_EQ(image.height, media::card::kMaxPictureHeight);
        expectQuadrants(image, kQuadrants, format.tolerance);
    }
}

// A JPEG 2000 picture far larger than the area is decoded at a lower resolution level, and still
// comes out at the fitted size with its colours.
TEST_F(CardPicture, LargeJpeg2000ComesOutFitted) {
    writePicture(at("large.jp2"), quadrants(2400, 1800, kQuadrants), scratch.path());
    const media::image::RgbImage image = cardPicture(at("large.jp2"));
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    expectQuadrants(image, kQuadrants, 6);
}

// The EXIF orientation turns the picture upright: a wide picture, red on the left and blue on the
// right, comes out as each orientation says.
TEST_F(CardPicture, ExifOrientationIsHonoured) {
    const Rgb halves[4] = {kRed, kBlue, kRed, kBlue};
    writePicture(at("wide.jpg"), quadrants(64, 32, halves), scratch.path());
    const Bytes jpeg = *tools::assets::readFileBytes(at("wide.jpg"));
    const struct {
        int orientation;
        int64_t width, height;
        Rgb first, second;  // top then bottom for a tall result, left then right for a wide one
    } cases[] = {
        {1, 800, 400, kRed, kBlue},  // as stored
        {3, 800, 400, kBlue, kRed},  // turned half a turn
        {6, 300, 600, kRed, kBlue},  // turned a quarter clockwise: the left goes to the top
        {8, 300, 600, kBlue, kRed},  // a quarter anticlockwise: the left goes to the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const fs::path file = at("turned-" + std::to_string(c.orientation) + ".jpg");
        ASSERT_TRUE(tools::assets::writeFileBytes(file, withExif(jpeg, c.orientation, "")));
        const media::image::RgbImage image = cardPicture(file);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        const bool tall = c.height > c.width;
        expectColour(image, tall ? image.width / 2 : image.width / 4, tall ? image.height / 4 : image.height / 2,
                     c.first, 14);
        expectColour(image, tall ? image.width / 2 : image.width * 3 / 4,
                     tall ? image.height * 3 / 4 : image.height / 2, c.second, 14);
    }
}

// Tall, wide, tiny and exact pictures keep their shape, none is cut: a frame of bands round the
// picture, each side its own colour, is found at every edge of the result.
TEST_F(CardPicture, AspectIsKeptAndNothingIsCut) {
    const struct {
        int width, height;
        int64_t fittedWidth, fittedHeight;
    } cases[] = {
        {60, 400, 90, 600},    // tall
        {1000, 80, 800, 64},   // wide
        {12, 9, 800, 600},     // tiny: enlarged to touch the area
        {800, 600, 800, 600},  // the area's own size
        {30, 20, 800, 533},    // 3:2, as a camera's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Pattern pattern = quadrants(c.width, c.height, {kWhite, kWhite, kWhite, kWhite});
        const int bandX = std::max(1, c.width / 6), bandY = std::max(1, c.height / 6);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (x < bandX) pattern.set(x, y, kRed);
                else if (x >= c.width - bandX) pattern.set(x, y, kBlue);
                else if (y < bandY) pattern.set(x, y, kGreen);
                else if (y >= c.height - bandY) pattern.set(x, y, Rgb{0, 0, 0});
            }
        }
        const fs::path file = at("framed-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
        writePicture(file, pattern, scratch.path());
        const media::image::RgbImage image = cardPicture(file);
        ASSERT_EQ(image.width, c.fittedWidth);
        ASSERT_EQ(image.height, c.fittedHeight);
        const tools::card::Size size = tools::card::fittedSize(c.width, c.height);
        EXPECT_EQ(size.width, c.fittedWidth);
        EXPECT_EQ(size.height, c.fittedHeight);
        expectColour(image, 0, image.height / 2, kRed, 20);
        expectColour(image, image.width - 1, image.height / 2, kBlue, 20);
        expectColour(image, image.width / 2, 0, kGreen, 20);
        expectColour(image, image.width / 2, image.height - 1, Rgb{0, 0, 0}, 20);
    }
}

// Transparent parts are laid over black, the show's background: opaque red stays, half-transparent
// red is half as bright, clear white is black.
TEST_F(CardPicture, AlphaIsFlattenedOntoBlack) {
    Pattern pattern = quadrants(64, 48, kQuadrants);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int q = (y >= 24) * 2 + (x >= 32);
            pattern.set(x, y, q == 0 ? kRed : q == 1 ? kRed : kWhite, uint8_t(q == 0 ? 255 : q == 1 ? 128 : 0));
        }
    }
    writePicture(at("alpha.png"), pattern, scratch.path());
    const Rgb halfRed{uint8_t(kRed.r * 128 / 255), uint8_t(kRed.g * 128 / 255), uint8_t(kRed.b * 128 / 255)};
    expectQuadrants(cardPicture(at("alpha.png")), {kRed, halfRed, Rgb{}, Rgb{}}, 6);
}

// An animation gives its first frame.
TEST_F(CardPicture, GifGivesItsFirstFrame) {
    run("convert -size 40x30 xc:'rgb(220,30,30)' -size 40x30 xc:'rgb(30,40,220)' -delay 10 -loop 0 '" +
        at("two.gif").string() + "'");
    const media::image::RgbImage image = cardPicture(at("two.gif"));
    expectQuadrants(image, {kRed, kRed, kRed, kRed}, 6);
}

// Nothing of the source file but its pixels goes on the card: the strings a JPEG carries in its
// comment and its EXIF camera make appear nowhere in the card's bytes.
TEST_F(CardPicture, MetadataStaysOutOfTheCard) {
    writePicture(at("plain.jpg"), quadrants(64, 48, kQuadrants), scratch.path());
    const std::string comment = "GPS 48.8584N 2.2945E at Oma's house";
    const std::string make = "Brand-X Camera Serial 1234567";
    const Bytes tagged = withComment(withExif(*tools::assets::readFileBytes(at("plain.jpg")), 1, make), comment);
    ASSERT_TRUE(tools::assets::writeFileBytes(at("tagged.jpg"), tagged));
    std::string why;
    const std::optional<media::card::Card> card = tools::card::makeCard({at("tagged.jpg").string(), "", {}}, why);
    ASSERT_TRUE(card) << why;
    const std::vector<uint8_t> bytes = media::card::writeCard(*card);
    for (const std::string& text : {comment, make, std::string("Exif")}) {
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()), bytes.end()) << text;
        EXPECT_NE(std::search(tagged.begin(), tagged.end(), text.begin(), text.end()), tagged.end()) << text;
    }
}

// A JP2 file around `codestream`: the signature box, then the codestream box (OpenJPEG would want
// the header box between them; the tool's own checks come first).
Bytes inJp2Boxes(const Bytes& codestream) {
    Bytes out = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    const uint32_t length = uint32_t(codestream.size() + 8);
    out.insert(out.end(), {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)});
    out.insert(out.end(), {'j', 'p', '2', 'c'});
    out.insert(out.end(), codestream.begin(), codestream.end());
    return out;
}

// Headers stating more pixels than the limit, or more tiles, are refused before the picture is
// decoded, in every format whose header can state that many.
TEST_F(CardPicture, HugeHeadersAreRefused) {
    writePicture(at("small.jpg"), quadrants(16, 16, kQuadrants), scratch.path());
    image::CodestreamFields huge;
    huge.gridWidth = huge.gridHeight = huge.tileWidth = huge.tileHeight = 20000;
    image::CodestreamFields smallTiles;
    smallTiles.gridWidth = smallTiles.gridHeight = 4000;
    smallTiles.tileWidth = smallTiles.tileHeight = 16;
    smallTiles.tileParts = 1;
    const std::string overPixels = "pixels, over the limit of 100 megapixels";
    const struct {
        const char* file;
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {"huge.jpg", withFrameSize(*tools::assets::readFileBytes(at("small.jpg")), 30000, 30000),
         "the picture is 30000 x 30000 " + overPixels},
        {"huge.png", pngHeader(40000, 30000), "the picture is 40000 x 30000 " + overPixels},
        {"huge.j2k", image::buildCodestream(huge), "the picture is 20000 x 20000 " + overPixels},
        {"huge.jp2", inJp2Boxes(image::buildCodestream(huge)), "the picture is 20000 x 20000 " + overPixels},
        {"tiles.j2k", image::buildCodestream(smallTiles), "JPEG 2000: 62500 tiles, over the limit of 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(tools::assets::writeFileBytes(at(c.file), c.bytes));
        std::string why;
        EXPECT_FALSE(tools::card::makeCard({at(c.file).string(), "", {}}, why));
        EXPECT_EQ(why, at(c.file).string() + ": " + c.reason);
    }
}

}  // namespace
}  // namespace tests::card_tool
