// media-tool as a user runs it: its command lines, statuses and messages, on files the test writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/image/bmp_builder.h"
#include "tests/image/j2k_encoder.h"
#include "tests/support/tool_run.h"
#include "tests/tools/png_reading.h"
#include "tools/assets/carol.h"
#include "tools/assets/file_bytes.h"
#include "tools/assets/lzma_pack.h"
#include "tools/assets/mod_file.h"

namespace tests::tools {
namespace {

namespace fs = std::filesystem;
using support::Expected;
using support::expectRun;
using support::Outcome;
using support::runTool;
using support::ScratchDir;

const std::string kTool = "media-tool";
// The command lines below write this size out as 5000, with 4000 and 6000 as wrong sizes on either
// side, so a change here means changing them too.
constexpr size_t kDataSize = 5000;

// A 2 × 1 24-bit BMP: a red pixel and a black one.
::tools::assets::Bytes tinyBmp() {
    ::tools::assets::Bytes b = {'B', 'M', 62,   0,    0, 0, 0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                2,   0,   0,    0,    1, 0, 0,    0,    1, 0, 24, 0, 0, 0, 0,  0, 8, 0,
                                0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
    ::tools::assets::Bytes pixels = {0, 0, 255, 0, 0, 0, 0, 0};
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

::tools::assets::Bytes someData() {
    ::tools::assets::Bytes data(kDataSize);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 % 251);
    return data;
}

// The runtime's own LZMA layout with an 8-byte little-endian size after the properties: an
// .lzma file that states its size, which xz itself never writes.
::tools::assets::Bytes withStatedSize(::tools::assets::Bytes packed, uint64_t size) {
    ::tools::assets::Bytes field;
    for (int i = 0; i < 8; ++i) field.push_back(uint8_t(size >> (8 * i)));
    packed.insert(packed.begin() + 5, field.begin(), field.end());
    return packed;
}

// Pictures of kinds the runtime does not take: a 4-bit run-length BMP, a JPEG 2000 codestream of
// one component, and a picture boxed as a JP2 file.
::tools::assets::Bytes runLength4Bmp() {
    namespace fx = image;
    fx::BmpFields fields;
    fields.width = 2;
    fields.height = 2;
    fields.bitsPerPixel = 4;
    fields.compression = 2;
    fields.palette = {0x000000, 0xFFFFFF};
    fields.pixels = {2, 0x01, 0, 1};
    return fx::buildBmp(fields);
}

image::J2kComponent plane(int value) { return {8, false, 1, 1, std::vector<int32_t>(4 * 3, value)}; }

class MediaTool : public ::testing::Test {
protected:
    void SetUp() override {
        const ::tools::assets::Bytes data = someData();
        const ::tools::assets::Bytes packed = *::tools::assets::packLzma(data);
        write("tiny.bmp", tinyBmp());
        write("junk.bin", ::tools::assets::Bytes(100, 0x42));
        write("empty", {});
        write("data", data);
        write("data.pack", packed);
        write("sized.lzma", withStatedSize(packed, kDataSize));
        write("short.bin", {0x5D, 0, 0});
        write("noprops.bin", ::tools::assets::Bytes(64, 0xFF));
        write("carol.mod", ::tools::assets::writeModFile(::tools::assets::makeCarol()));
        write("noise.bin", ::tools::assets::Bytes(4000, 0x5A));
        write("tune.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
        namespace fx = image;
        write("rle4.bmp", runLength4Bmp());
        write("grey.j2k", fx::encodeJ2k(4, 3, {plane(90)}));
        write("boxed.jp2", fx::encodeJ2k(4, 3, {plane(10), plane(20), plane(30)}, fx::J2kFormat::Jp2File));
        // The files a user has at hand: what xz writes in its .lzma and .xz formats.
        const std::string in = (dir() / "data").string();
        ASSERT_EQ(std::system(("xz --format=lzma -c " + in + " > " + in + ".lzma").c_str()), 0);
        ASSERT_EQ(std::system(("xz -c " + in + " > " + in + ".xz").c_str()), 0);
        ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
        // Larger than the largest block, without taking the disk space: a file of holes.
        write("huge", {});
        fs::resize_file(dir() / "huge", (uint64_t{1} << 30) + 1);
    }

    const fs::path& dir() const { return scratch_.path(); }
    void write(const std::string& name, const ::tools::assets::Bytes& bytes) {
        ASSERT_TRUE(::tools::assets::writeFileBytes((dir() / name).string(), bytes));
    }
    Outcome run(const std::string& args) { return runTool(MEDIA_TOOL, args, dir()); }

    ScratchDir scratch_{"media-tool"};
};

struct Case {
    const char* args;
    Expected expected;
};

TEST_F(MediaTool, CommandLinesGiveTheirStatusAndOneLineMessages) {
    const std::string version = kTool + " " + MERRY_VERSION + "\n";
    const Case cases[] = {
        // Help and version on stdout.
        {"--help", {0, "usage: media-tool picture IN OUT.png\n", {}}},
        {"-h", {0, "usage: media-tool picture IN OUT.png\n", {}}},
        {"module --help", {0, "usage: media-tool", {}}},
        {"--version", {0, version, {}}},
        // Bad command lines.
        {"", {2, "", {"no command given"}}},
        {"what a", {2, "", {"unknown command 'what'"}}},
        {"picture", {2, "", {"picture takes IN OUT.png"}}},
        {"module a b", {2, "", {"module takes IN"}}},
        {"unpack a 10", {2, "", {"unpack takes IN SIZE OUT"}}},
        {"unpack a -1 b", {2, "", {"unknown option '-1'"}}},
        {"unpack a 0 b", {2, "", {"bad SIZE '0'"}}},
        {"unpack a 10x b", {2, "", {"bad SIZE '10x'"}}},
        {"--bogus module a", {2, "", {"unknown option '--bogus'"}}},
        {"--help=yes", {2, "", {"--help takes no value"}}},
        // Inputs that cannot be read.
        {"module /nonexistent", {2, "", {"cannot read /nonexistent: No such file or directory"}}},
        {"module {dir}", {2, "", {"cannot read {dir}: is a directory"}}},
        {"picture {dir} {dir}/out.png", {2, "", {"is a directory"}}},
        {"unpack {dir} 10 {dir}/out", {2, "", {"is a directory"}}},
        {"module /dev/zero", {2, "", {"cannot read /dev/zero: is not a regular file"}}},
        {"picture {dir}/fifo {dir}/out.png", {2, "", {"is not a regular file"}}},
        {"picture {dir}/huge {dir}/out.png", {2, "", {"cannot read {dir}/huge: is larger than 1 GiB"}}},
        {"module /proc/self/status",
         {2, "", {"cannot read /proc/self/status: holds more bytes than the 0 its size states"}}},
        {"module {dir}/empty", {1, "", {"{dir}/empty is empty"}}},
        {"unpack {dir}/empty 10 {dir}/out", {1, "", {"is empty"}}},
        // Pictures.
        {"picture {dir}/tiny.bmp {dir}/out.png", {0, "", {}}},
        {"picture {dir}/junk.bin {dir}/out.png",
         {1, "", {"{dir}/junk.bin: SpriteFromMemory gave 0: neither a BMP nor a JPEG 2000"}}},
        {"picture {dir}/rle4.bmp {dir}/out.png",
         {1, "", {"{dir}/rle4.bmp: SpriteFromMemory gave 0: BMP: compression 2 (4-bit run-length) is not supported"}}},
        {"picture {dir}/grey.j2k {dir}/out.png",
         {1, "", {"{dir}/grey.j2k: SpriteFromMemory gave 0: JPEG 2000: 1 component"}}},
        {"picture {dir}/boxed.jp2 {dir}/out.png", {1, "", {"{dir}/boxed.jp2: SpriteFromMemory gave 0: a JP2 file"}}},
        {"picture {dir}/tiny.bmp {dir}", {1, "", {"cannot write {dir}"}}},
        {"picture {dir}/tiny.bmp /dev/full", {1, "", {"cannot write /dev/full: No space left on device"}}},
        // LZMA in the runtime's layout and as xz writes it.
        {"unpack {dir}/data.pack 5000 {dir}/out", {0, "", {}}},
        {"unpack {dir}/data.pack 6000 {dir}/out", {1, "", {"did not unpack to 6000 bytes"}}},
        {"unpack {dir}/data.lzma 5000 {dir}/out", {0, "", {}}},
        {"unpack {dir}/data.lzma 6000 {dir}/out", {1, "", {"{dir}/data.lzma did not unpack to 6000 bytes"}}},
        {"unpack {dir}/sized.lzma 5000 {dir}/out", {0, "", {}}},
        {"unpack {dir}/sized.lzma 4000 {dir}/out", {1, "", {"is an .lzma file of 5000 bytes, not 4000"}}},
        {"unpack {dir}/data.xz 5000 {dir}/out", {1, "", {"{dir}/data.xz is an .xz file; unpack takes"}}},
        {"unpack {dir}/short.bin 5000 {dir}/out", {1, "", {"is too short"}}},
        {"unpack {dir}/noprops.bin 5000 {dir}/out", {1, "", {"does not start with LZMA properties"}}},
        {"unpack {dir}/data 5000 {dir}/out", {1, "", {"is not an LZMA stream"}}},
        {"unpack {dir}/data.lzma 5000 {dir}", {1, "", {"cannot write {dir}: Is a directory"}}},
        {"unpack {dir}/data.lzma 5000 /dev/full", {1, "", {"cannot write /dev/full: No space left on device"}}},
        {"unpack {dir}/data.lzma 5000 /nonexistent/out", {1, "", {"cannot write /nonexistent/out: No such file"}}},
        // Modules; "--" lets an operand start with a dash.
        {"module {dir}/carol.mod", {0, "loaded\n", {}}},
        {"module -- {dir}/carol.mod", {0, "loaded\n", {}}},
        {"module {dir}/noise.bin",
         {1, "", {"{dir}/noise.bin: MusicFromMemory gave 0: no tracker module signature (MOD, XM, S3M, IT or MTM)"}}},
        {"module {dir}/tune.mid",
         {1, "", {"{dir}/tune.mid: MusicFromMemory gave 0: a Standard MIDI file: the player's"}}},
    };
    for (const Case& c : cases) expectRun(MEDIA_TOOL, kTool, c.args, dir(), c.expected);
}

TEST_F(MediaTool, DecodesAPictureAndWritesNothingForBytesThatAreNone) {
    fs::path out = dir() / "out.png";
    EXPECT_EQ(run("picture {dir}/tiny.bmp " + out.string()).status, 0);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_GT(fs::file_size(out), 8u);
    EXPECT_EQ(run("picture {dir}/junk.bin {dir}/x.png").status, 1);
    EXPECT_FALSE(fs::exists(dir() / "x.png"));
}

// A picture of several strips of the PNG writer, with black pixels (transparent in the sprite).
TEST_F(MediaTool, WritesTheSpritesPixelsAndAlpha) {
    // With alpha and the filter byte a row takes 2,801 bytes and the picture 1,400,500, more than
    // 1 MiB.
    const int width = 700, height = 500;
    // Gives 0xRRGGBB. The blue of 7 keeps every pixel outside the columns 0, 9, 18 and so on from
    // being black, so only those turn transparent. From y = 256 on, the ninth bit of y falls into
    // the lowest bit of red: (2, 300) gives 0x0B2C07.
    const auto colour = [](int x, int y) {
        return x % 9 == 0 ? 0u : uint32_t(x * 5 % 256) << 16 | uint32_t(y) << 8 | 7u;
    };
    image::BmpFields fields;
    fields.width = width;
    fields.height = height;
    fields.pixels = image::packRows(width, height, 24, colour);
    write("big.bmp", image::buildBmp(fields));
    ASSERT_EQ(run("picture {dir}/big.bmp {dir}/big.png").status, 0);
    std::string why;
    const std::optional<PngPixels> read = readPng(dir() / "big.png", &why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->width, width);
    ASSERT_EQ(read->height, height);
    EXPECT_TRUE(read->withAlpha);
    EXPECT_TRUE(isStrictPng(dir() / "big.png", width * 4, height, &why)) << why;
    // Counting gives one failure with a total instead of up to 350,000 separate ones.
    size_t wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // Red and blue change places and alpha is set to 255: 0x050207 at (1, 2) becomes
            // 0xFF070205. Black becomes 0, alpha included.
            const uint32_t expected = c == 0 ? 0 : 0xFF000000u | (c >> 16) | (c & 0xFF00) | (c & 0xFF) << 16;
            wrong += read->pixels[size_t(y * width + x)] != expected;
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(MediaTool, UnpacksBothLayoutsToTheStatedSizeOnly) {
    for (const char* in : {"data.pack", "data.lzma", "sized.lzma"}) {
        SCOPED_TRACE(in);
        fs::path out = dir() / (std::string(in) + ".out");
        ASSERT_EQ(run("unpack {dir}/" + std::string(in) + " 5000 " + out.string()).status, 0);
        EXPECT_EQ(::tools::assets::readFileBytes(out.string()), someData());
        fs::path longer = dir() / (std::string(in) + ".long");
        EXPECT_EQ(run("unpack {dir}/" + std::string(in) + " 6000 " + longer.string()).status,
                  1);  // the stream ends first
        EXPECT_FALSE(fs::exists(longer));
    }
}

}  // namespace
}  // namespace tests::tools
