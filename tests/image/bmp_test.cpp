// The BMP decoder: every variant it takes, decoded from fixtures built from known pixels, and the
// malformed and unsupported files it must refuse.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "media/constants.h"
#include "media/image/picture.h"
#include "tests/image/bmp_builder.h"
#include "tests/image/picture_check.h"

namespace tests::image {
namespace {

using media::kMaxSpriteSide;
using media::image::decodeBmp;
using media::image::decodePicture;
using media::image::looksLikeBmp;

// The table needs at most 256 entries, or the green part 255 - i turns negative. Entry 1 is
// 0x25FE0B. Entry 0 is green, 0x00FF00, so a pixel wrongly read as index 0 doesn't pass for a
// black one.
std::vector<uint32_t> rampPalette(int entries) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i) {
        palette.push_back(static_cast<uint32_t>((i * 37 % 256) << 16 | (255 - i) << 8 | (i * 11 % 256)));
    }
    return palette;
}

// 16-bit words with the colour each must decode to.
struct Word {
    uint32_t stored;
    uint32_t rgb;
};
// Five bits widen to eight by repeating their top bits below: in 0x4210 every channel is 16, and
// 16 << 3 | 16 >> 2 = 132 = 0x84.
constexpr std::array<Word, 6> k555Words = {{{0x7FFF, 0xFFFFFF},
                                            {0x7C00, 0xFF0000},
                                            {0x03E0, 0x00FF00},
                                            {0x001F, 0x0000FF},
                                            {0x4210, 0x848484},
                                            {0x8000, 0x000000}}};  // the unused top bit
// Green has six bits here, so the middle word tells the channels apart: 0x8410 has green 32, and
// 32 << 2 | 32 >> 4 = 130 = 0x82, beside 0x84 for red and blue.
constexpr std::array<Word, 6> k565Words = {{{0xFFFF, 0xFFFFFF},
                                            {0xF800, 0xFF0000},
                                            {0x07E0, 0x00FF00},
                                            {0x001F, 0x0000FF},
                                            {0x8410, 0x848284},
                                            {0x0020, 0x000400}}};  // the 6th green bit

// Leaves the table, masks and pixels empty; withTable and withMasks add the first two, and the
// tests set the pixels last.
BmpFields fields(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t compression = 0,
                 uint32_t infoHeaderSize = 40) {
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = bitsPerPixel;
    f.compression = compression;
    f.infoHeaderSize = infoHeaderSize;
    return f;
}
// With `coloursUsed` 0 the file claims a full table, 2 to the power of the bit depth. A shorter
// palette therefore needs its count passed, unless the mismatch is the point of the test.
BmpFields withTable(BmpFields f, std::vector<uint32_t> palette, uint32_t coloursUsed = 0) {
    f.palette = std::move(palette);
    f.coloursUsed = coloursUsed;
    return f;
}
// Masks go in the order red, green, blue and, where given, alpha. buildBmp picks their place from
// the header size, so set that size to choose between masks behind the header and masks inside it.
BmpFields withMasks(BmpFields f, std::vector<uint32_t> masks) {
    f.masks = std::move(masks);
    return f;
}

// `stored` is what packRows writes for a pixel and `expected` the 0xRRGGBB the decoder must give
// for it. Both take the same (x, y) with y = 0 on top, so rows left in file order show up as a
// mismatch.
struct VariantCase {
    const char* name;
    BmpFields fields;  // everything but the pixels
    std::function<uint32_t(int, int)> stored;
    std::function<uint32_t(int, int)> expected;
};

// The lambdas that use the palettes or `word` capture by value because the cases outlive this
// function's locals; a capture by reference would dangle once the list is returned.
std::vector<VariantCase> variantCases() {
    const auto palette16 = rampPalette(16);
    const auto palette256 = rampPalette(256);
    // Steps through the words so that rows differ. A 3 × 4 picture reaches all six, while 3 × 2
    // reaches only indices 0 to 4, so shrinking a picture can silently drop a word from the test.
    const auto word = [](const std::array<Word, 6>& words, int x, int y) { return words[(x + 2 * y) % 6]; };
    const std::vector<uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
    const std::vector<uint32_t> masks555 = {0x7C00, 0x03E0, 0x001F};
    std::vector<VariantCase> cases;
    // The table says red and green, yet black and white are expected: the decoder must ignore the
    // table at this depth. Width 13 makes a row end in the middle of its second byte.
    cases.push_back({"1-bit", withTable(fields(13, 3, 1), {0xFF0000, 0x00FF00}),
                     [](int x, int y) { return static_cast<uint32_t>((x + y) % 3 == 0); },
                     [](int x, int y) { return (x + y) % 3 == 0 ? 0xFFFFFFu : 0u; }});
    // The odd width leaves the last pixel alone in the high half of its byte.
    cases.push_back({"4-bit", withTable(fields(5, 3, 4), palette16),
                     [](int x, int y) { return static_cast<uint32_t>((x * 3 + y * 5) % 16); },
                     [=](int x, int y) { return palette16[(x * 3 + y * 5) % 16]; }});
    cases.push_back({"8-bit", withTable(fields(7, 3, 8), palette256),
                     [](int x, int y) { return static_cast<uint32_t>((x * 37 + y * 91) % 256); },
                     [=](int x, int y) { return palette256[(x * 37 + y * 91) % 256]; }});
    // Six pixels hold the indices 0 to 5, but the table has four entries, so the last two, at (1,
    // 1) and (2, 1), must come out black rather than fail the file.
    cases.push_back({"8-bit-index-past-table", withTable(fields(3, 2, 8), rampPalette(4), 4),
                     [](int x, int y) { return static_cast<uint32_t>(x + 3 * y); },
                     [=](int x, int y) { return x + 3 * y < 4 ? rampPalette(4)[x + 3 * y] : 0u; }});
    // Compression 0 carries no masks, so 16-bit words must be read as 5-5-5 by default.
    cases.push_back({"16-bit-555", fields(3, 4, 16), [=](int x, int y) { return word(k555Words, x, y).stored; },
                     [=](int x, int y) { return word(k555Words, x, y).rgb; }});
    cases.push_back({"16-bit-565-masks-after-header", withMasks(fields(3, 4, 16, 3), masks565),
                     [=](int x, int y) { return word(k565Words, x, y).stored; },
                     [=](int x, int y) { return word(k565Words, x, y).rgb; }});
    // Same words as the case before, but the masks sit inside the header, so the pixels follow it
    // directly.
    cases.push_back({"16-bit-565-masks-in-header-124", withMasks(fields(5, 2, 16, 3, 124), masks565),
                     [=](int x, int y) { return word(k565Words, x, y).stored; },
                     [=](int x, int y) { return word(k565Words, x, y).rgb; }});
    // Compression 3 again, now with 5-5-5 masks: the decoder has to read the masks and can't
    // assume 5-6-5 whenever bit fields are declared.
    cases.push_back({"16-bit-555-masks", withMasks(fields(3, 2, 16, 3, 56), masks555),
                     [=](int x, int y) { return word(k555Words, x, y).stored; },
                     [=](int x, int y) { return word(k555Words, x, y).rgb; }});
    // Bit fields declared, but the pixels right after the 40-byte header: no masks, so 5-6-5.
    cases.push_back({"16-bit-bit-fields-without-masks", fields(5, 3, 16, 3),
                     [=](int x, int y) { return word(k565Words, x, y).stored; },
                     [=](int x, int y) { return word(k565Words, x, y).rgb; }});
    // The factors keep each channel below 256 at the sizes used here: x = 6 gives red 240, y = 2
    // gives green 120, and x ^ y is at most 7, giving blue 63. A wider picture could spill one
    // channel into the next.
    const auto gradient = [](int x, int y) {
        return static_cast<uint32_t>((x * 40) << 16 | (y * 60) << 8 | (x ^ y) * 9);
    };
    cases.push_back({"24-bit", fields(5, 3, 24), gradient, gradient});
    cases.push_back({"24-bit-header-108", fields(7, 2, 24, 0, 108), gradient, gradient});
    // packRows sets each pixel's fourth byte to 0xEE, and the expected colours are the plain
    // gradient, so that byte must not affect the result.
    cases.push_back({"32-bit", fields(3, 3, 32), gradient, gradient});
    const std::vector<uint32_t> masks888 = {0x00FF0000, 0x0000FF00, 0x000000FF};
    cases.push_back(
        {"32-bit-bit-fields-masks-after-header", withMasks(fields(5, 2, 32, 3), masks888), gradient, gradient});
    // The fourth mask declares the 0xEE bytes to be alpha. The expected picture is still the
    // unblended gradient, so alpha is dropped and not applied.
    cases.push_back({"32-bit-bit-fields-alpha-mask-header-124",
                     withMasks(fields(7, 3, 32, 3, 124), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}), gradient,
                     gradient});
    cases.push_back({"32-bit-bit-fields-header-56-no-alpha",
                     withMasks(fields(3, 2, 32, 3, 56), {0x00FF0000, 0x0000FF00, 0x000000FF, 0}), gradient, gradient});
    // The OS/2 2.x header: its first 40 bytes are read as the 40-byte header's.
    cases.push_back({"24-bit-os2-header-64", fields(5, 3, 24, 0, 64), gradient, gradient});
    cases.push_back({"8-bit-os2-header-64", withTable(fields(7, 3, 8, 0, 64), palette256),
                     [](int x, int y) { return static_cast<uint32_t>((x * 37 + y * 91) % 256); },
                     [=](int x, int y) { return palette256[(x * 37 + y * 91) % 256]; }});
    return cases;
}

// The cases come without pixels, so each is copied, filled by packRows and only then built, since
// buildBmp takes the pixel offset and sizes from the finished fields.
TEST(BmpDecoder, DecodesEachVariantTopRowFirst) {
    for (const VariantCase& c : variantCases()) {
        BmpFields f = c.fields;
        f.pixels = packRows(f.width, f.height, f.bitsPerPixel, c.stored);
        const std::vector<uint8_t> file = buildBmp(f);
        EXPECT_TRUE(
            samePicture(c.name, decodeBmp(file.data(), file.size()), makePicture(f.width, f.height, c.expected)));
    }
}

TEST(BmpDecoder, LastRowMayLackItsPadding) {
    // Two rows of 16 bytes become 31 bytes. Rows are stored bottom up, so the last byte in the
    // file belongs to the top row, and buildBmp writes the shortened size into the headers.
    BmpFields unpadded = fields(5, 2, 24);
    const auto colour = [](int x, int y) { return static_cast<uint32_t>(x * 30 + y * 100); };
    unpadded.pixels = packRows(5, 2, 24, colour);
    unpadded.pixels.pop_back();  // rows of 15 bytes padded to 16: drop the top row's padding byte
    const auto file = buildBmp(unpadded);
    EXPECT_TRUE(samePicture("unpadded-last-row", decodeBmp(file.data(), file.size()), makePicture(5, 2, colour)));
}

// A 7 × 4 run-length encoded picture; colour 0 of its table is not black, so pixels the
// stream skips (black) differ from pixels painted with index 0.
constexpr uint32_t kRleColours[4] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};

// The stream becomes the pixel data as it stands, without packRows, so it may be cut short or
// malformed. Compression 1 is 8-bit run-length, and the count of 4 matches the short table.
BmpFields rleFields(std::vector<uint8_t> stream) {
    BmpFields f = withTable(fields(7, 4, 8, 1), {std::begin(kRleColours), std::end(kRleColours)}, 4);
    f.pixels = std::move(stream);
    return f;
}

// A 0 in `expected` marks a pixel the stream never writes. None of the four table colours is 0, so
// it can't be mistaken for a painted one.
struct RleCase {
    const char* name;
    std::vector<uint8_t> stream;
    std::array<std::array<uint32_t, 7>, 4> expected;  // row 0 the top row
};

// Streams are read in byte pairs. A count above 0 repeats the index after it. After a 0 comes 0
// for end of line, 1 for end of bitmap, 2 for a move with its two distances, or a literal count of
// 3 or more, whose indices are padded to an even number of bytes. Streams run from the bottom row
// up, while `expected` starts at the top.
std::vector<RleCase> rleCases() {
    constexpr uint32_t c0 = kRleColours[0], c1 = kRleColours[1], c2 = kRleColours[2], c3 = kRleColours[3];
    std::vector<RleCase> cases;
    // After the first end of line the position is x = 0 in the second row from the bottom. The
    // move (+2, +1) leads to x = 2 one row higher, so the run of two c3 lands in `expected[1]`,
    // columns 2 and 3.
    cases.push_back(
        {"runs-literal-runs-and-moves",
         {
             3, 1, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  // bottom row: run of 3, literal 3 (padded), run of 1; end of line
             0, 2, 2, 1,                          // move (+2, +1): the second row from the bottom stays black
             2, 3, 0, 0,                          // third row from x = 2: run of 2; end of line
             0, 4, 0, 1, 2, 3,                    // top row: literal 4 (no padding), rest unwritten
             0, 1,                                // end of bitmap
         },
         {{{c0, c1, c2, c3, 0, 0, 0}, {0, 0, c3, c3, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {c1, c1, c1, c2, c3, c1, c2}}}});
    // Encoders that encode the padded row (8 pixels for 7) write runs into the padding.
    cases.push_back({"runs-past-the-width-dropped",
                     {
                         8, 1, 0, 0,                                // bottom row: run of 8; end of line
                         0, 9, 3, 2, 1, 0, 3, 2, 1, 0, 3, 0, 0, 0,  // literal 9, padded; end of line
                         5, 2, 0, 2, 4, 0, 3, 3, 0, 0,              // run of 5, move (+4, 0) past the width, run of 3
                         2, 1, 0, 1,                                // top row: run of 2; end of bitmap
                     },
                     {{{c1, c1, 0, 0, 0, 0, 0},
                       {c2, c2, c2, c2, c2, 0, 0},
                       {c3, c2, c1, c0, c3, c2, c1},
                       {c1, c1, c1, c1, c1, c1, c1}}}});
    // Data that stops once the top row is ended is the whole picture.
    cases.push_back({"ends-after-the-top-row-without-end-of-bitmap",
                     {7, 1, 0, 0, 7, 2, 0, 0, 0, 0, 3, 3, 0, 0},
                     {{{c3, c3, c3, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0, 0},
                       {c2, c2, c2, c2, c2, c2, c2},
                       {c1, c1, c1, c1, c1, c1, c1}}}});
    // The move goes from row 0 to row 4, just past the top row 3, which counts as a finished
    // picture even without an end of bitmap. One row further is an error: "rle-delta-past-top"
    // below moves by 5 and must be refused.
    cases.push_back({"ends-after-a-move-past-the-top-row",
                     {1, 1, 0, 2, 0, 4},
                     {{{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {c1, 0, 0, 0, 0, 0, 0}}}});
    return cases;
}

// Each stream is wrapped in the same 7 × 4 headers and table, so a failure points at the stream's
// handling. `why` is printed with it, to tell a refusal from wrong pixels.
TEST(BmpDecoder, DecodesRunLengthEncoding) {
    for (const RleCase& c : rleCases()) {
        const auto file = buildBmp(rleFields(c.stream));
        std::string why;
        EXPECT_TRUE(samePicture(c.name, decodeBmp(file.data(), file.size(), &why),
                                makePicture(7, 4, [&](int x, int y) { return c.expected[y][x]; })))
            << why;
    }
}

// Sets the 32-bit little-endian field at `offset`.
std::vector<uint8_t> withField(std::vector<uint8_t> file, size_t offset, uint32_t value) {
    // The file is taken by value, so the caller's copy stays intact and calls can be nested to
    // change several fields. All four bytes from `offset` on must exist already.
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return file;
}
// Needed for the two-byte fields: a 32-bit write at 28, the bit depth, would also overwrite the
// first half of the compression at 30.
std::vector<uint8_t> withField16(std::vector<uint8_t> file, size_t offset, uint16_t value) {
    file[offset] = static_cast<uint8_t>(value);
    file[offset + 1] = static_cast<uint8_t>(value >> 8);
    return file;
}
// `keep` must not exceed the file's size, because resize would then append zeros instead of
// cutting.
std::vector<uint8_t> cut(std::vector<uint8_t> file, size_t keep) {
    file.resize(keep);
    return file;
}
std::vector<uint8_t> rleFile(std::vector<uint8_t> stream) { return buildBmp(rleFields(std::move(stream))); }

TEST(BmpDecoder, RefusesMalformedAndUnsupportedFiles) {
    const auto good = sampleBmp24();  // 5 × 3, 24 bits, 54-byte headers, rows of 16 bytes
    BmpFields shortPalette = withTable(fields(2, 2, 8), rampPalette(16));
    shortPalette.pixels = packRows(2, 2, 8, [](int, int) { return 1u; });
    BmpFields masks16 = withMasks(fields(2, 2, 16, 3), {0x0F00, 0x00F0, 0x000F});
    masks16.pixels = packRows(2, 2, 16, [](int, int) { return 0u; });
    BmpFields masks32 = withMasks(fields(2, 2, 32, 3, 108), {0x000000FF, 0x0000FF00, 0x00FF0000, 0});
    masks32.pixels = packRows(2, 2, 32, [](int, int) { return 0u; });
    BmpFields masksMissing32 = fields(2, 2, 32, 3);
    masksMissing32.pixels = packRows(2, 2, 32, [](int, int) { return 0u; });

    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;  // what the refusal must say
    } cases[] = {
        {"empty", {}, "no \"BM\" signature"},
        {"only-magic", {'B', 'M'}, "no \"BM\" signature"},
        {"truncated-file-header", cut(good, 12), "ends inside its file header"},
        {"truncated-info-header", cut(good, 40), "ends inside its info header"},
        {"unknown-info-header-size", withField(good, 14, 20), "20-byte info header"},
        {"core-info-header", withField(good, 14, 12), "12-byte core info header"},
        {"pixel-offset-past-end", withField(good, 10, static_cast<uint32_t>(good.size() + 10)), "the pixels need"},
        {"pixel-offset-huge", withField(good, 10, 0xFFFFFFF0), "the pixels need"},
        {"row-data-short", cut(good, good.size() - 3), "the pixels need 47 bytes"},
        {"palette-short", buildBmp(shortPalette), "colour table of 256 entries"},
        {"reserved-field-1-set", withField16(good, 6, 1), "zero reserved fields"},
        {"reserved-field-2-set", withField16(good, 8, 0x100), "zero reserved fields"},
        {"zero-width", withField(good, 18, 0), "width 0"},
        {"negative-width", withField(good, 18, static_cast<uint32_t>(-5)), "width -5"},
        {"zero-height", withField(good, 22, 0), "height 0"},
        {"top-down-height", withField(good, 22, static_cast<uint32_t>(-3)), "negative height"},
        {"width-over-side-limit", withField(good, 18, kMaxSpriteSide + 1), "16385 x 3 pixels"},
        {"huge-dimensions", withField(withField(good, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF), "on a side"},
        {"too-many-pixels", withField(withField(good, 18, 8192), 22, 8192),
         "8192 x 8192 pixels: more than 16777216 in all"},
        {"2-bit-depth", withField16(good, 28, 2), "2 bits per pixel"},
        {"64-bit-depth", withField16(good, 28, 64), "64 bits per pixel"},
        {"rle4", withField(withField16(good, 28, 4), 30, 2), "compression 2 (4-bit run-length) is not supported"},
        {"rle8-on-24-bits", withField(good, 30, 1), "compression 1 (8-bit run-length) is not supported with 24"},
        {"bit-fields-on-24-bits", withField(good, 30, 3), "compression 3 (bit fields) is not supported with 24"},
        {"unknown-compression", withField(good, 30, 4), "compression 4 (embedded JPEG)"},
        {"bit-fields-other-masks", buildBmp(masks16), "masks red 00000F00, green 000000F0, blue 0000000F"},
        {"bit-fields-masks-cut-off", cut(buildBmp(masks16), 60), "inside its bit-field masks"},
        {"32-bit-bit-fields-other-masks", buildBmp(masks32),
         "32-bit masks red 000000FF, green 0000FF00, blue 00FF0000"},
        {"32-bit-bit-fields-without-masks", buildBmp(masksMissing32), "32 bits with bit fields but no masks"},
        {"os2-header-huffman", withField(withField(good, 14, 64), 30, 3), "compression 3 (Huffman 1D) in an OS/2 2.x"},
        {"os2-header-rle24", withField(withField(good, 14, 64), 30, 4), "compression 4 (24-bit run-length) in an OS/2"},
        {"rle-absolute-data-short", rleFile({0, 6, 1, 2, 3}), "ends inside a literal run"},
        {"rle-delta-past-top", rleFile({0, 2, 0, 5, 0, 1}), "move past the top row"},
        {"rle-run-above-top", rleFile({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1}), "above the top row"},
        {"rle-ends-before-the-last-row", rleFile({3, 1, 0, 0}), "ends in row 1 of 4, before its end-of-bitmap"},
        {"rle-ends-in-the-top-row", rleFile({0, 0, 0, 0, 0, 0, 3, 1}), "ends in row 3 of 4"},
        {"rle-odd-trailing-byte", rleFile({3}), "ends in row 0 of 4"},
    };
    for (const auto& c : cases) {
        std::string why, pictureWhy;
        EXPECT_TRUE(refusedFor(c.name, decodeBmp(c.file.data(), c.file.size(), &why), why, c.reason));
        EXPECT_FALSE(decodePicture(c.file.data(), c.file.size(), &pictureWhy)) << c.name;
        if (looksLikeBmp(c.file.data(), c.file.size())) {
            EXPECT_EQ(pictureWhy, why) << c.name;
        }
    }
}

// Ten bytes cover the signature, the file size and the two reserved 16-bit fields at 6 and 8. With
// nine, the second reserved field is cut in half, so the answer must be no.
TEST(BmpDecoder, RecognisesOnlyMagicWithZeroReservedFields) {
    const auto good = sampleBmp24();
    EXPECT_TRUE(looksLikeBmp(good.data(), good.size()));
    EXPECT_TRUE(looksLikeBmp(good.data(), 10));  // the header fields it needs are all there
    EXPECT_FALSE(looksLikeBmp(good.data(), 9));
    // A null pointer has to be turned down even when the size passed with it is large enough.
    EXPECT_FALSE(looksLikeBmp(nullptr, 100));
    auto wrongMagic = good;
    wrongMagic[1] = 'A';
    EXPECT_FALSE(looksLikeBmp(wrongMagic.data(), wrongMagic.size()));
    EXPECT_FALSE(decodeBmp(nullptr, 0));
}

}  // namespace
}  // namespace tests::image
