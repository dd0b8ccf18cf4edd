// The runtime's own rules: recorded modes, colours, memory blocks, the data reader, random
// numbers, sprite state and the keyboard's claim.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "media/platform/platform.h"
#include "tests/support/runtime_fixture.h"

namespace tests::runtime {
namespace {

class Runtime : public support::RuntimeTest {};

TEST_F(Runtime, QueryDesktopModeGivesRecordedModesAndZerosPastThem) {
    media::headless::Machine m;
    m.displays = {{1920, 1080, 32}, {1280, 1024, 16}};
    install(m);
    EXPECT_EQ(media::QueryDesktopMode(0).width, 0);  // nothing recorded before the start
    start();
    struct Case {
        int64_t index, width, height, depth;
    };
    for (Case c : {Case{0, 1920, 1080, 32}, Case{1, 1280, 1024, 16}, Case{2, 0, 0, 0}, Case{-1, 0, 0, 0},
                   Case{INT64_MIN, 0, 0, 0}}) {
        media::DesktopMode mode = media::QueryDesktopMode(c.index);
        EXPECT_EQ(mode.width, c.width) << c.index;
        EXPECT_EQ(mode.height, c.height) << c.index;
        EXPECT_EQ(mode.depth, c.depth) << c.index;
    }
}

TEST_F(Runtime, PackRGBASignExtendsTheLow32Bits) {
    struct Case {
        int64_t r, g, b, a, colour;
    };
    // Red is the lowest byte and alpha the highest. For 255, 0, 0, 255 the 32 bits are 0xFF0000FF,
    // which read as a signed number give -16776961. With alpha 0 the top bit is clear, so white
    // stays positive at 0x00FFFFFF, or 16777215.
    for (Case c : {Case{255, 0, 0, 255, -16776961}, Case{0, 255, 0, 255, -16711936}, Case{255, 255, 255, 0, 16777215},
                   Case{255, 255, 255, 255, -1}, Case{0, 0, 0, 0, 0}}) {
        EXPECT_EQ(media::PackRGBA(c.r, c.g, c.b, c.a), c.colour);
    }
}

TEST_F(Runtime, MemoryBlocksAreZeroedAndPutByteStaysInsideThem) {
    start();
    EXPECT_EQ(media::AllocBlock(0), 0);
    EXPECT_EQ(media::AllocBlock(-5), 0);
    int64_t block = media::AllocBlock(8);
    ASSERT_NE(block, 0);
    // The number AllocBlock gives is the address of the bytes themselves, so the test can look at
    // them directly.
    auto* bytes = reinterpret_cast<uint8_t*>(block);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0);
    media::PutByte(block + 7, 0x1AB);  // low 8 bits
    EXPECT_EQ(bytes[7], 0xAB);
    // Past the end and through a failed allocation nothing is written (and nothing crashes).
    media::PutByte(block + 8, 1);
    // One byte on either side of the block is tried, then address 0, which is what a failed
    // AllocBlock gives, then the two ends of the address range, where careless range arithmetic
    // would overflow.
    media::PutByte(block - 1, 1);
    media::PutByte(0, 1);
    media::PutByte(INT64_MAX, 1);
    media::PutByte(INT64_MIN, 1);
}

// A bulk copy lands whole inside one block or not at all: every refused copy leaves both blocks
// as they were.
TEST_F(Runtime, PutBytesCopiesWhollyInsideOneBlockOrWritesNothing) {
    start();
    const int64_t block = media::AllocBlock(16), other = media::AllocBlock(16);
    ASSERT_NE(block, 0);
    ASSERT_NE(other, 0);
    // The source is longer than the 16-byte block, so the refused copies of 17 and 64 bytes are
    // turned down because of the target and not for want of source bytes.
    std::vector<uint8_t> source(64);
    // The values run from 0xA0 to 0xDF. None is zero and no two are equal, so a copied byte stands
    // out from the zeroed block and a shifted copy is noticed.
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(0xA0 + i);
    // Takes a copy of the 16 bytes at an address, so that before and after can be compared once
    // the block has changed.
    const auto contents = [](int64_t address) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(address);
        return std::vector<uint8_t>(bytes, bytes + 16);
    };
    // The table probes both ends of the block. A size of 0 is accepted at an address inside it but
    // refused at 4096, which lies in no block: the address has to be valid even when nothing is
    // written.
    const struct {
        const char* name;
        int64_t address, size;
        bool copied;
    } cases[] = {
        {"the whole block", block, 16, true},
        {"its last byte", block + 15, 1, true},
        {"nothing, inside", block + 3, 0, true},
        {"one byte past the end", block + 1, 16, false},
        {"more bytes than the block holds", block, 17, false},
        {"the rest of a file larger than the block", block + 8, 64, false},
        {"from before the block", block - 1, 4, false},
        {"a negative size", block, -1, false},
        {"the largest size", block, INT64_MAX, false},
        {"at no block", 0, 1, false},
        {"nothing, at no block", 4096, 0, false},
        {"at the largest address", INT64_MAX, 1, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> before = contents(block), otherBefore = contents(other);
        EXPECT_EQ(media::PutBytes(c.address, source.data(), c.size), c.copied) << c.name;
        std::vector<uint8_t> expected = before;
        // The expected block is the old one with the copied range laid over it. For "its last
        // byte" the offset is 15 and the size 1, so only expected[15] changes, to 0xA0.
        if (c.copied) std::copy_n(source.begin(), c.size, expected.begin() + (c.address - block));
        EXPECT_EQ(contents(block), expected) << c.name;
        EXPECT_EQ(contents(other), otherBefore) << c.name;
        // Zeroes the block again, so that bytes from an accepted copy cannot hide a fault in the
        // next case.
        std::fill_n(reinterpret_cast<uint8_t*>(block), 16, 0);
    }
    // A null source is refused when there is a byte to read from it, and accepted when the size is
    // 0.
    EXPECT_FALSE(media::PutBytes(block, nullptr, 1));
    EXPECT_TRUE(media::PutBytes(block, nullptr, 0));
    // From a block into itself, the two ranges overlapping.
    ASSERT_TRUE(media::PutBytes(block, source.data(), 16));
    // Bytes 2 to 9 must become the old bytes 0 to 7, that is 0xA0 to 0xA7. A plain forward copy
    // would read bytes it had already overwritten and repeat 0xA0, 0xA1 along the range.
    ASSERT_TRUE(media::PutBytes(block + 2, reinterpret_cast<const void*>(block), 8));
    const std::vector<uint8_t> moved = contents(block);
    EXPECT_TRUE(std::equal(moved.begin() + 2, moved.begin() + 10, source.begin())) << "an overlapping copy";
    media::CloseMediaRuntime();
    // The number in `block` is out of date after the close. The copy has to be refused from the
    // runtime's own record of live blocks, without touching the address.
    EXPECT_FALSE(media::PutBytes(block, source.data(), 1)) << "the block went with the runtime";
}

TEST_F(Runtime, RangesOutsideTheLiveBlocksAreRefused) {
    start();
    int64_t block = media::AllocBlock(64);
    // The source range fits exactly, while the target starts one byte in and needs 64, so its last
    // byte would fall just outside the block.
    EXPECT_EQ(media::UnpackBlock(block, 64, block + 1, 64, media::LzmaMethod), 0);  // target runs past the end
    EXPECT_EQ(media::UnpackBlock(block, -1, block, 8, media::LzmaMethod), 0);
    // Starts inside the block, but 60 + 5 is 65, one byte more than it holds. Checking the start
    // address alone would let this through.
    EXPECT_EQ(media::SpriteFromMemory(1, block + 60, 5), 0);
    EXPECT_EQ(media::SpriteFromMemory(1, 4096, 10), 0);
    EXPECT_EQ(media::MusicFromMemory(0, block, 65), 0);
    // Adding this size to the address overflows, so a check that compares the sum with the end of
    // the block could be fooled; the call must still give 0.
    EXPECT_EQ(media::MusicFromMemory(0, block, INT64_MAX), 0);
}

TEST_F(Runtime, TheDataReaderWalksStringsAndStaysPutAtTheEnd) {
    start();
    static const char16_t* const strings[] = {u"ab", u"", u"c"};
    media::InstallDataArea(strings);
    EXPECT_EQ(media::SetDataCursor(0), 1);
    EXPECT_EQ(media::ReadDataText(), u"ab");
    // An empty string in the data reads the same as the end of the data. The next read giving "c"
    // shows that the reader did move on past it.
    EXPECT_EQ(media::ReadDataText(), u"");
    EXPECT_EQ(media::ReadDataText(), u"c");
    EXPECT_EQ(media::ReadDataText(), u"");
    EXPECT_EQ(media::ReadDataText(), u"");
    EXPECT_EQ(media::SetDataCursor(2), 1);
    EXPECT_EQ(media::ReadDataText(), u"c");
    // The read above left the reader at place 3, the end. Both refused moves must leave it there,
    // which the empty read after them confirms.
    EXPECT_EQ(media::SetDataCursor(4), 0);  // outside: the reader stays
    EXPECT_EQ(media::SetDataCursor(-1), 0);
    EXPECT_EQ(media::ReadDataText(), u"");
    EXPECT_EQ(media::SetDataCursor(3), 1);  // the end itself is a place
}

TEST_F(Runtime, RandomUpToCoversItsRangeAndRepeatsForASeed) {
    start();
    // An upper bound of 0 or less leaves 0 as the result.
    EXPECT_EQ(media::RandomUpTo(-1), 0);
    EXPECT_EQ(media::RandomUpTo(0), 0);
    std::map<int64_t, int> seen;
    std::vector<int64_t> first;
    for (int i = 0; i < 4000; ++i) {
        // The bound is included, so RandomUpTo(4) has five possible results, 0 to 4.
        int64_t v = media::RandomUpTo(4);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        ++seen[v];
        if (i < 20) first.push_back(v);
    }
    // The spread to expect around 800 is about 25, the square root of 4000 x 0.2 x 0.8. The limit
    // of 600 lies eight times that below, so an even generator will not fail here by chance.
    for (int64_t v = 0; v <= 4; ++v) EXPECT_GT(seen[v], 600) << v;  // about 800 each
    // This range has one more value than int64_t can count, so a signed "bound + 1" would
    // overflow.
    EXPECT_GE(media::RandomUpTo(INT64_MAX), 0);

    media::CloseMediaRuntime();  // the same seed again gives the same numbers
    start();
    // The first run called RandomUpTo(-1) and RandomUpTo(0) before it collected its numbers, and
    // this run does not. Equal sequences therefore also mean that those two calls use up no random
    // number.
    std::vector<int64_t> again;
    for (int i = 0; i < 20; ++i) again.push_back(media::RandomUpTo(4));
    EXPECT_EQ(again, first);
}

TEST_F(Runtime, SpriteAngleAndSizeFollowTheirModes) {
    start();
    ASSERT_TRUE(media::MakeSprite(3, 32, 16, media::OwnAlphaChannel));
    // The pointer is read again after each setter to see its effect. It must not be used once
    // MakeSprite(3, ...) below has dropped the sprite.
    const media::SpriteData* s = media::InspectSprite(3);
    EXPECT_EQ(s->pixels[0], 0xFF000000u);  // opaque black
    media::SetSpriteAngle(3, 90.0f, 0);
    // Mode 0 takes the angle in degrees and stores radians, so 90 becomes pi / 2. Mode 1 stores
    // twice that, so the same 90 becomes pi.
    EXPECT_FLOAT_EQ(s->angle, float(3.14159265358979323846 / 2));
    media::SetSpriteAngle(3, 90.0f, 1);
    EXPECT_FLOAT_EQ(s->angle, float(3.14159265358979323846));
    // A size of -1 means the sprite's own size: the width becomes 10 and the height stays at the
    // 16 it was made with.
    media::SetSpriteSize(3, 10, -1);
    EXPECT_EQ(s->drawWidth, 10);
    EXPECT_EQ(s->drawHeight, 16);
    // The width goes back from 10 to the sprite's own 32.
    media::SetSpriteSize(3, -1, -7);  // -7 leaves the height
    EXPECT_EQ(s->drawWidth, 32);
    EXPECT_EQ(s->drawHeight, 16);
    media::SetSpriteAngle(99, 1.0f, 0);  // no sprite: ignored
    media::SetSpriteSize(99, 1, 1);
    EXPECT_EQ(media::InspectSprite(99), nullptr);
    EXPECT_EQ(media::MakeSprite(3, 0, 5, 8), 0);  // refused: the old sprite is gone too
    EXPECT_EQ(media::InspectSprite(3), nullptr);
    EXPECT_EQ(media::MakeSprite(4, 16385, 1, 8), 0);
}

TEST_F(Runtime, RemakingTheSpriteOfAnOpenContextClosesTheContext) {
    start();
    ASSERT_TRUE(media::MakeSprite(2, 8, 8, media::OwnAlphaChannel));
    ASSERT_TRUE(media::BeginSpriteDrawing(2));
    ASSERT_TRUE(media::MakeSprite(2, 4, 4, media::OwnAlphaChannel));  // the old pixels are gone
    // The colour -1 is opaque white. Had the box reached the new sprite through the old context,
    // its first pixel would no longer be opaque black.
    media::FillBox(0, 0, 8, 8, -1);                                   // no context: nothing drawn
    EXPECT_EQ(media::InspectSprite(2)->pixels[0], 0xFF000000u);
    // Gives 0 because no drawing context is open, a second sign that remaking the sprite closed
    // it.
    EXPECT_EQ(media::SetDrawMode(media::DrawBlend), 0);
    EXPECT_EQ(media::BeginSpriteDrawing(2), 1);
    media::EndDrawing();
    // A refused remake still removes the sprite that was there, so there is nothing left to open a
    // context on.
    EXPECT_EQ(media::MakeSprite(2, 0, 0, media::OwnAlphaChannel), 0);
    EXPECT_EQ(media::BeginSpriteDrawing(2), 0);
}

TEST_F(Runtime, TheKeyboardReadsAsUpUntilASnapshotSucceeds) {
    media::headless::Machine m = support::smallMachine();
    m.script.escapeFrom = 1;
    m.script.focusOut = {{2, 2}};
    install(m);
    EXPECT_EQ(media::SampleKeyboard(), 0);  // not started
    startShown();
    EXPECT_EQ(media::IsKeyDown(1), 0);
    ASSERT_TRUE(media::StartKeyboardInput());
    EXPECT_EQ(media::IsKeyDown(1), 0);  // no snapshot yet
    EXPECT_EQ(media::SampleKeyboard(), 1);
    EXPECT_EQ(media::IsKeyDown(1), 1);
    EXPECT_EQ(media::IsKeyDown(2), 0);
    EXPECT_EQ(media::IsKeyDown(256), 0);
    EXPECT_EQ(media::IsKeyDown(-1), 0);
    media::PresentFrame();  // pass 1 over; pass 2 is in the background
    EXPECT_EQ(media::SampleKeyboard(), 0);
    EXPECT_EQ(media::IsKeyDown(1), 0);
    media::PresentFrame();
    EXPECT_EQ(media::SampleKeyboard(), 1);  // claimed again
    EXPECT_EQ(media::IsKeyDown(1), 1);
}

TEST_F(Runtime, DrawingAndPresentingNeedAnOpenDisplay) {
    start();
    // Neither call returns a result to check; the point is that they do no harm with no display
    // open.
    media::ClearFrame(0);
    media::DrawSprite(0, 0, 0);
    EXPECT_EQ(media::PresentFrame(), 0);
    // The size and depth are good here, so the refusal is due to the missing sprite engine. The
    // same arguments succeed below once it is started.
    EXPECT_EQ(media::OpenFullScreen(320, 240, 32, u"x", 1), 0);  // the sprite engine is not started
    ASSERT_TRUE(media::StartSpriteEngine());
    EXPECT_EQ(media::OpenFullScreen(320, 240, 24, u"x", 1), 0);
    EXPECT_EQ(media::OpenFullScreen(0, 240, 32, u"x", 1), 0);
    EXPECT_EQ(media::OpenFullScreen(320, 240, 32, u"x", 1), 1);
    EXPECT_EQ(media::OpenFullScreen(320, 240, 32, u"x", 1), 0);  // already open
    EXPECT_EQ(media::PresentFrame(), 1);
}

TEST_F(Runtime, CloseIsCorrectTwiceAndBeforeAnyStart) {
    media::CloseMediaRuntime();
    start();
    media::CloseMediaRuntime();
    media::CloseMediaRuntime();
    // Three closes surround a single start, yet the platform sees one stop: a close with nothing
    // running does not reach it.
    EXPECT_EQ(platform_->log(), (std::vector<std::string>{"start", "stop"}));
}

}  // namespace
}  // namespace tests::runtime
