// BMP files as ImageMagick and netpbm write them, from pictures made here at widths that are not a
// multiple of 4, decoded and compared pixel for pixel with the picture itself where the format keeps
// every colour, and with ImageMagick's reading of the file where the encoder changed colours.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "media/image/picture.h"
#include "tests/image/picture_check.h"
#include "tests/image/tool_files.h"
#include "tests/support/tool_run.h"

namespace tests::image {
namespace {

using media::image::decodeBmp;
using media::image::RgbImage;
using support::ScratchDir;

// Horizontal runs of a few colours (so that run-length encoders write runs) and, on the last rows,
// a colour for every pixel (so that they write literal runs), all reaching the right edge.
RgbImage runsAndNoise(int width, int height) {
    return makePicture(width, height, [&](int x, int y) -> uint32_t {
        static const uint32_t kColours[6] = {0xC01020, 0x20C040, 0x3040E0, 0xF0E010, 0x808080, 0x10F0F0};
        if (y >= height - 2)
            return static_cast<uint32_t>((x * 53 + y * 97) % 251) << 16 | uint32_t(x * 29 % 256) << 8 | 77;
        return kColours[(x / 3 + y) % 6];
    });
}

struct Fields {
    uint32_t infoHeaderSize, bitsPerPixel, compression, pixelOffset;
};
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b.size() < at + 4
               ? 0
               : uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
Fields fieldsOf(const std::vector<uint8_t>& file) {
    return {le32(file, 14), file.size() < 30 ? 0 : uint32_t(file[28] | file[29] << 8), le32(file, 30), le32(file, 10)};
}

// The same file with its 40-byte info header grown to the OS/2 2.x header's 64 bytes, whose extra
// fields are 0; no common tool writes that header.
std::vector<uint8_t> withOs2Header(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> out(file.begin(), file.begin() + 54);
    out.insert(out.end(), 24, 0);
    out.insert(out.end(), file.begin() + 54, file.end());
    const auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    put(2, uint32_t(out.size()));
    put(10, le32(file, 10) + 24);
    put(14, 64);
    return out;
}

// The expected pixels: the picture written, or ImageMagick's reading of the file a command writes
// (the file itself when it is empty), its colour table first set to black, white when the decoder
// reads 1 bit a pixel that way whatever the table says.
struct Reference {
    bool readByImageMagick;
    const char* command = "";
    bool blackAndWhite = false;
};
constexpr Reference kSource{false};
constexpr Reference kImageMagick{true};

struct ToolCase {
    const char* name;
    int width, height;
    const char* command;  // writes {out} from {in}, a PPM
    Fields expected;      // what the file must declare, so that the case tests what it says
    Reference reference;
};

std::string fill(std::string command, const std::string& in, const std::string& out) {
    for (const auto& [key, value] : {std::pair{std::string("{in}"), in}, {std::string("{out}"), out}}) {
        for (size_t at; (at = command.find(key)) != std::string::npos;) command.replace(at, key.size(), value);
    }
    return command;
}

const ToolCase kWritten[] = {
    {"imagemagick-rle8-40-byte-header",
     13,
     6,
     "convert {in} -type Palette -compress RLE bmp3:{out}",
     {40, 8, 1, 0},
     kSource},
    {"imagemagick-rle8-124-byte-header",
     7,
     5,
     "convert {in} -type Palette -compress RLE bmp:{out}",
     {124, 8, 1, 0},
     kSource},
    // Rows of 1 pixel padded to 4: ImageMagick misreads its own file here, the source is the truth.
    {"imagemagick-rle8-width-1", 1, 5, "convert {in} -type Palette -compress RLE bmp3:{out}", {40, 8, 1, 0}, kSource},
    {"imagemagick-rle8-width-30", 30, 4, "convert {in} -type Palette -compress RLE bmp3:{out}", {40, 8, 1, 0}, kSource},
    {"imagemagick-8-bit", 9, 4, "convert {in} -type Palette -compress None bmp3:{out}", {40, 8, 0, 0}, kSource},
    {"imagemagick-4-bit",
     11,
     3,
     "convert {in} -colors 4 -type Palette -compress None bmp3:{out}",
     {40, 4, 0, 0},
     kImageMagick},
    // ImageMagick's table is white, black: the decoder gives white for its black pixels.
    {"imagemagick-1-bit", 13, 3, "convert {in} -monochrome bmp3:{out}", {40, 1, 0, 0}, {true, "", true}},
    {"netpbm-1-bit", 13, 3, "pnmquant 2 {in} | ppmtobmp -bpp=1 > {out}", {40, 1, 0, 0}, {true, "", true}},
    {"imagemagick-16-bit-565",
     13,
     5,
     "convert {in} -define bmp:subtype=RGB565 bmp:{out}",
     {124, 16, 3, 0},
     kImageMagick},
    {"imagemagick-16-bit-555",
     7,
     3,
     "convert {in} -define bmp:subtype=RGB555 bmp:{out}",
     {124, 16, 3, 0},
     kImageMagick},
    // Bit fields declared with the pixels right after the 40-byte header: ImageMagick cannot read
    // that back, so its reading of the same pixels with their masks is the reference.
    {"imagemagick-16-bit-565-no-masks",
     9,
     4,
     "convert {in} -define bmp:subtype=RGB565 bmp3:{out}",
     {40, 16, 3, 54},
     {true, "convert {in} -define bmp:subtype=RGB565 bmp:{out}"}},
    {"imagemagick-24-bit-40-byte-header", 5, 3, "convert {in} bmp3:{out}", {40, 24, 0, 54}, kSource},
    {"imagemagick-24-bit-124-byte-header", 7, 4, "convert {in} -type TrueColor bmp:{out}", {124, 24, 0, 0}, kSource},
    // ImageMagick's 32-bit output: bit fields 00FF0000, 0000FF00, 000000FF and alpha FF000000, here
    // with alpha changing from pixel to pixel.
    {"imagemagick-32-bit-bit-fields",
     13,
     4,
     "convert {in} -alpha set -channel A -fx '(i+j)%3?0.5:1' +channel -type TrueColorAlpha bmp:{out}",
     {124, 32, 3, 0},
     kSource},
    {"netpbm-24-bit", 13, 5, "ppmtobmp -bpp=24 {in} > {out}", {40, 24, 0, 54}, kSource},
    {"netpbm-8-bit", 9, 5, "ppmtobmp -bpp=8 {in} > {out}", {40, 8, 0, 0}, kSource},
    {"netpbm-4-bit", 7, 5, "pnmquant 16 {in} | ppmtobmp -bpp=4 > {out}", {40, 4, 0, 0}, kImageMagick},
};

TEST(BmpFromTools, DecodesAsImageMagickReadsThem) {
    ScratchDir scratch("image-bmp-from-tools");
    const auto& dir = scratch.path();
    for (const ToolCase& c : kWritten) {
        const std::string in = dir / (std::string(c.name) + ".ppm"), out = dir / (std::string(c.name) + ".bmp");
        const std::string ref = dir / (std::string(c.name) + "-reference.ppm");
        const RgbImage picture = runsAndNoise(c.width, c.height);
        ASSERT_TRUE(writePpm(in, picture));
        std::string log;
        ASSERT_TRUE(runShellLine(fill(c.command, in, out), dir, &log)) << c.name << ": " << log;
        const std::vector<uint8_t> file = readFileBytes(out);
        const Fields got = fieldsOf(file);
        EXPECT_EQ(got.infoHeaderSize, c.expected.infoHeaderSize) << c.name;
        EXPECT_EQ(got.bitsPerPixel, c.expected.bitsPerPixel) << c.name;
        EXPECT_EQ(got.compression, c.expected.compression) << c.name;
        if (c.expected.pixelOffset) {
            EXPECT_EQ(got.pixelOffset, c.expected.pixelOffset) << c.name;
        }
        std::optional<RgbImage> expected = picture;
        if (c.reference.readByImageMagick) {
            std::string read = out;
            if (*c.reference.command) {
                read = dir / (std::string(c.name) + "-reference.bmp");
                ASSERT_TRUE(runShellLine(fill(c.reference.command, in, read), dir, &log)) << c.name << ": " << log;
            }
            if (c.reference.blackAndWhite) {
                std::vector<uint8_t> recoloured = file;
                const uint8_t table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
                std::memcpy(&recoloured[54], table, sizeof table);
                read = dir / (std::string(c.name) + "-black-and-white.bmp");
                ASSERT_TRUE(writeFileBytes(read, recoloured));
            }
            ASSERT_TRUE(runShellLine("convert " + read + " -type TrueColor -depth 8 ppm:" + ref, dir, &log))
                << c.name << ": " << log;
            expected = readPpm(ref);
            ASSERT_TRUE(expected) << c.name;
        }
        std::string why;
        EXPECT_TRUE(samePicture(c.name, decodeBmp(file.data(), file.size(), &why), *expected)) << why;
        // The same pixels behind the OS/2 2.x header, where the compression means the same.
        if (c.expected.infoHeaderSize == 40 && c.expected.compression != 3) {
            const auto os2 = withOs2Header(file);
            EXPECT_TRUE(
                samePicture(std::string(c.name) + "-os2-header", decodeBmp(os2.data(), os2.size(), &why), *expected))
                << why;
        }
    }
}

// The 12-byte core header lays its fields out otherwise: refused, and said so.
TEST(BmpFromTools, RefusesTheCoreHeader) {
    ScratchDir scratch("image-bmp-core-header");
    const auto& dir = scratch.path();
    const struct {
        const char* name;
        const char* command;
    } cases[] = {
        {"imagemagick-bmp2", "convert {in} bmp2:{out}"},
        {"netpbm-os2", "ppmtobmp -os2 {in} > {out}"},
    };
    for (const auto& c : cases) {
        const std::string in = dir / (std::string(c.name) + ".ppm"), out = dir / (std::string(c.name) + ".bmp");
        ASSERT_TRUE(writePpm(in, runsAndNoise(7, 3)));
        std::string log;
        ASSERT_TRUE(runShellLine(fill(c.command, in, out), dir, &log)) << c.name << ": " << log;
        const auto file = readFileBytes(out);
        ASSERT_EQ(fieldsOf(file).infoHeaderSize, 12u) << c.name;
        std::string why;
        EXPECT_TRUE(refusedFor(c.name, decodeBmp(file.data(), file.size(), &why), why, "12-byte core info header"));
    }
}

}  // namespace
}  // namespace tests::image
