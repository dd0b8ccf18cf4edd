// The JPEG 2000 decoder against codestreams encoded losslessly in the test from known samples,
// and the codestreams and files it must refuse.
#include <gtest/gtest.h>

#include <functional>

#include "media/image/j2k_header.h"
#include "media/image/picture.h"
#include "tests/image/j2k_encoder.h"
#include "tests/image/picture_check.h"

namespace tests::image {
namespace {

using media::image::decodeJ2k;
using media::image::decodePicture;
using media::image::looksLikeJ2k;
using media::image::readJ2kHeader;

// A component whose sample at (x, y) of its own grid is value(x, y).
J2kComponent component(int width, int height, const std::function<int32_t(int, int)>& value, int precision = 8,
                       bool isSigned = false, int step = 1) {
    // One step serves both directions, and the sample counts round up so that a partly covered
    // edge still has a sample: 7 x 5 at step 2 gives 4 x 3. Samples are stored row by row, and
    // value gets sample coordinates, not pixel coordinates.
    J2kComponent c{precision, isSigned, step, step, {}};
    for (int y = 0; y < (height + step - 1) / step; ++y) {
        for (int x = 0; x < (width + step - 1) / step; ++x) c.samples.push_back(value(x, y));
    }
    return c;
}

// The three channels follow different patterns, so swapped channels, shifted rows or misplaced
// tiles change the picture. For the non-negative coordinates used here the results stay within 0
// to 255, which rgb() needs to pack them without overlap.
int32_t red(int x, int y) { return (x * 23 + y * 7) % 256; }
int32_t green(int x, int y) { return (x * 5 + y * 31 + 60) % 256; }
int32_t blue(int x, int y) { return (x * y * 3 + 200) % 256; }
uint32_t rgb(int32_t r, int32_t g, int32_t b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// Here expected takes image coordinates and gives 0xRRGGBB after any scaling, while the components
// hold raw samples on their own grids.
struct J2kCase {
    const char* name;
    int width, height;
    std::vector<J2kComponent> components;
    std::function<uint32_t(int, int)> expected;
};

// Each case pairs raw samples with the 8-bit colours the decoder must make of them. The odd 13 x 7
// size leaves partial tiles at the right and bottom when the picture is cut into tiles of 4 x 4.
std::vector<J2kCase> decodeCases() {
    const int w = 13, h = 7;
    const auto plain = [](int x, int y) { return rgb(red(x, y), green(x, y), blue(x, y)); };
    std::vector<J2kCase> cases;
    cases.push_back({"rgb-8-bit", w, h, {component(w, h, red), component(w, h, green), component(w, h, blue)}, plain});
    cases.push_back({"rgba-4th-unused",
                     w,
                     h,
                     {component(w, h, red), component(w, h, green), component(w, h, blue),
                      component(w, h, [](int x, int) { return x * 19; })},
                     plain});
    // 12 bits: the top 8 bits are the colour, the low 4 bits are cut off.
    const auto wide = [](int32_t (*channel)(int, int)) {
        // The low bits are filled with a varying pattern to show that they are dropped and not
        // rounded: red(1, 0) = 23 becomes 23 x 16 + 1 = 369, and 369 >> 4 is 23 again.
        return [channel](int x, int y) { return channel(x, y) << 4 | (x + y) % 16; };
    };
    cases.push_back(
        {"12-bit",
         w,
         h,
         {component(w, h, wide(red), 12), component(w, h, wide(green), 12), component(w, h, wide(blue), 12)},
         plain});
    // 4 bits: 0..15 stretched to 0..255, so v becomes 17 v.
    const auto nibble = [](int x, int y) { return (x + 3 * y) % 16; };
    // Multiplying by 17 maps both ends exactly, 0 to 0 and 15 to 255, where a plain shift by 4
    // would stop at 240.
    cases.push_back({"4-bit",
                     w,
                     h,
                     {component(w, h, nibble, 4), component(w, h, nibble, 4), component(w, h, nibble, 4)},
                     [=](int x, int y) { return rgb(17 * nibble(x, y), 17 * nibble(x, y), 17 * nibble(x, y)); }});
    const auto centred = [](int32_t (*channel)(int, int)) {
        // Signed samples run from -128 to 127, so the decoder has to add 128 back: red(0, 0) = 0
        // is stored as -128 and must come out as 0.
        return [channel](int x, int y) { return channel(x, y) - 128; };
    };
    cases.push_back({"signed-8-bit",
                     w,
                     h,
                     {component(w, h, centred(red), 8, true), component(w, h, centred(green), 8, true),
                      component(w, h, centred(blue), 8, true)},
                     plain});
    // Green and blue at half resolution on an odd-sized grid: each sample covers 2 × 2 pixels.
    cases.push_back({"subsampled-2x2",
                     7,
                     5,
                     {component(7, 5, red), component(7, 5, green, 8, false, 2), component(7, 5, blue, 8, false, 2)},
                     [](int x, int y) { return rgb(red(x, y), green(x / 2, y / 2), blue(x / 2, y / 2)); }});
    return cases;
}

// Each case whole and in tiles of 4 x 4 (decoded tile by tile, samples of 2 bytes for 12 bits).
TEST(J2kDecoder, DecodesLosslessCodestreamsExactly) {
    for (const J2kCase& c : decodeCases()) {
        // A tile size of 0 asks for an untiled codestream. With 4, the 13 x 7 pictures make 4 x 2
        // = 8 tiles and the 7 x 5 one 2 x 2 = 4.
        for (int tileSize : {0, 4}) {
            const std::string name = std::string(c.name) + (tileSize ? "-tiles" : "");
            const auto codestream = encodeJ2k(c.width, c.height, c.components, J2kFormat::Codestream, tileSize);
            ASSERT_FALSE(codestream.empty()) << name << ": the encoder failed";
            ASSERT_TRUE(looksLikeJ2k(codestream.data(), codestream.size())) << name;
            const auto header = readJ2kHeader(codestream.data(), codestream.size());
            ASSERT_TRUE(header) << name;
            // Confirms that the encoder really tiled the picture, or left it whole, as otherwise
            // both rounds could exercise the same decoding.
            EXPECT_EQ(header->tiles() > 1, tileSize > 0) << name;
            std::string why;
            EXPECT_TRUE(samePicture(name, decodeJ2k(codestream.data(), codestream.size(), &why),
                                    makePicture(c.width, c.height, c.expected)))
                << why;
            // The same bytes must give the same picture when the format is recognised from the
            // content.
            EXPECT_TRUE(samePicture(name + "-via-decodePicture", decodePicture(codestream.data(), codestream.size()),
                                    makePicture(c.width, c.height, c.expected)));
        }
    }
}

TEST(J2kDecoder, RefusesTooFewOrTooManyComponents) {
    const int w = 9, h = 8;
    const struct {
        size_t count;
        const char* reason;
    } cases[] = {{1, "JPEG 2000: 1 component; 3 or 4 needed"},
                 {2, "JPEG 2000: 2 components; 3 or 4 needed"},
                 {5, "JPEG 2000: 5 components; 3 or 4 needed"}};
    for (const auto& c : cases) {
        // The components are identical copies, so their number is what sets the cases apart.
        std::vector<J2kComponent> components(c.count, component(w, h, red));
        const auto codestream = encodeJ2k(w, h, components);
        ASSERT_FALSE(codestream.empty()) << c.count;
        std::string why;
        // refusedFor takes why by reference and reads it after all arguments are evaluated, so it
        // sees the decoder's text whichever argument is evaluated first.
        EXPECT_TRUE(refusedFor(c.reason, decodeJ2k(codestream.data(), codestream.size(), &why), why, c.reason));
        EXPECT_TRUE(refusedFor(c.reason, decodePicture(codestream.data(), codestream.size(), &why), why, c.reason));
    }
}

TEST(J2kDecoder, RefusesJp2Files) {
    const int w = 9, h = 8;
    const auto file =
        encodeJ2k(w, h, {component(w, h, red), component(w, h, green), component(w, h, blue)}, J2kFormat::Jp2File);
    ASSERT_FALSE(file.empty());
    // The file wraps a codestream in boxes, so it does not begin with the SOC marker. The two
    // entry points word the refusal differently: decodeJ2k reports the missing marker,
    // decodePicture names the container.
    EXPECT_FALSE(looksLikeJ2k(file.data(), file.size()));
    std::string why;
    EXPECT_TRUE(refusedFor("jp2-as-codestream", decodeJ2k(file.data(), file.size(), &why), why, "do not start SOC"));
    EXPECT_TRUE(refusedFor("jp2", decodePicture(file.data(), file.size(), &why), why,
                           "a JP2 file, not a bare JPEG 2000 codestream"));
}

// Cut anywhere, whole or in tiles (decoded whole or tile by tile).
TEST(J2kDecoder, RefusesTruncatedCodestreams) {
    const int w = 13, h = 7;
    for (int tileSize : {0, 4}) {
        const auto codestream = encodeJ2k(w, h, {component(w, h, red), component(w, h, green), component(w, h, blue)},
                                          J2kFormat::Codestream, tileSize);
        // The full codestream has to decode first, so that the refusals below come from the cut.
        ASSERT_TRUE(decodeJ2k(codestream.data(), codestream.size())) << tileSize;
        // The fixed cuts need a codestream of at least 120 bytes, because each part is copied from
        // begin() to begin() + keep. The last cut removes just the two-byte end marker: all tile
        // data is there, yet the codestream must be refused.
        for (size_t keep : {size_t{4}, size_t{20}, size_t{60}, size_t{120}, codestream.size() / 2,
                            codestream.size() - 10, codestream.size() - 2}) {
            // An exactly sized copy, so that a read past the end shows under AddressSanitizer.
            const std::vector<uint8_t> part(codestream.begin(), codestream.begin() + static_cast<long>(keep));
            std::string why;
            // What is found missing depends on where the cut falls, so the check asks just for the
            // common prefix of the reasons.
            EXPECT_TRUE(refusedFor("tiles of " + std::to_string(tileSize) + ", kept " + std::to_string(keep) + " of " +
                                       std::to_string(codestream.size()),
                                   decodeJ2k(part.data(), part.size(), &why), why, "JPEG 2000: "));
        }
    }
}

}  // namespace
}  // namespace tests::image
