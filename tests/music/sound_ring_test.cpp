// The output ring as the sound device reads it: runs that cross the middle and the end, and
// silence from a half the feeder has not handed over.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/platform/platform.h"

namespace tests::music {
namespace {

using media::SoundRing;

// Each half is 32 bytes, so offset 32 is the seam between them and reading on from 63 wraps to 0.
constexpr size_t kRingBytes = 64;

// Over the ring's 64 offsets the values are all distinct, and none is 0 or 0xEE, so a byte from
// the wrong place, silence and an unwritten output byte can all be told apart.
uint8_t patternAt(size_t offset) { return static_cast<uint8_t>(offset * 7 + 3); }

// The pattern written into the halves named, each handed over.
void fill(SoundRing& ring, bool first, bool second) {
    std::vector<uint8_t> pattern(ring.size());
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = patternAt(i);
    // Each half gets the part of the pattern that belongs at its own ring offsets, so byte n of
    // the ring is patternAt(n) in either half.
    if (first) ring.fill(0, pattern.data(), ring.halfSize());
    if (second) ring.fill(1, pattern.data() + ring.halfSize(), ring.halfSize());
}

TEST(SoundRing, CopiesWhatWasHandedOverAndSilenceFromTheRest) {
    struct Case {
        const char* name;
        size_t offset, count;
        bool first, second;  // which halves were handed over
    };
    // For example, offset 56 with count 16 reads 56 to 63 and then 0 to 7, and offset 70 starts at
    // 6. With only the second half handed over, 20 to 31 must come out as zeros and 32 to 59 as
    // the pattern.
    const Case cases[] = {
        {"inside the first half", 4, 20, true, true},  {"across the middle", 24, 16, true, true},
        {"across the end", 56, 16, true, true},        {"more than the whole ring", 8, 200, true, true},
        {"an offset past the end", 70, 8, true, true}, {"nothing handed over", 0, 64, false, false},
        {"only the second half", 20, 40, false, true}, {"only the first, across the end", 48, 40, true, false},
    };
    for (const Case& c : cases) {
        SoundRing ring(kRingBytes);
        ASSERT_EQ(ring.size(), kRingBytes);
        fill(ring, c.first, c.second);
        // The 0xEE filling makes a skipped byte fail: silence has to be written as 0, not left to
        // whatever the buffer held.
        std::vector<uint8_t> out(c.count, 0xEE);
        ring.copyOut(c.offset, out.data(), out.size());
        for (size_t k = 0; k < c.count; ++k) {
            const size_t at = (c.offset + k) % kRingBytes;
            const bool handedOver = at < kRingBytes / 2 ? c.first : c.second;
            ASSERT_EQ(out[k], handedOver ? patternAt(at) : 0) << c.name << ", byte " << k;
        }
    }
}

TEST(SoundRing, AShortFillEndsInSilenceAndALongOneStopsAtTheHalf) {
    SoundRing ring(kRingBytes);
    std::vector<uint8_t> pattern(kRingBytes);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = patternAt(i);
    ring.fill(0, pattern.data(), pattern.size());  // more than a half: the first half's worth
    ring.fill(1, pattern.data(), 10);              // a module that ran out
    std::vector<uint8_t> out(kRingBytes);
    ring.copyOut(0, out.data(), out.size());
    for (size_t k = 0; k < kRingBytes; ++k) {
        // The second half was filled from the pattern's start, not from its middle: ring byte 41
        // holds patternAt(9), the last of the ten bytes given, and byte 42 is already silence.
        const uint8_t expected = k < kRingBytes / 2        ? patternAt(k)
                                 : k - kRingBytes / 2 < 10 ? patternAt(k - kRingBytes / 2)
                                                           : 0;
        ASSERT_EQ(out[k], expected) << "byte " << k;
    }
}

TEST(SoundRing, KeepsWholeFramesInEachHalf) {
    const struct { size_t asked, kept; } cases[] = {{64, 64}, {70, 64}, {7, 0}, {8, 8}, {204'800, 204'800}};
    for (const auto& c : cases) {
        SoundRing ring(c.asked);
        EXPECT_EQ(ring.size(), c.kept) << c.asked;
        EXPECT_EQ(ring.halfSize() % media::kSoundFrameBytes, 0u) << c.asked;
    }
    SoundRing empty(0);
    std::vector<uint8_t> out(8, 0xEE);
    empty.copyOut(3, out.data(), out.size());
    EXPECT_EQ(out, std::vector<uint8_t>(8, 0)) << "an empty ring plays silence";
}

}  // namespace
}  // namespace tests::music
