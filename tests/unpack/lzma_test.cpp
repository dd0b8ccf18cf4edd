// The LZMA method against streams packed in the test with liblzma: complete, cut short, damaged
// and hostile; the target's guard region shows any write past targetSize.
#include "media/unpack/lzma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/unpack/lzma_packer.h"

namespace tests::unpack {
namespace {

using media::unpack::unpackLzma;

constexpr uint8_t kUntouched = 0xA5;
constexpr size_t kGuard = 64;

struct Unpacked {
    int64_t result;
    std::vector<uint8_t> bytes;  // the target's first targetSize bytes
    bool guardIntact;
};

// Unpacks from an exactly sized copy of `packed` (a read past its end shows under
// AddressSanitizer) into targetSize bytes followed by a guard region.
Unpacked unpack(const std::vector<uint8_t>& packed, int64_t targetSize) {
    const auto source = std::make_unique<uint8_t[]>(packed.size());
    std::copy(packed.begin(), packed.end(), source.get());
    std::vector<uint8_t> target(static_cast<size_t>(targetSize) + kGuard, kUntouched);
    const int64_t result = unpackLzma(source.get(), static_cast<int64_t>(packed.size()), target.data(), targetSize);
    const bool guardIntact =
        std::all_of(target.end() - kGuard, target.end(), [](uint8_t b) { return b == kUntouched; });
    target.resize(static_cast<size_t>(targetSize));
    return {result, target, guardIntact};
}

std::vector<uint8_t> prefix(const std::vector<uint8_t>& data, size_t count) {
    return {data.begin(), data.begin() + static_cast<long>(std::min(count, data.size()))};
}

TEST(Lzma, UnpacksExactlyTheTargetSizeWithOrWithoutEndMarker) {
    const auto data = sampleData();
    const int64_t size = static_cast<int64_t>(data.size());
    for (EndMarker marker : {EndMarker::Omitted, EndMarker::Written}) {
        const auto packed = packLzma(data, marker);
        ASSERT_FALSE(packed.empty());
        const Unpacked whole = unpack(packed, size);
        EXPECT_EQ(whole.result, size);
        EXPECT_EQ(whole.bytes, data);
        EXPECT_TRUE(whole.guardIntact);

        // A stream holding more than the target: stops after targetSize bytes.
        for (int64_t smaller : {int64_t{1}, int64_t{4000}, size - 1}) {
            const Unpacked part = unpack(packed, smaller);
            EXPECT_EQ(part.result, smaller);
            EXPECT_EQ(part.bytes, prefix(data, static_cast<size_t>(smaller)));
            EXPECT_TRUE(part.guardIntact) << smaller;
        }
    }
}

TEST(Lzma, FailsWhenTheStreamEndsBeforeTheTarget) {
    const auto data = sampleData();
    const int64_t size = static_cast<int64_t>(data.size());
    // An end marker before targetSize, and a marker-less stream that simply runs out.
    for (EndMarker marker : {EndMarker::Written, EndMarker::Omitted}) {
        const Unpacked longer = unpack(packLzma(data, marker), size + 100);
        EXPECT_EQ(longer.result, 0);
        EXPECT_EQ(prefix(longer.bytes, data.size()), data) << "bytes already produced stay";
        EXPECT_TRUE(longer.guardIntact);
    }
    // Truncated streams. (The encoder's last flushed bytes may never be needed, so the cuts stay
    // clear of the final few.)
    const auto packed = packLzma(data, EndMarker::Omitted);
    for (size_t keep : {size_t{5}, size_t{6}, size_t{40}, packed.size() / 2, packed.size() - 8}) {
        const Unpacked cutShort = unpack(prefix(packed, keep), size);
        EXPECT_EQ(cutShort.result, 0) << "kept " << keep;
        EXPECT_TRUE(cutShort.guardIntact) << "kept " << keep;
    }
}

TEST(Lzma, DamagedStreamsFailOrStayInBounds) {
    const auto data = sampleData();
    const int64_t size = static_cast<int64_t>(data.size());
    const auto packed = packLzma(data, EndMarker::Omitted);
    int failures = 0;
    for (size_t at = 5; at < packed.size(); at += 13) {
        auto damaged = packed;
        damaged[at] ^= 0x5A;
        const Unpacked result = unpack(damaged, size);
        // LZMA carries no checksum: some damage decodes to other bytes of the right length.
        EXPECT_TRUE(result.result == 0 || result.result == size) << at;
        EXPECT_TRUE(result.guardIntact) << at;
        failures += result.result == 0;
    }
    EXPECT_GT(failures, 0) << "no damage was detected at all";
}

TEST(Lzma, RefusesBadProperties) {
    const auto data = sampleData();
    const auto packed = packLzma(data, EndMarker::Omitted);
    const auto properties = [](int lc, int lp, int pb) { return static_cast<uint8_t>((pb * 5 + lp) * 9 + lc); };
    for (uint8_t first : {uint8_t{225}, uint8_t{255}, properties(4, 1, 2), properties(3, 2, 0), properties(8, 0, 0)}) {
        auto bad = packed;
        bad[0] = first;
        const Unpacked result = unpack(bad, static_cast<int64_t>(data.size()));
        EXPECT_EQ(result.result, 0) << int{first};
        EXPECT_TRUE(std::all_of(result.bytes.begin(), result.bytes.end(), [](uint8_t b) { return b == kUntouched; }))
            << int{first};
    }
}

TEST(Lzma, HostileDictionarySizeIsBounded) {
    const auto data = sampleData();
    auto packed = packLzma(data, EndMarker::Omitted);
    std::fill(packed.begin() + 1, packed.begin() + 5, 0xFF);
    // Capped to the output size, the dictionary still decodes the stream exactly.
    const Unpacked result = unpack(packed, static_cast<int64_t>(data.size()));
    EXPECT_EQ(result.result, static_cast<int64_t>(data.size()));
    EXPECT_EQ(result.bytes, data);

    // With a 256 MiB target the cap is 256 MiB, over the 64 MiB limit: refused before any byte
    // is written. (The target's pages stay untouched, so this costs no real memory.)
    const int64_t hugeTarget = int64_t{256} << 20;
    const std::unique_ptr<uint8_t[]> target(new uint8_t[static_cast<size_t>(hugeTarget)]);
    std::fill(target.get(), target.get() + 16, kUntouched);
    EXPECT_EQ(unpackLzma(packed.data(), static_cast<int64_t>(packed.size()), target.get(), hugeTarget), 0);
    EXPECT_TRUE(std::all_of(target.get(), target.get() + 16, [](uint8_t b) { return b == kUntouched; }));
}

TEST(Lzma, RefusesNullPointersAndBadSizes) {
    const auto packed = packLzma(sampleData(), EndMarker::Omitted);
    std::vector<uint8_t> target(100, kUntouched);
    const int64_t sourceSize = static_cast<int64_t>(packed.size());
    const struct {
        const char* name;
        const uint8_t* source;
        int64_t sourceSize;
        uint8_t* target;
        int64_t targetSize;
    } cases[] = {
        {"null-source", nullptr, sourceSize, target.data(), 100},
        {"null-target", packed.data(), sourceSize, nullptr, 100},
        {"empty-source", packed.data(), 0, target.data(), 100},
        {"only-4-bytes", packed.data(), 4, target.data(), 100},
        {"negative-source-size", packed.data(), -1, target.data(), 100},
        {"zero-target-size", packed.data(), sourceSize, target.data(), 0},
        {"negative-target-size", packed.data(), sourceSize, target.data(), -100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unpackLzma(c.source, c.sourceSize, c.target, c.targetSize), 0) << c.name;
        EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](uint8_t b) { return b == kUntouched; })) << c.name;
    }
    // Properties alone: nothing to decode.
    EXPECT_EQ(unpack(prefix(packed, 5), 100).result, 0);
}

}  // namespace
}  // namespace tests::unpack
