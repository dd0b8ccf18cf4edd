// Codestreams as OpenJPEG's own command-line encoder writes them, with tiles, image and tile
// offsets, code-block and precinct sizes, resolution levels, progression orders, layers and
// subsampling, from pictures made here at odd sizes: their headers read as asked for, their
// pixels decode as its command-line decoder decodes them, and alike on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "media/image/j2k_cost.h"
#include "media/image/j2k_header.h"
#include "media/image/picture.h"
#include "tests/image/picture_check.h"
#include "tests/image/tool_files.h"
#include "tests/support/tool_run.h"

namespace tests::image {
namespace {

using media::image::decodeJ2k;
using media::image::decodeJ2kOnThreads;
using media::image::J2kCodingStyle;
using media::image::J2kDecoding;
using media::image::j2kDecoding;
using media::image::readJ2kHeader;
using media::image::RgbImage;
using support::ScratchDir;

RgbImage texture(int width, int height) {
    return makePicture(width, height, [](int x, int y) {
        return static_cast<uint32_t>((x * 37 + y * 11) % 256) << 16 |
               static_cast<uint32_t>((x * x + y * 5) % 256) << 8 | static_cast<uint32_t>((x * y * 7 + 3) % 256);
    });
}

// What the headers must say, so that each case tests what it names; 0 leaves a field unchecked.
struct Declared {
    uint64_t tiles = 0;
    uint32_t levels = 0;
    uint32_t codeBlockWidthLog2 = 0, codeBlockHeightLog2 = 0;
    uint32_t topPrecinctWidthLog2 = 0;  // at the highest resolution
};

// Subsampling, all components alike, and the image's origin on the reference grid.
struct Subsampling {
    int dx = 1, dy = 1, left = 0, top = 0;
};

struct EncoderCase {
    const char* name;
    int width, height;
    const char* options;  // for opj_compress
    Declared declared;
    Subsampling subsampling = {};
};

// The decoder's samples of a subsampled picture on the image grid: each pixel takes the sample
// whose area holds it, the first or last one where the grid reaches past them. (OpenJPEG's
// decoder leaves such pixels black when it upsamples.)
RgbImage onImageGrid(const RgbImage& samples, const Subsampling& s, int64_t width, int64_t height) {
    const auto sample = [](int64_t position, int step, int64_t first, int64_t count) {
        return std::clamp<int64_t>(position / step - first, 0, count - 1);
    };
    const int64_t firstColumn = (s.left + s.dx - 1) / s.dx, firstRow = (s.top + s.dy - 1) / s.dy;
    return makePicture(width, height, [&](int x, int y) {
        const int64_t column = sample(s.left + x, s.dx, firstColumn, samples.width);
        const int64_t row = sample(s.top + y, s.dy, firstRow, samples.height);
        const uint8_t* p = &samples.rgb[static_cast<size_t>((row * samples.width + column) * 3)];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    });
}

const EncoderCase kCases[] = {
    {"one-tile", 45, 37, "", {1, 5, 6, 6, 15}},
    {"no-levels", 29, 19, "-n 1", {1, 0}},
    {"six-levels", 131, 67, "-n 7", {1, 6}},
    {"tiles-8x8", 29, 19, "-t 8,8 -n 2", {12, 1}},
    {"tiles-with-image-and-tile-offsets", 29, 19, "-t 8,8 -d 3,5 -T 1,2 -n 2", {12, 1}},
    {"1600-tiles-of-1x1", 40, 40, "-t 1,1 -n 1", {1600, 0}},
    {"code-blocks-16x4", 37, 23, "-b 16,4 -n 4", {1, 3, 4, 2}},
    {"code-blocks-4x4", 37, 23, "-b 4,4 -n 3", {1, 2, 2, 2}},
    {"precincts", 37, 23, "-c [16,16],[8,8],[4,4] -n 3", {1, 2, 6, 6, 4}},
    {"precincts-rpcl", 37, 23, "-c [16,16],[8,8] -n 3 -p RPCL", {1, 2, 0, 0, 4}},
    {"precincts-pcrl-tiles", 41, 27, "-c [16,16],[8,8] -n 3 -p PCRL -t 16,16", {6, 2}},
    {"precincts-cprl", 37, 23, "-c [8,8] -n 3 -p CPRL", {1, 2, 0, 0, 3}},
    {"rlcp-tile-parts-by-resolution", 41, 27, "-p RLCP -t 16,16 -TP R -n 3", {6, 2}},
    {"start-of-packet-and-end-of-header-markers", 29, 19, "-SOP -EPH -t 16,16 -n 3", {4, 2}},
    {"three-lossy-layers", 61, 37, "-r 40,20,10", {1, 5}},
    {"irreversible", 61, 37, "-I -r 8", {1, 5}},
    // The encoder subsamples all components alike: the 29 x 19 samples cover a 57 x 37 image.
    {"subsampled-2x2", 29, 19, "-s 2,2 -n 2", {1, 1}, {2, 2}},
    {"subsampled-2x2-tiles-and-offsets", 29, 19, "-s 2,2 -t 16,16 -d 3,3 -n 2", {12, 1}, {2, 2, 3, 3}},
    {"subsampled-3x2-tiles", 23, 17, "-s 3,2 -t 10,8 -n 2", {35, 1}, {3, 2}},
};

// Where the codestream opj_compress wrote for a case lies in `dir`.
std::filesystem::path codestreamFile(const EncoderCase& c, const std::filesystem::path& dir) {
    return dir / (std::string(c.name) + ".j2k");
}

// Has opj_compress write the case's texture as codestreamFile(c, dir); false, with its messages in
// *log, when it fails.
bool encodeWithTool(const EncoderCase& c, const std::filesystem::path& dir, std::string* log) {
    const std::string in = dir / (std::string(c.name) + ".ppm");
    return writePpm(in, texture(c.width, c.height)) &&
           runShellLine("opj_compress -i " + in + " -o " + codestreamFile(c, dir).string() + " " + c.options, dir, log);
}

TEST(J2kFromTools, DecodesAsOpenJpegsDecoderDoes) {
    ScratchDir scratch("image-j2k-from-tools");
    const auto& dir = scratch.path();
    for (const EncoderCase& c : kCases) {
        const std::string out = codestreamFile(c, dir), ref = dir / (std::string(c.name) + "-decoded.ppm");
        std::string log;
        ASSERT_TRUE(encodeWithTool(c, dir, &log)) << c.name << ": " << log;
        ASSERT_TRUE(runShellLine("opj_decompress -i " + out + " -o " + ref, dir, &log)) << c.name << ": " << log;
        const auto bytes = readFileBytes(out);
        std::string why;
        const auto header = readJ2kHeader(bytes.data(), bytes.size(), &why);
        ASSERT_TRUE(header) << c.name << ": " << why;
        const J2kCodingStyle& style = header->coding(0).components[0];
        const Declared& d = c.declared;
        EXPECT_EQ(style.levels, d.levels) << c.name;
        const struct {
            const char* field;
            uint64_t declared, expected;
        } fields[] = {{"tiles", header->tiles(), d.tiles},
                      {"code-block width", style.codeBlockWidthLog2, d.codeBlockWidthLog2},
                      {"code-block height", style.codeBlockHeightLog2, d.codeBlockHeightLog2},
                      {"top precinct width", style.precinctWidthLog2[style.levels], d.topPrecinctWidthLog2}};
        for (const auto& f : fields) {
            EXPECT_TRUE(f.expected == 0 || f.declared == f.expected)
                << c.name << ": " << f.field << " " << f.declared << ", asked for " << f.expected;
        }
        const bool subsampled = c.subsampling.dx > 1 || c.subsampling.dy > 1;
        EXPECT_EQ(j2kDecoding(*header) == J2kDecoding::Whole, header->tiles() == 1 && !subsampled) << c.name;
        auto expected = readPpm(ref);
        ASSERT_TRUE(expected) << c.name;
        if (subsampled) {
            expected = onImageGrid(*expected, c.subsampling, int64_t(header->width()), int64_t(header->height()));
        }
        EXPECT_TRUE(samePicture(c.name, decodeJ2k(bytes.data(), bytes.size(), &why), *expected)) << why;
    }
}

// Pictures large enough for OpenJPEG to share out both the code-blocks and the wavelet's rows and
// columns among its threads, whole and tile by tile.
const EncoderCase kLargerCases[] = {
    {"lossy-640x480", 640, 480, "-r 30", {}},
    {"lossy-640x480-tiles-of-256", 640, 480, "-r 30 -t 256,256", {}},
    {"lossless-521x390-code-blocks-16x16", 521, 390, "-b 16,16", {}},
    {"irreversible-401x301-subsampled", 401, 301, "-I -r 10 -s 2,2", {}},
};

TEST(J2kFromTools, DecodeTheSamePixelsOnAnyNumberOfThreads) {
    ScratchDir scratch("image-j2k-threads");
    const auto& dir = scratch.path();
    std::vector<EncoderCase> cases(std::begin(kCases), std::end(kCases));
    cases.insert(cases.end(), std::begin(kLargerCases), std::end(kLargerCases));
    for (const EncoderCase& c : cases) {
        std::string log;
        ASSERT_TRUE(encodeWithTool(c, dir, &log)) << c.name << ": " << log;
        const auto bytes = readFileBytes(codestreamFile(c, dir));
        std::string why;
        const auto oneThread = decodeJ2kOnThreads(bytes.data(), bytes.size(), 1, &why);
        ASSERT_TRUE(oneThread) << c.name << ": " << why;
        for (const unsigned threads : {2u, 7u}) {
            const std::string name = std::string(c.name) + "-on-" + std::to_string(threads) + "-threads";
            EXPECT_TRUE(samePicture(name, decodeJ2kOnThreads(bytes.data(), bytes.size(), threads, &why), *oneThread))
                << why;
        }
    }
}

}  // namespace
}  // namespace tests::image
